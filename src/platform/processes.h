#pragma once

#include <QtGlobal>

namespace platform
{

// Whether a process with this id is running on this machine now. A process of
// another user counts as running; a reused id may make a finished process
// look running, never the other way round.
bool ProcessIsRunning(qint64 pid);

} // namespace platform
