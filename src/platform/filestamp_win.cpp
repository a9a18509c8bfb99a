/*
 * Builds a FileStamp on Windows from GetFileInformationByHandle. The volume serial number is the
 * device, the 64-bit file index is the node, and `changed` stays 0. An open file is reached
 * through its C runtime descriptor, and a path by opening its link-resolved file with no access
 * rights.
 */
#include "platform/filestamp.h"

#include "platform/widestring.h"

#include <QFileDevice>
#include <QFileInfo>

#include <windows.h>

#include <io.h>

namespace platform
{

namespace
{

qint64 ticks(const FILETIME& time)
{
    // FILETIME counts 100-nanosecond intervals, so the 64-bit count times 100 gives nanoseconds.
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 100;
}

FileStamp stampOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return {};
    FileStamp stamp;
    stamp.valid = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.node = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    stamp.modified = ticks(info.ftLastWriteTime);
    return stamp;
}

} // namespace

FileStamp StampOf(QFileDevice& file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
    return stampOf(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

FileStamp StampOf(const QString& path)
{
    // canonicalFilePath is empty for a missing file, which gives an invalid stamp without a system
    // call.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return {};
    // Access 0 with all three share modes asks for no read or write rights and does not block
    // other opens while the information is read.
    const HANDLE handle =
        ::CreateFileW(Wide(target), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const FileStamp stamp = stampOf(handle);
    ::CloseHandle(handle);
    return stamp;
}

} // namespace platform
