#pragma once

#include "platform/filesystem.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform
{
class Prompts;
}

namespace platform
{

// "FSO Error " followed by the error number in signed decimal: the text the
// error box of the wrapped operations puts after the program's name.
QString FsoErrorText(qint32 number);

// Holds the program's one file-system service, `Fso`, from start-up to
// unload, and wraps the operations that report their own failures: these
// show the error box (style 16, title "Tintnote: FSO Error <number>", the
// platform's description as message) and give false or an empty string.
//
// The main window owns one instance and hands it to the commands.
class FileSystemService
{
public:
    using Factory = std::function<std::unique_ptr<FileSystem>(FsoError* error)>;

    // `factory` builds the service; the system's one unless a test passes
    // its own.
    explicit FileSystemService(platform::Prompts& prompts,
                               Factory factory = &CreateSystemFileSystem);

    // Creates the service. False, after the error box, when it cannot be
    // created; Fso() stays null then.
    bool CreateFileSystem();
    // Drops the service; Fso() is null afterwards.
    void ReleaseFileSystem();

    // The service, for the operations callers use directly (FileExists,
    // SetAttributes, DeleteFile, OpenTextFile, the stream's Write and Close).
    // Null before CreateFileSystem() and after ReleaseFileSystem().
    FileSystem* Fso() const { return m_fso.get(); }

    // Creates a text file and closes it at once without writing text.
    bool CreateEmptyTextFile(const QString& path, bool overwrite, bool unicode);
    // The special folder's path without a trailing separator (0: where
    // programs such as help viewers are; 2: the temporary folder, private to
    // this user); empty after the error box when it cannot be given.
    QString GetSpecialFolderPath(int folder);
    // The file's version text (empty for files without one). Shows no box:
    // a failure comes back as nullopt with `error` filled.
    std::optional<QString> GetFileVersionText(const QString& path, FsoError* error = nullptr);

private:
    void ReportError(const FsoError& error);
    bool EnsureService(FsoError* error) const;

    platform::Prompts& m_prompts;
    Factory m_factory;
    std::unique_ptr<FileSystem> m_fso;
};

} // namespace platform
