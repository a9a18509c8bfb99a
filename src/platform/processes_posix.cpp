// Processes on POSIX systems.
#include "platform/processes.h"

#include <QProcess>

#include <cerrno>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform
{

// A session of its own: no controlling terminal, so a prompt cannot reach the
// user's console through /dev/tty either, and the terminal's Ctrl+C, sent to
// the console's process group, does not reach it.
void RunApartFromConsole(QProcess& process)
{
    process.setChildProcessModifier([] { ::setsid(); });
}

bool ProcessIsRunning(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // Signal 0 only checks: EPERM means it exists under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace platform
