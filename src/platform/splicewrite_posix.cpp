#include "platform/splicewrite.h"
#include "platform/splicewrite_p.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace platform
{

using splice::Fail;
using Kind = SpliceError::Kind;

namespace
{

int closeKeepingErrno(int fd)
{
    const int saved = errno;
    const int result = fd >= 0 ? ::close(fd) : 0;
    errno = saved;
    return result;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Runs pread or pwrite until all of `size` bytes at `offset` are done; a
// file that ends early is EIO.
template <typename Bytes>
bool wholeAt(ssize_t (*call)(int, Bytes, size_t, off_t), int fd, Bytes data, qint64 size,
             qint64 offset)
{
    auto* at = static_cast<
        std::conditional_t<std::is_const_v<std::remove_pointer_t<Bytes>>, const char*, char*>>(
        data);
    while (size > 0) {
        const ssize_t done = call(fd, at, size_t(std::min<qint64>(size, SSIZE_MAX)), off_t(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        at += done;
        size -= done;
        offset += done;
    }
    return true;
}

bool writeAt(int fd, const char* data, qint64 size, qint64 offset)
{
    return wholeAt<const void*>(&::pwrite, fd, data, size, offset);
}

bool readAt(int fd, char* data, qint64 size, qint64 offset)
{
    return wholeAt<void*>(&::pread, fd, data, size, offset);
}

// Copies `length` bytes of `in` from `from` to `out` at `to`: by the system
// (copy_file_range: shared extents where the file system has them), else
// through a buffer. What is written is handed to the disk piece by piece
// (sync_file_range), so that the final flush finds little left to write.
// A range that starts inside a block first goes up to the next block, and
// the pieces after it end where the old file's offset is a multiple of their
// size: a range that keeps its place, or moves by whole blocks (a RAR 5
// archive's data after a new comment of the old one's size), then shares its
// extents from its first whole block on, instead of being copied.
bool copyRange(int in, qint64 from, int out, qint64 to, qint64 length)
{
    constexpr qint64 Piece = qint64(64) << 20;
    constexpr qint64 Block = qint64(64) << 10; // at least any file system's block
    off_t inAt = off_t(from);
    off_t outAt = off_t(to);
    off_t handedTo = outAt;
    bool bySystem = true;
    QByteArray buffer;
    while (length > 0) {
        if (outAt - handedTo >= Piece) {
#ifdef SYNC_FILE_RANGE_WRITE
            ::sync_file_range(out, handedTo, outAt - handedTo, SYNC_FILE_RANGE_WRITE);
#endif
            handedTo = outAt;
        }
        const qint64 intoBlock = qint64(inAt) % Block;
        const qint64 step =
            std::min(length, intoBlock ? Block - intoBlock : Piece - qint64(inAt) % Piece);
        if (bySystem) {
            const ssize_t copied = ::copy_file_range(in, &inAt, out, &outAt, size_t(step), 0);
            if (copied < 0 && errno == EINTR)
                continue;
            if (copied < 0 &&
                (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
                bySystem = false; // no copy by the system between these files
                continue;
            }
            if (copied <= 0) {
                if (copied == 0)
                    errno = EIO; // the file ended early
                return false;
            }
            length -= copied;
            continue;
        }
        if (buffer.isEmpty())
            buffer.resize(qsizetype(std::min<qint64>(length, qint64(1) << 20)));
        const qint64 block = std::min<qint64>(length, buffer.size());
        if (!readAt(in, buffer.data(), block, inAt) ||
            !writeAt(out, buffer.constData(), block, outAt))
            return false;
        inAt += off_t(block);
        outAt += off_t(block);
        length -= block;
    }
    return true;
}

QByteArray uniqueName(const QByteArray& base)
{
    return '.' + base + ".tintnote-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

struct SpliceWriter::Private {
    QString path;
    QString realPath;
    QByteArray folderName; // encoded, of the real folder
    QByteArray baseName;   // encoded, of the real file
    int fd = -1;           // the old file, read-only, locked
    int folder = -1;
    QFile source;
    FileStamp stamp;
    std::function<void()> beforeReplace;
    SpliceWriter::WrittenCheck checkWritten;

    // The new file.
    int out = -1;
    QByteArray outName; // its name in the folder once it has one

    bool fail(SpliceError* error, Kind kind, int number, const QString& reason = {}) const
    {
        return Fail(error, kind, path, number, reason);
    }
    bool failErrno(SpliceError* error) const { return fail(error, Kind::System, errno); }

    bool open(SpliceError* error);
    bool createNew(SpliceError* error);
    bool nameNew(SpliceError* error);
    bool keepOwnerAndMode(const struct stat& old, SpliceError* error);
    bool unchanged(const std::vector<SpliceCheck>& checks, SpliceError* error);
    bool rewriteInPlace(const std::vector<SplicePiece>& pieces, qint64 first, qint64 newSize,
                        int target, SpliceError* error);
    void dropNew()
    {
        if (!outName.isEmpty())
            ::unlinkat(folder, outName.constData(), 0);
        outName.clear();
        closeKeepingErrno(out);
        out = -1;
    }
};

SpliceWriter::SpliceWriter(const QString& path) : d(std::make_unique<Private>())
{
    d->path = path;
}

SpliceWriter::~SpliceWriter()
{
    d->dropNew();
    d->source.close();
    // Closing the file lets go of its lock.
    closeKeepingErrno(d->fd);
    closeKeepingErrno(d->folder);
}

QFile& SpliceWriter::Source()
{
    return d->source;
}

const FileStamp& SpliceWriter::Stamp() const
{
    return d->stamp;
}

const QString& SpliceWriter::RealPath() const
{
    return d->realPath;
}

void SpliceWriter::SetBeforeReplace(std::function<void()> beforeReplace)
{
    d->beforeReplace = std::move(beforeReplace);
}

void SpliceWriter::SetCheckWritten(WrittenCheck check)
{
    d->checkWritten = std::move(check);
}

bool SpliceWriter::Open(SpliceError* error)
{
    return d->open(error);
}

bool SpliceWriter::Private::open(SpliceError* error)
{
    if (path.isEmpty())
        return fail(error, Kind::System, ENOENT);
    // A file that another rewrite replaces while this one waits for the
    // lock is opened again: the lock is on the file, not on its name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray given = QFile::encodeName(path);
        char* resolved = ::realpath(given.constData(), nullptr);
        if (!resolved)
            return fail(error, errno == ELOOP ? Kind::NotRegular : Kind::System, errno);
        const QByteArray real(resolved);
        std::free(resolved);
        fd = ::open(real.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return failErrno(error);
        struct stat opened {
        };
        if (::fstat(fd, &opened) != 0)
            return failErrno(error);
        if (!S_ISREG(opened.st_mode))
            return fail(error, Kind::NotRegular, EINVAL);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // A file system without such locks (some network ones) is written
        // without: the check before the rename still holds.
        struct stat now {
        };
        if (::stat(real.constData(), &now) != 0 || !sameFile(now, opened) ||
            ::fstat(fd, &opened) != 0 || opened.st_nlink == 0) {
            ::close(fd);
            fd = -1;
            continue;
        }
        realPath = QFile::decodeName(real);
        const qsizetype slash = real.lastIndexOf('/');
        folderName = slash > 0 ? real.left(slash) : QByteArray("/");
        baseName = real.mid(slash + 1);
        folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return fail(error, Kind::Folder, errno,
                        splice::FolderReason(QFile::decodeName(folderName), errno));
        if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return fail(error, Kind::System, EIO, source.errorString() + u'.');
        stamp = StampOf(source);
        return true;
    }
    return fail(error, Kind::Changed, 0, splice::ChangedReason());
}

bool SpliceWriter::Write(const std::vector<SplicePiece>& pieces,
                         const std::vector<SpliceCheck>& checks, SpliceError* error)
{
    if (d->fd < 0)
        return d->fail(error, Kind::System, EBADF);
    qint64 newSize = 0;
    if (!splice::CheckPieces(pieces, d->stamp.size, &newSize, d->path, error))
        return false;
    struct stat old {
    };
    if (::fstat(d->fd, &old) != 0)
        return d->failErrno(error);
    // The file's own permission bits are respected, as any writer of it in
    // place would have to: a read-only file stays unwritten.
    if (::faccessat(d->folder, d->baseName.constData(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            return d->fail(error, Kind::ReadOnly, errno, splice::ReadOnlyReason());
        return d->failErrno(error);
    }
    // A file with other names is rewritten in place, its tail only.
    const bool linked = old.st_nlink > 1;
    const qint64 first = splice::FirstChange(pieces);
    int target = -1;
    struct Closer {
        int& fd;
        ~Closer() { closeKeepingErrno(fd); }
    } closeTarget{target};
    if (linked) {
        const qint64 tail = std::max<qint64>(old.st_size, newSize) - first;
        if (tail > MaxInPlaceTail)
            return d->fail(error, Kind::TooLarge, EFBIG, splice::TooLargeReason(tail));
        target = ::openat(d->folder, d->baseName.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        struct stat opened {
        };
        if (target < 0)
            return d->failErrno(error);
        if (::fstat(target, &opened) != 0 || !sameFile(opened, old))
            return d->fail(error, Kind::Changed, 0, splice::ChangedReason());
    }

    if (!d->createNew(error))
        return false;
    qint64 at = 0;
    for (const SplicePiece& piece : pieces) {
        const bool written = piece.IsKept()
                                 ? copyRange(d->fd, piece.offset, d->out, at, piece.length)
                                 : writeAt(d->out, piece.bytes.constData(), piece.length, at);
        if (!written) {
            d->failErrno(error);
            d->dropNew();
            return false;
        }
        at += piece.length;
    }
    if (::fdatasync(d->out) != 0) {
        d->failErrno(error);
        d->dropNew();
        return false;
    }
    if (d->checkWritten) {
        QFile written;
        const bool checked = written.open(d->out, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                                 ? splice::CheckWritten(d->checkWritten, written, d->path, error)
                                 : d->fail(error, Kind::System, EIO, written.errorString() + u'.');
        if (!checked) {
            d->dropNew();
            return false;
        }
    }
    if ((!linked && !d->keepOwnerAndMode(old, error)) || !d->nameNew(error)) {
        d->dropNew();
        return false;
    }
    if (d->beforeReplace)
        d->beforeReplace();
    if (!d->unchanged(checks, error)) {
        d->dropNew();
        return false;
    }
    if (linked)
        return d->rewriteInPlace(pieces, first, newSize, target, error);
    if (::renameat(d->folder, d->outName.constData(), d->folder, d->baseName.constData()) != 0) {
        d->failErrno(error);
        d->dropNew();
        return false;
    }
    d->outName.clear();
    ::fsync(d->folder);
    closeKeepingErrno(d->out);
    d->out = -1;
    return true;
}

bool SpliceWriter::Private::createNew(SpliceError* error)
{
#ifdef O_TMPFILE
    // Unnamed until it is complete: a run that is killed leaves nothing.
    // Naming it later needs /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        out = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (out >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return fail(error, Kind::Folder, errno,
                        splice::FolderReason(QFile::decodeName(folderName), errno));
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = uniqueName(baseName);
        out = ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW,
                       0600);
        if (out >= 0) {
            outName = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return fail(error, Kind::Folder, errno,
                splice::FolderReason(QFile::decodeName(folderName), errno));
}

bool SpliceWriter::Private::nameNew(SpliceError* error)
{
    if (!outName.isEmpty())
        return true;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(out);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = uniqueName(baseName);
        if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            outName = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return fail(error, Kind::Folder, errno,
                splice::FolderReason(QFile::decodeName(folderName), errno));
}

bool SpliceWriter::Private::keepOwnerAndMode(const struct stat& old, SpliceError* error)
{
    // The owner where the system allows it (root), else the group where the
    // user is in it; a change of owner clears setgid, so the bits come after.
    if (::fchown(out, old.st_uid, old.st_gid) != 0)
        ::fchown(out, uid_t(-1), old.st_gid);
    const mode_t wanted = old.st_mode & 07777;
    struct stat now {
    };
    if (::fchmod(out, wanted) != 0 || ::fstat(out, &now) != 0 || (now.st_mode & 07777) != wanted)
        return fail(error, Kind::ModeNotKept, EPERM,
                    splice::ModeReason(wanted, now.st_mode & 07777));
    return true;
}

bool SpliceWriter::Private::unchanged(const std::vector<SpliceCheck>& checks, SpliceError* error)
{
    // The same file, under its name still, with the same size and times.
    if (!(StampOf(source) == stamp) || !(StampOf(realPath) == stamp))
        return fail(error, Kind::Changed, 0, splice::ChangedReason());
    for (const SpliceCheck& check : checks) {
        QByteArray now(check.bytes.size(), Qt::Uninitialized);
        if (!readAt(fd, now.data(), now.size(), check.offset) || now != check.bytes)
            return fail(error, Kind::Changed, 0, splice::ChangedReason());
    }
    return true;
}

bool SpliceWriter::Private::rewriteInPlace(const std::vector<SplicePiece>& pieces, qint64 first,
                                           qint64 newSize, int target, SpliceError* error)
{
    Q_UNUSED(pieces);
    const qint64 oldSize = stamp.size;
    // What is written over, kept until the new tail is on the disk.
    QByteArray oldTail(oldSize - first, Qt::Uninitialized);
    if (!readAt(fd, oldTail.data(), oldTail.size(), first)) {
        failErrno(error);
        dropNew();
        return false;
    }
    // Room for the longer tail first: a full disk is found before anything
    // is written.
    if (newSize > oldSize &&
        ::fallocate(target, FALLOC_FL_KEEP_SIZE, off_t(first), off_t(newSize - first)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        failErrno(error);
        dropNew();
        return false;
    }
    if (copyRange(out, first, target, first, newSize - first) &&
        ::ftruncate(target, off_t(newSize)) == 0 && ::fdatasync(target) == 0) {
        dropNew();
        ::fsync(folder);
        return true;
    }
    const int number = errno;
    // The old tail goes back; the complete new file stays beside it should
    // that fail too.
    if (writeAt(target, oldTail.constData(), oldTail.size(), first) &&
        ::ftruncate(target, off_t(oldSize)) == 0 && ::fdatasync(target) == 0) {
        fail(error, Kind::System, number);
        dropNew();
        return false;
    }
    const QString copy = QFile::decodeName(folderName + '/' + outName);
    fail(error, Kind::System, number, splice::KeptCopyReason(WriteErrorReason(number), copy));
    if (error)
        error->keptCopy = copy;
    outName.clear(); // kept
    closeKeepingErrno(out);
    out = -1;
    return false;
}

} // namespace platform
