#pragma once
// The test kit's services: every platform service the program works through,
// scripted where it would reach the user or the desktop (message boxes, file
// dialogs, shell, archiver lookup) and real but rooted in a temporary folder
// of its own where it touches files (settings store, file-system service).

#include "app/services.h"
#include "kit/doubles.h"
#include "kit/locator.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/filesystemservice.h"
#include "platform/settings.h"

#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <unistd.h>

namespace kit
{

// Every service of the program, ready to be handed to the main window or to
// a command. They keep their files in a home folder: the settings files in
// "<home>/config", the private temporary folder in "<home>/tintnote-<uid>".
// The home is a temporary folder of their own unless a test names one (two
// runs of the program over the same home share their settings).
struct Services {
    explicit Services(const QString& homeFolder = QString())
        : home(homeFolder.isEmpty() ? root.path() : homeFolder)
    {
    }

    QTemporaryDir root;
    const QString home;
    ScriptedPrompts prompts;
    RecordingShell shell;
    FixedLocator locator;
    settings::FileStore settings{home + QStringLiteral("/config")};
    // Builds the file-system service when the program asks for it; a test
    // may put another in place before that.
    platform::FileSystemService::Factory makeFileSystem = [this](platform::FsoError*) {
        platform::PosixFolders folders;
        folders.tempDirectory = home;
        folders.programsDirectory = QStringLiteral("/usr/bin");
        return std::unique_ptr<platform::FileSystem>(
            std::make_unique<platform::PosixFileSystem>(folders));
    };
    platform::FileSystemService fso{
        prompts, [this](platform::FsoError* error) { return makeFileSystem(error); }};
    ScriptedFileDialogs fileDialogs;
    platform::Dialogs dialogs{fileDialogs};

    // The services as the main window takes them; a test may put a shell or
    // an archiver lookup of its own in place of the kit's.
    app::Services services(platform::Shell* otherShell = nullptr,
                           archive::ArchiverLocator* otherLocator = nullptr)
    {
        return {{prompts, otherShell ? *otherShell : shell, fso, settings, dialogs},
                otherLocator ? *otherLocator : locator};
    }
    // Where the file-system service keeps the program's temporary files.
    QString privateFolder() const
    {
        return home + QStringLiteral("/tintnote-") + QString::number(::geteuid());
    }
};

} // namespace kit
