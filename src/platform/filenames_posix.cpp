// File names on POSIX systems: the system resolves each component in turn,
// following a link before a "..".
#include "platform/filenames.h"

#include <QDir>
#include <QFile>

#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::FileNames".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::FileNames)
};

// The system's resolved path of an existing file or folder; empty when there
// is none.
QString realPath(const QString& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(QFile::encodeName(path).constData(), nullptr), &std::free);
    return resolved ? QFile::decodeName(resolved.get()) : QString();
}

// Whether the folder `folder` holds an entry other than `name`'s own bytes
// that reads as `name`: a name the system's encoding cannot carry.
bool folderHasLookalike(const QString& folder, const QString& name)
{
    const QByteArray exact = QFile::encodeName(name);
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder));
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes != exact && QFile::decodeName(bytes) == name) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

QString PathAsGiven(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return path;
    QString current = QDir::currentPath();
    if (!current.endsWith(u'/'))
        current += u'/';
    return current + path;
}

QString SameFileKey(const QString& path)
{
    const QString absolute = PathAsGiven(path);
    if (const QString resolved = realPath(absolute); !resolved.isEmpty())
        return resolved;
    // No such file yet: its folder as the system finds it, and its name.
    const qsizetype slash = absolute.lastIndexOf(u'/');
    const QString folder = absolute.left(std::max<qsizetype>(slash, 1));
    const QString name = absolute.mid(slash + 1);
    if (const QString resolved = realPath(folder); !resolved.isEmpty())
        return resolved.endsWith(u'/') ? resolved + name : resolved + u'/' + name;
    return absolute;
}

bool NameReachesFile(const QString& path, QString* reason)
{
    constexpr char16_t Replacement = 0xFFFD;
    if (!path.contains(QChar(Replacement)))
        return true;
    const QString absolute = PathAsGiven(path);
    const QStringList parts = absolute.split(u'/');
    QString folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.contains(QChar(Replacement)) && folderHasLookalike(folder, part)) {
            if (reason)
                *reason = Text::tr("Имя \"%1\" записано не в кодировке UTF-8, и программа "
                                   "не может передать его системе без искажения. "
                                   "Переименуйте файл или папку.")
                              .arg(ShownName(part));
            return false;
        }
        if (i > 0 || !part.isEmpty())
            folder += part;
        folder += u'/';
    }
    return true;
}

} // namespace platform
