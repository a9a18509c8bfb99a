#pragma once

#include <QtGlobal>

class QProcess;

namespace platform
{

// Makes the program that `process` starts run apart from this program's
// console: Ctrl+C in the console does not stop it halfway through its work,
// and (where the console is a terminal) it cannot prompt the user through it.
// Call before starting the process.
void RunApartFromConsole(QProcess& process);

// Whether a process with this id is running on this machine now. A process of
// another user counts as running; a reused id may make a finished process
// look running, never the other way round.
bool ProcessIsRunning(qint64 pid);

} // namespace platform
