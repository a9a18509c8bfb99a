/*
 * Rewrites a file on Windows from a list of pieces, each either kept bytes of the old file or new
 * bytes, so that the file is never left half written. Open resolves the real path, opens it
 * read-only, takes a one-byte lock and records a stamp, retrying while the file at the path is not
 * the one it opened; Write needs Open to have succeeded first. Write builds the whole new content
 * in a hidden file beside the target, flushes and checks it, runs the before-replace hook, then
 * rechecks the stamp and the check bytes. A file with one name is replaced by moving the new file
 * over it; a file with several hard links is patched in place from the first changed byte, with
 * the old tail kept to write back if patching fails.
 */
#include "platform/splicewrite.h"
#include "platform/splicewrite_p.h"

#include "platform/widestring.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <io.h>

namespace platform
{

using splice::Fail;
using Kind = SpliceError::Kind;

namespace
{

HANDLE handleOf(const QFile& file)
{
    const int fd = file.handle();
    // A negative descriptor means the QFile has no open OS file, so the invalid handle is returned
    // instead of asking the C runtime.
    return fd >= 0 ? reinterpret_cast<HANDLE>(::_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
}

// The number of names the file has, 0 when it cannot be told.
DWORD linksOf(const QFile& file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    // A failed query gives 0, which Write reads as "not linked" and so takes the replace path.
    return ::GetFileInformationByHandle(handleOf(file), &info) ? info.nNumberOfLinks : 0;
}

// Maps the Win32 errors the writes can meet to errno values; any other code becomes EIO.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}

// Copies `length` bytes of `from` at `offset` to `to` at `at`, in blocks.
bool copyRange(QFile& from, qint64 offset, QFile& to, qint64 at, qint64 length)
{
    constexpr qint64 Block = 1024 * 1024;
    // The buffer is never larger than the range: for 300 bytes it holds 300, for 5 MiB it holds 1
    // MiB and the loop runs five times. A zero length skips the loop and only flushes.
    QByteArray buffer(qsizetype(std::min(length, Block)), Qt::Uninitialized);
    if (!from.seek(offset) || !to.seek(at))
        return false;
    while (length > 0) {
        const qint64 read = from.read(buffer.data(), std::min(length, Block));
        // A read of 0 means the source ended before `length` bytes, which fails the copy rather
        // than looping forever.
        if (read <= 0 || to.write(buffer.constData(), read) != read)
            return false;
        length -= read;
    }
    return to.flush();
}

bool flushToDisk(QFile& file)
{
    // flush() only empties Qt's buffer; _commit then has the system write the file to disk.
    return file.flush() && ::_commit(file.handle()) == 0;
}

// A lock on one byte far past any end, which only the program's own
// rewrites take: it orders them without keeping anyone from reading.
constexpr DWORD LockOffsetHigh = 0x7FFFFFFF;

} // namespace

// `path` is the name as given and is used in errors; `realPath` is the canonical name that is
// written; `out` is the new file while it exists.
struct SpliceWriter::Private {
    QString path;
    QString realPath;
    QFile source;
    FileStamp stamp;
    std::function<void()> beforeReplace;
    SpliceWriter::WrittenCheck checkWritten;
    std::unique_ptr<QFile> out;

    bool fail(SpliceError* error, Kind kind, int number, const QString& reason = {}) const
    {
        return Fail(error, kind, path, number, reason);
    }
    void dropNew()
    {
        // Closing before removing lets the system delete the file.
        if (out) {
            out->close();
            out->remove();
            out.reset();
        }
    }
    bool createNew(SpliceError* error);
};

SpliceWriter::SpliceWriter(const QString& path) : d(std::make_unique<Private>())
{
    d->path = path;
}

SpliceWriter::~SpliceWriter()
{
    // Removes a new file that Write left behind.
    d->dropNew();
    d->source.close(); // lets go of the lock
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QFileInfo info(d->path);
        d->realPath = info.canonicalFilePath();
        if (d->realPath.isEmpty())
            return d->fail(error, Kind::System, ENOENT);
        if (!QFileInfo(d->realPath).isFile())
            return d->fail(error, Kind::NotRegular, EINVAL);
        d->source.setFileName(d->realPath);
        if (!d->source.open(QIODevice::ReadOnly))
            return d->fail(error, Kind::System, EACCES, d->source.errorString() + u'.');
        OVERLAPPED at{};
        at.OffsetHigh = LockOffsetHigh;
        ::LockFileEx(handleOf(d->source), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at);
        d->stamp = StampOf(d->source);
        // The stamp from the open handle must match the stamp at the path. If the file was
        // replaced between resolving and opening, they differ, so it is closed and tried again.
        if (d->stamp.valid && StampOf(d->realPath) == d->stamp)
            return true;
        d->source.close();
    }
    return d->fail(error, Kind::Changed, 0, splice::ChangedReason());
}

bool SpliceWriter::Private::createNew(SpliceError* error)
{
    const QFileInfo info(realPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        out =
            std::make_unique<QFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                    QStringLiteral(".tintnote-") +
                                    QString::number(QRandomGenerator::global()->generate64(), 36));
        // NewOnly fails if the random name is taken, and then another name is tried. Failing while
        // no such file exists is a real error, which ends the loop.
        if (out->open(QIODevice::ReadWrite | QIODevice::NewOnly))
            return true;
        if (!out->exists())
            break;
    }
    // Read before out.reset(), so that nothing in between changes the last error.
    const int number = errnoOf(::GetLastError());
    out.reset();
    return fail(error, Kind::Folder, number, splice::FolderReason(info.absolutePath(), number));
}

