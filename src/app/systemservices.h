#pragma once

#include "app/services.h"
#include "archive/archiverlocator.h"
#include "platform/dialogs.h"
#include "platform/filesystemservice.h"
#include "platform/qtfiledialogs.h"
#include "platform/qtprompts.h"
#include "platform/qtshell.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <memory>

class QWidget;

namespace app
{

// The services of the running program: the desktop's message boxes, file
// dialogs and shell, the archiver installed on this machine, the system's
// file system and settings store.
class SystemServices
{
public:
    SystemServices() = default;
    // The services point at each other: they stay where they were made.
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    Services services();
    // Message boxes and file dialogs belong to `window` once it exists.
    void SetParentWidget(QWidget* window);

private:
    platform::QtPrompts m_prompts;
    platform::QtShell m_shell;
    // What the program hands out: an address that cannot be opened is shown.
    platform::ReportingShell m_reportingShell{m_shell, m_prompts};
    archive::SystemArchiverLocator m_archiverLocator;
    platform::FileSystemService m_fileSystem{m_prompts};
    std::unique_ptr<settings::Store> m_settings = settings::CreateSystemStore();
    platform::QtFileDialogs m_fileDialogs;
    platform::Dialogs m_dialogs{m_fileDialogs};
};

} // namespace app
