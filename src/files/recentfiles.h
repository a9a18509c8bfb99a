#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace settings
{
class Store;
}

namespace files
{

// The comment files used last (opened, saved, dropped on the window), the
// latest first, kept in the settings (settings::RecentFileValue) for the
// File menu's "Recent" list.
inline constexpr int MaxRecentFiles = 6;

// The files as stored, the latest first: only full paths, and only those
// `exists` finds (a file deleted or moved since is left out, not forgotten:
// it comes back when its disk does).
QStringList RecentFiles(settings::Store& settings,
                        const std::function<bool(const QString&)>& exists);

// `path` becomes the latest; an earlier entry of the same file goes, and the
// oldest beyond MaxRecentFiles are forgotten.
void AddRecentFile(settings::Store& settings, const QString& path);

} // namespace files
