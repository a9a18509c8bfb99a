/*
 * Builds a FileStamp on POSIX from stat data, either through fstat on an open descriptor or
 * through stat on a path. Device and inode identify the file, and the modification and
 * status-change times are kept in nanoseconds.
 */
#include "platform/filestamp.h"

#include <QFile>
#include <QFileDevice>

#include <sys/stat.h>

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
    // Seconds and nanoseconds combine: 2 s and 5 ns give 2000000005.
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
    // stat follows links, so the stamp is the target's.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

} // namespace platform
