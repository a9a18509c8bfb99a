// The file-system service on POSIX systems.
#include "platform/filesystem.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFile>

#include <QCoreApplication>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::FileSystem".
struct Text {
    // Gives Text::tr, so every message below is looked up under the same FileSystem translation
    // context that the Windows implementation uses.
    Q_DECLARE_TR_FUNCTIONS(platform::FileSystem)
};

// This is the message for OpenTextFile modes other than ForWriting and ForAppending. The number is
// shown as given, so ForReading appears as 1.
QString unsupportedModeText(int ioMode)
{
    return Text::tr("Режим открытия файла %1 не поддерживается.").arg(ioMode);
}

QString unknownFolderText(int folder)
{
    return Text::tr("Неизвестная системная папка %1.").arg(folder);
}

} // namespace

using platform::ShownName;

namespace
{

// All failures go through here. It fills `error` only when the caller passed one, and it always
// returns false, so callers can write `return Fail(...)`.
bool Fail(FsoError* error, qint32 number, const QString& description)
{
    if (error)
        *error = FsoError{number, description};
    return false;
}

// Paths reach system calls in the file-name encoding QFile uses, so a name with non-ASCII
// characters names the same file that Qt would open.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Pairs an errno value with the system's wording. Callers pass errno saved before any other call
// could change it.
bool FailErrno(FsoError* error, int number)
{
    return Fail(error, number, qt_error_string(number));
}

// Owns one descriptor. After Close, m_fd is -1, so the destructor closes the descriptor only when
// Close was never called.
class FdTextStream final : public TextStream
{
public:
    explicit FdTextStream(int fd) : m_fd(fd) {}
    ~FdTextStream() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The loop is needed because write may store fewer bytes than asked. For example, with 10
    // bytes, the first write may store 6; the next call then gets data+6 with 4 left. A call
    // interrupted by a signal is retried.
    bool Write(QByteArrayView bytes, FsoError* error) override
    {
        if (m_fd < 0)
            return FailErrno(error, EBADF);
        const char* data = bytes.data();
        qsizetype left = bytes.size();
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
        // m_fd is cleared before close. A second Close or Write then fails with EBADF instead of
        // reusing a descriptor number. EINTR from close is reported as success.
        const int fd = m_fd;
        m_fd = -1;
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
    // O_NOFOLLOW makes open fail with ELOOP when `path` is a symbolic link. O_NONBLOCK keeps open
    // from waiting for a reader on a FIFO. New files get 0600 before the umask applies.
    const int fd = ::open(Native(path).constData(),
                          flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int number = errno;
        // ELOOP gets its own message naming the file; every other error keeps the system wording.
        if (number == ELOOP) {
            Fail(error, number,
                 Text::tr("Файл %1 является символической ссылкой; запись в него отменена.")
                     .arg(ShownName(path)));
        } else {
            FailErrno(error, number);
        }
        return nullptr;
    }
    struct stat st {
    };
    // The check runs on the open descriptor, not on the name, so the object tested is exactly the
    // one written to. FIFOs, devices and directories are closed again and refused with EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(error, EINVAL,
             Text::tr("%1 не является обычным файлом; запись в него отменена.")
                 .arg(ShownName(path)));
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // O_NONBLOCK was cleared just above, so writes to the regular file block normally. From here
    // on, the stream owns fd.
    return std::make_unique<FdTextStream>(fd);
}

QString JoinPath(const QString& folder, const QString& name)
{
    // Avoids a doubled separator: both "/tmp/" and "/tmp" joined with "x" give "/tmp/x".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Makes sure `path` is this user's private directory, creating it (0700)
// when missing. Never follows a symbolic link at `path`.
std::optional<QString> EnsurePrivateDirectory(const QString& path, FsoError* error)
{
    const QByteArray native = Native(path);
    // mkdir never touches an existing entry of any kind. On EEXIST the existing entry falls
    // through to the checks below.
    if (::mkdir(native.constData(), 0700) == 0) {
        ::chmod(native.constData(), 0700); // whatever the umask took away
    } else if (errno != EEXIST) {
        const int number = errno;
        Fail(error, number,
             Text::tr("Не удалось создать временную папку %1: %2")
                 .arg(ShownName(path), qt_error_string(number)));
        return std::nullopt;
    }
    struct stat st {
    };
    // lstat rather than stat, so a link planted under the name is seen as a link and not as the
    // directory it points to.
    if (::lstat(native.constData(), &st) != 0) {
        FailErrno(error, errno);
        return std::nullopt;
    }
    // One template is filled with the folder and the reason. The numbers (ELOOP, ENOTDIR, EPERM,
    // EACCES) tell the cases apart for callers.
    const QString refused = Text::tr("Временная папка %1 %2; папка не используется.");
    if (S_ISLNK(st.st_mode)) {
        Fail(error, ELOOP,
             refused.arg(ShownName(path), Text::tr("является символической ссылкой")));
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        Fail(error, ENOTDIR, refused.arg(ShownName(path), Text::tr("не является папкой")));
        return std::nullopt;
    }
    // Compared with the effective user id, the identity whose rights govern the files created
    // inside.
    if (st.st_uid != ::geteuid()) {
        Fail(error, EPERM,
             refused.arg(ShownName(path), Text::tr("принадлежит другому пользователю")));
        return std::nullopt;
    }
    // 077 covers every group and other permission bit. Mode 0755 leaves 055 and is refused; 0700
    // passes.
    if ((st.st_mode & 077) != 0) {
        Fail(error, EACCES,
             refused.arg(ShownName(path), Text::tr("доступна другим пользователям")));
        return std::nullopt;
    }
    return path;
}

// Runs the same tests as EnsurePrivateDirectory, but without creating anything or giving a reason;
// a false result just means trying the next candidate.
bool IsPrivateDirectory(const QString& path)
{
    struct stat st {
    };
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString WithoutTrailingSeparator(QString path)
{
    path = QDir::cleanPath(path);
    // The size check keeps a lone "/" intact instead of chopping it to an empty string.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

PosixFolders PosixFolders::FromEnvironment()
{
    PosixFolders folders;
    // An unset variable gives an empty string, which PrivateTempFolder treats as having no runtime
    // folder.
    folders.runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    folders.tempDirectory = QDir::tempPath();
    folders.programsDirectory = QStringLiteral("/usr/bin");
    return folders;
}

PosixFileSystem::PosixFileSystem(PosixFolders folders) : m_folders(std::move(folders)) {}

// The ownership and mode check runs before rmdir, so a directory swapped in under the remembered
// name is left alone. rmdir itself refuses any folder that still has entries.
PosixFileSystem::~PosixFileSystem()
{
    // Only an empty folder goes: files of attaches still running stay.
    if (!m_freshTempFolder.isEmpty() && IsPrivateDirectory(m_freshTempFolder))
        ::rmdir(Native(m_freshTempFolder).constData());
}

bool PosixFileSystem::FileExists(const QString& path)
{
    struct stat st {
    };
    // stat follows links, so a link to a regular file counts as an existing file. An empty path is
    // refused before any system call.
    return !path.isEmpty() && ::stat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::SetAttributes(const QString& path, int attributes, FsoError* error)
{
    const QByteArray native = Native(path);
    struct stat st {
    };
    // lstat, so a link is refused with ELOOP instead of chmod changing its target. Directories
    // give EISDIR and other kinds give EINVAL.
    if (::lstat(native.constData(), &st) != 0)
        return FailErrno(error, errno);
    if (S_ISLNK(st.st_mode))
        return FailErrno(error, ELOOP);
    if (!S_ISREG(st.st_mode))
        return FailErrno(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // Worked modes: AttrNormal gives 0644, AttrReadOnly gives 0444, AttrHidden gives 0600, and
    // AttrReadOnly|AttrHidden gives 0400. AttrSystem and AttrArchive change nothing.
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
    // Because lstat does not follow links, a link is unlinked itself and its target stays.
    // Directories are refused with EISDIR before unlink is tried.
    if (::lstat(native.constData(), &st) != 0)
        return FailErrno(error, errno);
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
        // An empty path is reported as ENOENT without calling open.
        FailErrno(error, ENOENT);
        return nullptr;
    }
    // Without `overwrite`, O_EXCL fails with EEXIST on any existing entry, links included. With
    // `overwrite`, O_TRUNC empties an existing regular file.
    auto stream = OpenRegularFile(path, O_CREAT | (overwrite ? O_TRUNC : O_EXCL), error);
    // If writing the two-byte mark fails, the stream is dropped and its destructor closes the
    // file, which stays created but short.
    if (stream && unicode && !stream->Write(QByteArrayView("\xFF\xFE", 2), error))
        return nullptr;
    return stream;
}

std::unique_ptr<TextStream> PosixFileSystem::OpenTextFile(const QString& path, int ioMode,
                                                          bool create, FsoError* error)
{
    // Without `create`, a missing file fails in open with ENOENT.
    int flags = create ? O_CREAT : 0;
    if (ioMode == ForWriting) {
        flags |= O_TRUNC;
    } else if (ioMode == ForAppending) {
        flags |= O_APPEND;
    } else {
        // The mode is checked before the path, so a bad mode with an empty path reports the mode.
        Fail(error, EINVAL, unsupportedModeText(ioMode));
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
    // SystemFolder (1) has no case here and ends in default with EINVAL.
    switch (folder) {
    case WindowsFolder:
        return WithoutTrailingSeparator(m_folders.programsDirectory);
    case TemporaryFolder:
        return PrivateTempFolder(error);
    default:
        Fail(error, EINVAL, unknownFolderText(folder));
        return std::nullopt;
    }
}

// Tries, in order: the remembered fresh folder, the usual name, a fresh folder from an earlier
// run, and a new one. Only when all fail does it report why the usual name was refused.
std::optional<QString> PosixFileSystem::PrivateTempFolder(FsoError* error)
{
    // The folder is checked again on each call because it may have been removed or altered since
    // it was chosen.
    if (!m_freshTempFolder.isEmpty() && IsPrivateDirectory(m_freshTempFolder))
        return m_freshTempFolder;
    const QString temp = m_folders.tempDirectory.isEmpty()
                             ? QStringLiteral("/tmp")
                             : WithoutTrailingSeparator(m_folders.tempDirectory);
    const QString runtime = m_folders.runtimeDirectory;
    // The runtime folder counts only when it is absolute and private. With
    // XDG_RUNTIME_DIR=/run/user/1000 this gives "/run/user/1000/tintnote"; otherwise, for uid
    // 1000, it gives "/tmp/tintnote-1000".
    const QString usual =
        !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateDirectory(runtime)
            ? JoinPath(WithoutTrailingSeparator(runtime), QStringLiteral("tintnote"))
            : JoinPath(temp, QStringLiteral("tintnote-%1").arg(::geteuid()));
    // Kept so that a total failure reports why the usual folder was refused, rather than the
    // mkdtemp error.
    FsoError refused;
    if (std::optional<QString> folder = EnsurePrivateDirectory(usual, &refused))
        return folder;
    // The usual name is taken (by another user, a link, a file): never use
    // it. A private folder an earlier run made beside it serves as well;
    // otherwise a fresh one is made (mkdtemp: 0700, a new name).
    const QString prefix = QStringLiteral("tintnote-%1-").arg(::geteuid());
    // Matches exactly six characters after the prefix, as mkdtemp names have. Links are filtered
    // out, and the name order makes the choice repeatable between runs.
    const QStringList earlier = QDir(temp).entryList(
        {prefix + QStringLiteral("??????")},
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& entry : earlier) {
        const QString folder = JoinPath(temp, entry);
        if (IsPrivateDirectory(folder)) {
            m_freshTempFolder = folder;
            return m_freshTempFolder;
        }
    }
    // mkdtemp replaces XXXXXX inside name's own buffer, so afterwards `name` holds the created
    // path of the new 0700 folder.
    QByteArray name = Native(JoinPath(temp, prefix + QStringLiteral("XXXXXX")));
    if (::mkdtemp(name.data()) != nullptr) {
        // Remembered so that later calls reuse it and the destructor can remove it.
        m_freshTempFolder = QFile::decodeName(name);
        return m_freshTempFolder;
    }
    if (error)
        *error = refused;
    return std::nullopt;
}

std::optional<QString> PosixFileSystem::GetFileVersion(const QString& path, FsoError* error)
{
    // Executables here carry no version resource.
    struct stat st {
    };
    // stat accepts any kind of entry, so a directory also yields an empty version instead of an
    // error.
    if (path.isEmpty() || ::stat(Native(path).constData(), &st) != 0) {
        FailErrno(error, path.isEmpty() ? ENOENT : errno);
        return std::nullopt;
    }
    return QString();
}

// Always succeeds here, so `error` is never written.
std::unique_ptr<FileSystem> CreateSystemFileSystem(FsoError* /*error*/)
{
    return std::make_unique<PosixFileSystem>();
}

} // namespace platform
