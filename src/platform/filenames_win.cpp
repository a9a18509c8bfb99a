// File names on Windows: the system itself takes ".." out of a path as text,
// and every name is UTF-16, as the program holds it.
#include "platform/filenames.h"

#include <QFileInfo>

namespace platform
{

QString PathAsGiven(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString SameFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toCaseFolded();
}

bool NameReachesFile(const QString&, QString*)
{
    return true;
}

} // namespace platform
