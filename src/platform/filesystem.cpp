/*
 * Provides file operations behind the FileSystem interface, with one implementation chosen at
 * build time. PosixFileSystem writes through descriptor-backed streams and WindowsFileSystem
 * through handle-backed ones; CreateSystemFileSystem returns whichever was built. Failures go
 * through Fail, which fills an FsoError only when one is given. Text files are opened only as
 * write streams that own their descriptor or handle, close it on destruction, and can be closed
 * once explicitly. On POSIX, writing refuses symbolic links and non-regular files, and the
 * temporary folder is a per-user folder checked to be private.
 */
#include "platform/filesystem.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <winver.h>
#undef DeleteFile
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mdlFileSystemObjects
{

namespace
{

// Returns false so callers can write `return Fail(...)`; a null `error` drops the report.
bool Fail(FsoError* error, qint32 number, const QString& description)
{
    if (error)
        *error = FsoError{number, description};
    return false;
}

} // namespace

#ifndef Q_OS_WIN

// ---------------------------------------------------------------------------
// POSIX

namespace
{

// Names reach the system in the encoding QFile uses for file names.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

bool FailErrno(FsoError* error, int number)
{
    // qt_error_string turns the errno value into the system's message text.
    return Fail(error, number, qt_error_string(number));
}

class FdTextStream final : public TextStream
{
public:
    explicit FdTextStream(int fd) : m_fd(fd) {}
    ~FdTextStream() override
    {
        // Only a descriptor that Close has not already released is closed here.
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool Write(QByteArrayView bytes, FsoError* error) override
    {
        if (m_fd < 0)
            return FailErrno(error, EBADF);
        const char* data = bytes.data();
        qsizetype left = bytes.size();
        // A partial write continues with the rest of the data; EINTR retries the same call.
        while (left > 0) {
            const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return FailErrno(error, errno);
            }
            data += written;
            left -= written;
        }
        return true;
    }

    bool Close(FsoError* error) override
    {
        if (m_fd < 0)
            return FailErrno(error, EBADF);
        // The descriptor is forgotten before close, so the destructor never closes it a second
        // time, even when close fails.
        const int fd = m_fd;
        m_fd = -1;
        // EINTR from close is taken as success.
        if (::close(fd) != 0 && errno != EINTR)
            return FailErrno(error, errno);
        return true;
    }

private:
    int m_fd;
};

// Opens a regular file for writing without following a symbolic link at
// `path` and without blocking on a FIFO planted there.
std::unique_ptr<TextStream> OpenRegularFile(const QString& path, int flags, FsoError* error)
{
    // O_NOFOLLOW makes open fail with ELOOP on a link at the last component, and O_NONBLOCK keeps
    // open from waiting for a FIFO's reader; a new file gets 0600 less the umask.
    const int fd = ::open(Native(path).constData(),
                          flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int number = errno;
        if (number == ELOOP) {
            Fail(error, number,
                 QStringLiteral("Файл %1 является символической ссылкой; запись в него отменена.")
                     .arg(path));
        } else {
            FailErrno(error, number);
        }
        return nullptr;
    }
    struct stat st {
    };
    // fstat checks the object actually opened, not the path again; a FIFO, device or other
    // non-regular file is closed and refused with EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(error, EINVAL,
             QStringLiteral("%1 не является обычным файлом; запись в него отменена.").arg(path));
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Blocking mode is restored so later writes wait as usual instead of failing with EAGAIN.
    return std::make_unique<FdTextStream>(fd);
}

QString JoinPath(const QString& folder, const QString& name)
{
    // Keeps the root from becoming "//".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Makes sure `path` is this user's private directory, creating it (0700)
// when missing. Never follows a symbolic link at `path`.
std::optional<QString> EnsurePrivateDirectory(const QString& path, FsoError* error)
{
    const QByteArray native = Native(path);
    // mkdir succeeds only when this call made the folder; the chmod then sets exactly 0700,
    // whatever the umask removed.
    if (::mkdir(native.constData(), 0700) == 0) {
        ::chmod(native.constData(), 0700); // whatever the umask took away
    } else if (errno != EEXIST) {
        const int number = errno;
        Fail(error, number,
             QStringLiteral("Не удалось создать временную папку %1: %2")
                 .arg(path, qt_error_string(number)));
        return std::nullopt;
    }
    // An existing name (EEXIST) also reaches these checks, so a folder made earlier is used only
    // if it passes them.
    struct stat st {
    };
    // lstat, not stat, so a link at `path` shows up as a link and is refused rather than followed.
    if (::lstat(native.constData(), &st) != 0) {
        FailErrno(error, errno);
        return std::nullopt;
    }
    const QString refused = QStringLiteral("Временная папка %1 %2; папка не используется.");
    if (S_ISLNK(st.st_mode)) {
        Fail(error, ELOOP, refused.arg(path, QStringLiteral("является символической ссылкой")));
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        Fail(error, ENOTDIR, refused.arg(path, QStringLiteral("не является папкой")));
        return std::nullopt;
    }
    // The checks run in order: link, not a folder, another owner, any group or other bit. The
    // first that applies gives the error; mode 0755 fails the last one with EACCES.
    if (st.st_uid != ::geteuid()) {
        Fail(error, EPERM, refused.arg(path, QStringLiteral("принадлежит другому пользователю")));
        return std::nullopt;
    }
    if ((st.st_mode & 077) != 0) {
        Fail(error, EACCES, refused.arg(path, QStringLiteral("доступна другим пользователям")));
        return std::nullopt;
    }
    return path;
}

bool IsPrivateDirectory(const QString& path)
{
    struct stat st {
    };
    // The same tests as EnsurePrivateDirectory, without creating anything or reporting why.
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString WithoutTrailingSeparator(QString path)
{
    // The loop never shortens "/" itself, since it stops at size 1.
    path = QDir::cleanPath(path);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

// An empty runtime directory (XDG_RUNTIME_DIR unset) makes PrivateTempFolder use the temp folder.
PosixFolders PosixFolders::FromEnvironment()
{
    PosixFolders folders;
    folders.runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    folders.tempDirectory = QDir::tempPath();
    folders.programsDirectory = QStringLiteral("/usr/bin");
    return folders;
}

PosixFileSystem::PosixFileSystem(PosixFolders folders) : m_folders(std::move(folders)) {}

bool PosixFileSystem::FileExists(const QString& path)
{
    struct stat st {
    };
    // stat follows links, so a link to a regular file counts as existing; folders and an empty
    // path do not.
    return !path.isEmpty() && ::stat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::SetAttributes(const QString& path, int attributes, FsoError* error)
{
    const QByteArray native = Native(path);
    struct stat st {
    };
    if (::lstat(native.constData(), &st) != 0)
        return FailErrno(error, errno);
    // A link is refused with ELOOP rather than changing its target; folders get EISDIR and other
    // types EINVAL.
    if (S_ISLNK(st.st_mode))
        return FailErrno(error, ELOOP);
    if (!S_ISREG(st.st_mode))
        return FailErrno(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // Attributes map to permission bits: owner read always, owner write unless read-only, group
    // and other read unless hidden. AttrReadOnly alone gives 0444, AttrHidden alone 0600, and
    // neither gives 0644.
    mode_t mode = S_IRUSR;
    if (!(attributes & AttrReadOnly))
        mode |= S_IWUSR;
    if (!(attributes & AttrHidden))
        mode |= S_IRGRP | S_IROTH;
    if (::chmod(native.constData(), mode) != 0)
        return FailErrno(error, errno);
    return true;
}

bool PosixFileSystem::DeleteFile(const QString& path, FsoError* error)
{
    const QByteArray native = Native(path);
    struct stat st {
    };
    if (::lstat(native.constData(), &st) != 0)
        return FailErrno(error, errno);
    // lstat means a link itself is removed, never its target; only folders are refused.
    if (S_ISDIR(st.st_mode))
        return FailErrno(error, EISDIR);
    if (::unlink(native.constData()) != 0)
        return FailErrno(error, errno);
    return true;
}

std::unique_ptr<TextStream> PosixFileSystem::CreateTextFile(const QString& path, bool overwrite,
                                                            bool unicode, FsoError* error)
{
    if (path.isEmpty()) {
        FailErrno(error, ENOENT);
        return nullptr;
    }
    // Without overwrite, O_EXCL fails with EEXIST on any existing name, links included; with it,
    // an existing regular file is cut to zero length.
    auto stream = OpenRegularFile(path, O_CREAT | (overwrite ? O_TRUNC : O_EXCL), error);
    // unicode writes the UTF-16 little-endian byte order mark FF FE first; if that fails, the
    // stream is destroyed, which closes the file.
    if (stream && unicode && !stream->Write(QByteArrayView("\xFF\xFE", 2), error))
        return nullptr;
    return stream;
}

std::unique_ptr<TextStream> PosixFileSystem::OpenTextFile(const QString& path, int ioMode,
                                                          bool create, FsoError* error)
{
    // create adds O_CREAT; ForWriting truncates and ForAppending sends every write to the end. Any
    // other mode is refused with EINVAL before the path is checked.
    int flags = create ? O_CREAT : 0;
    if (ioMode == ForWriting) {
        flags |= O_TRUNC;
    } else if (ioMode == ForAppending) {
        flags |= O_APPEND;
    } else {
        Fail(error, EINVAL,
             QStringLiteral("Режим открытия файла %1 не поддерживается.").arg(ioMode));
        return nullptr;
    }
    if (path.isEmpty()) {
        FailErrno(error, ENOENT);
        return nullptr;
    }
    return OpenRegularFile(path, flags, error);
}

std::optional<QString> PosixFileSystem::GetSpecialFolder(int folder, FsoError* error)
{
    switch (folder) {
    case WindowsFolder:
        // WindowsFolder answers with the programs folder, /usr/bin by default.
        return WithoutTrailingSeparator(m_folders.programsDirectory);
    case TemporaryFolder:
        return PrivateTempFolder(error);
    default:
        // SystemFolder has no answer here and also ends in this branch.
        Fail(error, EINVAL, QStringLiteral("Неизвестная системная папка %1.").arg(folder));
        return std::nullopt;
    }
}

std::optional<QString> PosixFileSystem::PrivateTempFolder(FsoError* error)
{
    const QString runtime = m_folders.runtimeDirectory;
    // The runtime folder is used only when it is absolute and already private to this user; the
    // program's subfolder in it is then made or checked.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateDirectory(runtime))
        return EnsurePrivateDirectory(
            JoinPath(WithoutTrailingSeparator(runtime), QStringLiteral("tintnote")), error);
    const QString temp = m_folders.tempDirectory.isEmpty()
                             ? QStringLiteral("/tmp")
                             : WithoutTrailingSeparator(m_folders.tempDirectory);
    // Otherwise the folder under the temp folder has a name ending in "-" and the effective user
    // id, for example "-1000" for uid 1000, and it is checked to be private.
    return EnsurePrivateDirectory(JoinPath(temp, QStringLiteral("tintnote-%1").arg(::geteuid())),
                                  error);
}

std::optional<QString> PosixFileSystem::GetFileVersion(const QString& path, FsoError* error)
{
    // Executables here carry no version resource.
    struct stat st {
    };
    if (path.isEmpty() || ::stat(Native(path).constData(), &st) != 0) {
        FailErrno(error, path.isEmpty() ? ENOENT : errno);
        return std::nullopt;
    }
    // An existing file gives an empty version string; a missing one gives an error.
    return QString();
}

std::unique_ptr<FileSystem> CreateSystemFileSystem(FsoError* /*error*/)
{
    // `error` goes unused; nothing here reports failure.
    return std::make_unique<PosixFileSystem>();
}

#else // Q_OS_WIN

// ---------------------------------------------------------------------------
// Windows

namespace
{

LPCWSTR Wide(const QString& text)
{
    // utf16() is null-terminated, but the pointer is valid only while `text` lives, so a temporary
    // argument must be used within the same full expression.
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

bool FailLastError(FsoError* error)
{
    // The code is read first, before another call can change it.
    const DWORD code = GetLastError();
    return Fail(error, static_cast<qint32>(code), qt_error_string(static_cast<int>(code)));
}

class HandleTextStream final : public TextStream
{
public:
    explicit HandleTextStream(HANDLE handle) : m_handle(handle) {}
    ~HandleTextStream() override
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    bool Write(QByteArrayView bytes, FsoError* error) override
    {
        if (m_handle == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FailLastError(error);
        }
        const char* data = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            // Chunks of at most 1 GiB keep the count within a DWORD; a partial write continues the
            // loop.
            const DWORD chunk = static_cast<DWORD>(qMin<qsizetype>(left, 1 << 30));
            DWORD written = 0;
            if (!WriteFile(m_handle, data, chunk, &written, nullptr))
                return FailLastError(error);
            data += written;
            left -= written;
        }
        return true;
    }

    bool Close(FsoError* error) override
    {
        if (m_handle == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FailLastError(error);
        }
        const HANDLE handle = m_handle;
        // The handle is forgotten before closing, so the destructor never closes it again.
        m_handle = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle))
            return FailLastError(error);
        return true;
    }

private:
    HANDLE m_handle;
};

class WindowsFileSystem final : public FileSystem
{
public:
    bool FileExists(const QString& path) override
    {
        // A missing file gives INVALID_FILE_ATTRIBUTES; folders and an empty path give false.
        const DWORD attributes = GetFileAttributesW(Wide(QDir::toNativeSeparators(path)));
        return !path.isEmpty() && attributes != INVALID_FILE_ATTRIBUTES &&
               !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool SetAttributes(const QString& path, int attributes, FsoError* error) override
    {
        // Only these bits can be set on a file.
        DWORD bits =
            static_cast<DWORD>(attributes) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        // Other bits passed in are dropped; when none remain, FILE_ATTRIBUTE_NORMAL clears the
        // file's attributes.
        if (bits == 0)
            bits = FILE_ATTRIBUTE_NORMAL;
        if (!SetFileAttributesW(Wide(QDir::toNativeSeparators(path)), bits))
            return FailLastError(error);
        return true;
    }

    bool DeleteFile(const QString& path, FsoError* error) override
    {
        // The wide call is named directly, since the #undef above removes the DeleteFile macro so
        // the method keeps its name.
        if (!::DeleteFileW(Wide(QDir::toNativeSeparators(path))))
            return FailLastError(error);
        return true;
    }

    std::unique_ptr<TextStream> CreateTextFile(const QString& path, bool overwrite, bool unicode,
                                               FsoError* error) override
    {
        // CREATE_NEW never opens an existing file or link; CREATE_ALWAYS on a
        // reparse point replaces the target, so refuse those first.
        const QString native = QDir::toNativeSeparators(path);
        const DWORD existing = GetFileAttributesW(Wide(native));
        // A reparse point is refused in both modes, before anything is opened.
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_REPARSE_POINT)) {
            Fail(error, ERROR_CANT_ACCESS_FILE,
                 QStringLiteral("Файл %1 является ссылкой; запись в него отменена.").arg(path));
            return nullptr;
        }
        // FILE_SHARE_READ only: while the stream is open, other opens may read the file but not
        // write or delete it.
        const HANDLE handle =
            CreateFileW(Wide(native), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        overwrite ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            FailLastError(error);
            return nullptr;
        }
        auto stream = std::make_unique<HandleTextStream>(handle);
        // unicode writes the byte order mark FF FE; if that fails, the stream is destroyed, which
        // closes the handle.
        if (unicode && !stream->Write(QByteArrayView("\xFF\xFE", 2), error))
            return nullptr;
        return stream;
    }

    std::unique_ptr<TextStream> OpenTextFile(const QString& path, int ioMode, bool create,
                                             FsoError* error) override
    {
        if (ioMode != ForWriting && ioMode != ForAppending) {
            SetLastError(ERROR_INVALID_PARAMETER);
            FailLastError(error);
            return nullptr;
        }
        // OPEN_ALWAYS and then cutting the file keeps a hidden file usable,
        // which CREATE_ALWAYS would refuse.
        const HANDLE handle = CreateFileW(
            Wide(QDir::toNativeSeparators(path)), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
            create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            FailLastError(error);
            return nullptr;
        }
        auto stream = std::make_unique<HandleTextStream>(handle);
        // The handle is at offset 0 after opening, so for ForWriting SetEndOfFile empties the
        // file; ForAppending moves to the end once, so later writes follow the old content. A
        // failure destroys the stream, which closes the handle.
        const bool positioned =
            ioMode == ForWriting
                ? SetEndOfFile(handle) != 0
                : SetFilePointer(handle, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
        if (!positioned) {
            FailLastError(error);
            return nullptr;
        }
        return stream;
    }

    std::optional<QString> GetSpecialFolder(int folder, FsoError* error) override
    {
        // There is room for MAX_PATH+1 characters plus a terminator; a return above that count is
        // the size needed and is refused with ERROR_INSUFFICIENT_BUFFER.
        wchar_t buffer[MAX_PATH + 2] = {};
        UINT length = 0;
        switch (folder) {
        case WindowsFolder:
            length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
            break;
        case SystemFolder:
            length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
            break;
        case TemporaryFolder:
            length = GetTempPathW(MAX_PATH + 1, buffer);
            break;
        default:
            // An unknown folder leaves length 0, so the check below fails with
            // ERROR_INVALID_PARAMETER.
            SetLastError(ERROR_INVALID_PARAMETER);
            break;
        }
        if (length == 0 || length > MAX_PATH + 1) {
            if (length > MAX_PATH + 1)
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
            FailLastError(error);
            return std::nullopt;
        }
        QString path = QString::fromWCharArray(buffer, length);
        // Trailing separators are taken off: "C:\Temp\" becomes "C:\Temp".
        while (path.endsWith(u'\\') || path.endsWith(u'/'))
            path.chop(1);
        return path;
    }

    std::optional<QString> GetFileVersion(const QString& path, FsoError* error) override
    {
        const QString native = QDir::toNativeSeparators(path);
        // Only a path the system cannot find or read is an error; a file without version data
        // gives an empty string.
        if (GetFileAttributesW(Wide(native)) == INVALID_FILE_ATTRIBUTES) {
            FailLastError(error);
            return std::nullopt;
        }
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(Wide(native), &ignored);
        if (size == 0)
            return QString();
        QByteArray data(static_cast<qsizetype>(size), '\0');
        if (!GetFileVersionInfoW(Wide(native), 0, size, data.data()))
            return QString();
        VS_FIXEDFILEINFO* info = nullptr;
        UINT infoSize = 0;
        if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &infoSize) ||
            !info || infoSize < sizeof(VS_FIXEDFILEINFO))
            return QString();
        return QStringLiteral("%1.%2.%3.%4")
            .arg(uint(HIWORD(info->dwFileVersionMS)))
            .arg(uint(LOWORD(info->dwFileVersionMS)))
            .arg(uint(HIWORD(info->dwFileVersionLS)))
            .arg(uint(LOWORD(info->dwFileVersionLS)));
    }
};

} // namespace

std::unique_ptr<FileSystem> CreateSystemFileSystem(FsoError* /*error*/)
{
    return std::make_unique<WindowsFileSystem>();
}

#endif // Q_OS_WIN

} // namespace mdlFileSystemObjects
