#include "platform/filestamp.h"

#include <QFile>
#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

FileStamp stampOf(const struct stat& st)
{
    FileStamp stamp;
    stamp.valid = true;
    stamp.device = quint64(st.st_dev);
    stamp.node = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

} // namespace

FileStamp StampOf(QFileDevice& file)
{
    struct stat st {
    };
    const int fd = file.handle();
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return stampOf(st);
}

FileStamp StampOf(const QString& path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

bool CopyRange(QFileDevice& from, qint64 offset, qint64 length, QFileDevice& to, int* number)
{
    const int in = from.handle();
    const int out = to.handle();
    if (in < 0 || out < 0 || !to.flush())
        return CopyRangeInBlocks(from, offset, length, to, number);
    const qint64 start = to.pos();
    off_t inAt = off_t(offset);
    off_t outAt = off_t(start);
    qint64 left = length;
    // In pieces, each handed to the disk while the next is copied: the copy
    // is flushed to the disk before it replaces anything, and that flush
    // then finds little left to write.
    constexpr qint64 Piece = qint64(64) << 20;
    off_t flushedTo = outAt;
    while (left > 0) {
        if (outAt - flushedTo >= Piece) {
#ifdef SYNC_FILE_RANGE_WRITE
            ::sync_file_range(out, flushedTo, outAt - flushedTo, SYNC_FILE_RANGE_WRITE);
#endif
            flushedTo = outAt;
        }
        const ssize_t copied =
            ::copy_file_range(in, &inAt, out, &outAt, size_t(std::min(left, Piece)), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && left == length &&
            (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
            // No copy by the system here: in blocks.
            return CopyRangeInBlocks(from, offset, length, to, number);
        }
        if (copied <= 0) {
            *number = copied < 0 ? errno : EIO; // 0: the file ended early
            return false;
        }
        left -= copied;
    }
    // The device's own position follows what the system wrote.
    if (!to.seek(start + length)) {
        *number = EIO;
        return false;
    }
    return true;
}

} // namespace platform
