#include "files/recentfiles.h"

#include "platform/filenames.h"
#include "platform/settings.h"

#include <QDir>

namespace files
{

namespace
{

// Every entry stored, the latest first, with the values that read as missing
// (never written, emptied, too long to read back) left out.
QStringList storedFiles(settings::Store& settings)
{
    QStringList files;
    for (int number = 1; number <= MaxRecentFiles; ++number) {
        const QString path = settings.ReadString(settings::UserScope, settings::SettingsKey(),
                                                 settings::RecentFileValue(number));
        if (!path.isEmpty() && path != settings::StringFailure() && QDir::isAbsolutePath(path) &&
            !files.contains(path))
            files << path;
    }
    return files;
}

} // namespace

QStringList RecentFiles(settings::Store& settings,
                        const std::function<bool(const QString&)>& exists)
{
    QStringList files = storedFiles(settings);
    files.removeIf([&](const QString& path) { return !exists(path); });
    return files;
}

void AddRecentFile(settings::Store& settings, const QString& path)
{
    // A name given relative to the current folder stays that file later.
    const QString full = platform::PathAsGiven(path);
    QStringList files = storedFiles(settings);
    files.removeAll(full);
    files.prepend(full);
    for (int number = 1; number <= MaxRecentFiles; ++number)
        settings.WriteString(settings::UserScope, settings::SettingsKey(),
                             settings::RecentFileValue(number),
                             number <= files.size() ? files.at(number - 1) : QString());
}

} // namespace files
