#pragma once
// What the safe writes need of each platform.

#include <QString>

namespace platform::safewrite
{

// What `path` names, after following links, when that is not a regular file:
// "папка", "устройство", ...; empty when the path may be written (a regular
// file, nothing yet, or a failure the write itself will report). `loop` is
// set when the links loop.
QString NonRegularKind(const QString& path, bool* loop);

// Makes a rename in `folder` durable where the platform needs it; best
// effort, the file itself is safe already.
void SyncFolder(const QString& folder);

} // namespace platform::safewrite
