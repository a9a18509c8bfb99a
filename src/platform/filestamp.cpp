/*
 * Copies a byte range from one open file into another through a buffer of at most 1 MiB. On
 * failure it reports the cause as an errno value in *number, which must not be null.
 */
#include "platform/filestamp.h"

#include <QByteArray>
#include <QFileDevice>

#include <algorithm>
#include <cerrno>

namespace platform
{

bool CopyRangeInBlocks(QFileDevice& from, qint64 offset, qint64 length, QFileDevice& to,
                       int* number)
{
    constexpr qint64 Block = 1024 * 1024;
    QByteArray buffer(qsizetype(std::min(length, Block)), Qt::Uninitialized);
    // When errno gives no reason, EIO is used, so a failure never reports zero.
    if (!from.seek(offset)) {
        *number = errno != 0 ? errno : EIO;
        return false;
    }
    while (length > 0) {
        // errno is cleared before each call, so a value left from an earlier call is not reported.
        errno = 0;
        const qint64 read = from.read(buffer.data(), std::min(length, Block));
        // A read of zero bytes, meaning the end of the file came before `length` bytes, counts as
        // a failure with EIO.
        if (read <= 0) {
            *number = read < 0 && errno != 0 ? errno : EIO;
            return false;
        }
        errno = 0;
        if (to.write(buffer.constData(), read) != read) {
            *number = errno != 0 ? errno : EIO;
            return false;
        }
        length -= read;
    }
    return true;
}

} // namespace platform
