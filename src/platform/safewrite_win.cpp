#include "platform/safewrite.h"
#include "platform/safewrite_p.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <climits>
#include <io.h>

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
    return ::_write(fd, data, static_cast<unsigned>(qMin<qint64>(size, INT_MAX)));
}

int WriteSteps::Sync(int fd) const
{
    return ::_commit(fd);
}

namespace safewrite
{

QString NonRegularKind(const QString& path, bool* loop)
{
    *loop = false;
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? Text::tr("папка") : Text::tr("не обычный файл");
}

// Windows offers programs no flush for a folder; NTFS journals the rename.
void SyncFolder(const QString&) {}

} // namespace safewrite

} // namespace platform
