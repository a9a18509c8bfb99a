/*
 * The POSIX side of the safe writes. Write and Sync are the bare write and fsync calls, whose -1
 * and errno WriteAll and SyncFile interpret. NonRegularKind classifies the path through stat.
 * SyncFolder fsyncs the directory so that a rename survives a crash.
 */
#include "platform/safewrite.h"
#include "platform/safewrite_p.h"

#include <QFile>

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::SafeWrite".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::SafeWrite)
};

} // namespace

qint64 WriteSteps::Write(int fd, const char* data, qint64 size) const
{
    // Callers pass only a positive remainder, so the cast to size_t keeps its value.
    return ::write(fd, data, static_cast<size_t>(size));
}

int WriteSteps::Sync(int fd) const
{
    return ::fsync(fd);
}

namespace safewrite
{

QString NonRegularKind(const QString& path, bool* loop)
{
    struct stat st {
    };
    // stat follows links, so a link to a folder reports a folder. Any failure gives an empty kind,
    // and `loop` is set only for ELOOP: ENOENT for a new file gives empty with `loop` false.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        *loop = errno == ELOOP;
        return QString();
    }
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return Text::tr("папка");
    if (S_ISFIFO(st.st_mode))
        return Text::tr("именованный канал");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Text::tr("устройство");
    if (S_ISSOCK(st.st_mode))
        return Text::tr("сокет");
    return Text::tr("не обычный файл");
}

void SyncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail for anything but a folder, and O_CLOEXEC keeps the
    // descriptor from child processes. A failed open is silently skipped.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace safewrite

} // namespace platform
