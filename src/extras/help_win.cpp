// The help command on Windows: the system's HTML help viewer.
#include "extras/help.h"

#include "extras/helpcommand.h"
#include "platform/appinfo.h"
#include "platform/filesystem.h"
#include "platform/prompts.h"

#include <QProcess>

#include <qt_windows.h>

#include <utility>

namespace extras
{

namespace
{

// The Windows folder as the file-system service gives it; empty when it
// cannot be told.
QString SystemWindowsFolder()
{
    const std::unique_ptr<platform::FileSystem> files = platform::CreateSystemFileSystem(nullptr);
    if (!files)
        return {};
    return files->GetSpecialFolder(platform::WindowsFolder).value_or(QString());
}

// Starts the viewer maximised and in front, without waiting for it.
bool StartMaximized(const ViewerCommand& command, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(workingFolder);
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
    });
    return process.startDetached();
}
} // namespace

void Help::SetWindowsFolderSource(std::function<QString()> source)
{
    m_windowsFolder = std::move(source);
}

void Help::Start()
{
    const QString windowsFolder = m_windowsFolder ? m_windowsFolder() : SystemWindowsFolder();
    const ViewerCommand command =
        HelpViewerCommand(windowsFolder, m_programFolder, InterfaceHelpFileName());
    if (!StartMaximized(command, m_programFolder))
        m_prompts.AppMsgBox(HelpViewerFailedMessage(command.program), platform::MsgNotice);
}

} // namespace extras
