#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The file-system service: the one object through which the program creates,
// writes, marks and deletes files and finds its special folders. Every
// operation that can fail takes an optional FsoError that receives the
// platform's error number and wording.
//
// (Windows headers define DeleteFile as a macro; this header does not
// include them, and the implementation undoes the macro.)
namespace platform
{

struct FsoError {
    qint32 number = 0;   // errno on POSIX, the system error code on Windows
    QString description; // as the platform words it
};

// Special folder numbers.
enum SpecialFolder : int { WindowsFolder = 0, SystemFolder = 1, TemporaryFolder = 2 };

// Open modes of OpenTextFile.
enum IoMode : int { ForReading = 1, ForWriting = 2, ForAppending = 8 };

// File attribute bits. On POSIX systems they map to permissions: ReadOnly
// drops the owner's write permission; Hidden makes the file owner-only
// (0600, or 0400 with ReadOnly); without Hidden the group and others may read
// it (0644). Archive and System have no counterpart there.
enum FileAttribute : int {
    AttrNormal = 0,
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrArchive = 32,
};

// A text file opened for writing. The text is written as the bytes given:
// the caller has encoded it already; nothing is added, no byte-order mark.
class TextStream
{
public:
    virtual ~TextStream() = default; // closes the file if still open
    virtual bool Write(QByteArrayView bytes, FsoError* error = nullptr) = 0;
    virtual bool Close(FsoError* error = nullptr) = 0;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // True exactly when a file (not a folder) exists at `path`.
    virtual bool FileExists(const QString& path) = 0;
    // Sets the file's attribute bits to exactly `attributes` (FileAttribute).
    virtual bool SetAttributes(const QString& path, int attributes, FsoError* error = nullptr) = 0;
    // Removes the one file at `path` (no wildcards; a symbolic link itself).
    virtual bool DeleteFile(const QString& path, FsoError* error = nullptr) = 0;
    // Creates a text file; an existing one is replaced with `overwrite` and
    // makes the call fail without it. With `unicode` the file starts with the
    // UTF-16 byte-order mark. Never writes through a symbolic link at `path`.
    // New files are readable by their owner only.
    virtual std::unique_ptr<TextStream> CreateTextFile(const QString& path, bool overwrite,
                                                       bool unicode, FsoError* error = nullptr) = 0;
    // Opens a text file for writing (ForWriting empties it first) or
    // appending; `create` makes a missing file. ForReading is not offered.
    virtual std::unique_ptr<TextStream> OpenTextFile(const QString& path, int ioMode, bool create,
                                                     FsoError* error = nullptr) = 0;
    // The special folder's path without a trailing separator.
    virtual std::optional<QString> GetSpecialFolder(int folder, FsoError* error = nullptr) = 0;
    // The file's version text; empty for a file without one (every file on
    // POSIX systems). Fails when there is no file at `path`.
    virtual std::optional<QString> GetFileVersion(const QString& path,
                                                  FsoError* error = nullptr) = 0;
};

#ifndef Q_OS_WIN
// Where the POSIX service finds its special folders.
struct PosixFolders {
    // $XDG_RUNTIME_DIR: a private per-user folder; used for the temporary
    // folder when it is one (a directory of this user that nobody else may
    // enter), as "<runtime>/tintnote".
    QString runtimeDirectory;
    // Otherwise the temporary folder is "<temp>/tintnote-<uid>".
    QString tempDirectory;
    // Special folder 0: where programs such as help viewers are found.
    QString programsDirectory;

    static PosixFolders FromEnvironment();
};

// The service on POSIX systems. The temporary folder is created with mode
// 0700 and checked before each use: it must be a real directory (not a
// symbolic link), owned by this user, with no permissions for anybody else.
// When the usual folder fails that (another user took its name, a link or a
// file stands there), a private folder beside it ("tintnote-<uid>-XXXXXX")
// is used for the rest of the run: one that an earlier run made, or a fresh
// one. It is removed with the service when nothing is left in it.
// Only when none can be had does the request fail, with a message naming the
// folder.
class PosixFileSystem final : public FileSystem
{
public:
    explicit PosixFileSystem(PosixFolders folders = PosixFolders::FromEnvironment());
    ~PosixFileSystem() override;

    bool FileExists(const QString& path) override;
    bool SetAttributes(const QString& path, int attributes, FsoError* error) override;
    bool DeleteFile(const QString& path, FsoError* error) override;
    std::unique_ptr<TextStream> CreateTextFile(const QString& path, bool overwrite, bool unicode,
                                               FsoError* error) override;
    std::unique_ptr<TextStream> OpenTextFile(const QString& path, int ioMode, bool create,
                                             FsoError* error) override;
    std::optional<QString> GetSpecialFolder(int folder, FsoError* error) override;
    std::optional<QString> GetFileVersion(const QString& path, FsoError* error) override;

private:
    std::optional<QString> PrivateTempFolder(FsoError* error);

    PosixFolders m_folders;
    QString m_freshTempFolder; // used when the usual one was taken
};
#endif

// Creates the system's service; null, with `error` filled, when it cannot.
std::unique_ptr<FileSystem> CreateSystemFileSystem(FsoError* error);

} // namespace platform