bool SpliceWriter::Write(const std::vector<SplicePiece>& pieces,
                         const std::vector<SpliceCheck>& checks, SpliceError* error)
{
    if (!d->source.isOpen())
        return d->fail(error, Kind::System, EBADF);
    qint64 newSize = 0;
    if (!splice::CheckPieces(pieces, d->stamp.size, &newSize, d->path, error))
        return false;
    if (!QFileInfo(d->realPath).isWritable())
        return d->fail(error, Kind::ReadOnly, EACCES, splice::ReadOnlyReason());
    const bool linked = linksOf(d->source) > 1;
    const qint64 first = splice::FirstChange(pieces);
    QFile target(d->realPath);
    if (linked) {
        // For an old size of 1000, a new size of 1200 and a first change at 300, the tail is 900
        // bytes to rewrite in place.
        const qint64 tail = std::max(d->stamp.size, newSize) - first;
        if (tail > MaxInPlaceTail)
            return d->fail(error, Kind::TooLarge, EFBIG, splice::TooLargeReason(tail));
        if (!target.open(QIODevice::ReadWrite))
            return d->fail(error, Kind::System, errnoOf(::GetLastError()));
    }
    if (!d->createNew(error))
        return false;
    qint64 at = 0;
    for (const SplicePiece& piece : pieces) {
        const bool written = piece.IsKept()
                                 ? copyRange(d->source, piece.offset, *d->out, at, piece.length)
                                 : d->out->seek(at) && d->out->write(piece.bytes.constData(),
                                                                     piece.length) == piece.length;
        if (!written) {
            d->fail(error, Kind::System, errnoOf(::GetLastError()));
            d->dropNew();
            return false;
        }
        at += piece.length;
    }
    if (!flushToDisk(*d->out)) {
        // errno holds what _commit set; a failed Qt flush leaves it unset, hence the EIO fallback.
        d->fail(error, Kind::System, errno != 0 ? errno : EIO);
        d->dropNew();
        return false;
    }
    if (!splice::CheckWritten(d->checkWritten, *d->out, d->path, error)) {
        d->dropNew();
        return false;
    }
    // Only the replace path needs the mode copied, because patching in place keeps the target's
    // own.
    if (!linked && !d->out->setPermissions(d->source.permissions())) {
        d->fail(error, Kind::ModeNotKept, EPERM,
                splice::ModeReason(uint(d->source.permissions()), uint(d->out->permissions())));
        d->dropNew();
        return false;
    }
    if (d->beforeReplace)
        d->beforeReplace();
    // Checked after the hook, so anything the hook or another writer changed since Open is caught.
    bool same = StampOf(d->source) == d->stamp && StampOf(d->realPath) == d->stamp;
    for (const SpliceCheck& check : checks) {
        same = same && d->source.seek(check.offset) &&
               d->source.read(check.bytes.size()) == check.bytes;
    }
    if (!same) {
        d->fail(error, Kind::Changed, 0, splice::ChangedReason());
        d->dropNew();
        return false;
    }
    if (linked) {
        const qint64 oldSize = d->stamp.size;
        QByteArray oldTail;
        if (d->source.seek(first))
            oldTail = d->source.read(oldSize - first);
        if (oldTail.size() == oldSize - first &&
            copyRange(*d->out, first, target, first, newSize - first) && target.resize(newSize) &&
            flushToDisk(target)) {
            d->dropNew();
            return true;
        }
        const int number = errnoOf(::GetLastError());
        // The new tail failed: the old tail is written back and the old size restored, so the file
        // is as before.
        if (oldTail.size() == oldSize - first && target.seek(first) &&
            target.write(oldTail) == oldTail.size() && target.resize(oldSize) &&
            flushToDisk(target)) {
            d->fail(error, Kind::System, number);
            d->dropNew();
            return false;
        }
        // Neither the new content nor the restore reached the target, so the new file is kept and
        // its name returned.
        d->fail(error, Kind::System, number,
                splice::KeptCopyReason(WriteErrorReason(number), d->out->fileName()));
        if (error)
            error->keptCopy = d->out->fileName();
        d->out->close();
        d->out.reset(); // kept
        return false;
    }
    const QString written = d->out->fileName();
    d->out->close();
    // The system replaces no file that is open: the lock goes with it.
    d->source.close();
    if (!::MoveFileExW(Wide(QDir::toNativeSeparators(written)),
                       Wide(QDir::toNativeSeparators(d->realPath)),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        d->fail(error, Kind::System, errnoOf(::GetLastError()));
        // The move failed, so the new file is removed and the target is left untouched.
        QFile::remove(written);
        d->out.reset();
        return false;
    }
    d->out.reset();
    return true;
}

} // namespace platform
