// Processes on POSIX systems.
#include "platform/processes.h"

#include <cerrno>
#include <signal.h>
#include <sys/types.h>

namespace platform
{

bool ProcessIsRunning(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // Signal 0 only checks: EPERM means it exists under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace platform
