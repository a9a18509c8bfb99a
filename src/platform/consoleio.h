#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace platform
{

// The console side of the program: its arguments, its standard streams and
// the archivers it starts from the command line.

// The program's arguments as the system passed them, the program first.
// (On Windows from the wide command line, so any file name comes through.)
QStringList ProcessArguments(int argc, char* argv[]);

// The first argument (after the program) whose bytes the program cannot
// carry unchanged to the system (a file name not in the system's encoding,
// which would reach another file), shown with its bytes escaped; empty when
// every argument comes through. Always empty on Windows, whose arguments are
// UTF-16.
QString UnrepresentableArgument(int argc, char* argv[]);

// Sets the console modes up: a reader of standard output that goes away (as
// `head` does) makes writes fail instead of ending the program in the middle
// of a batch.
void PrepareConsole();

enum class StdStream { Out, Err };

// Whether the stream is a terminal (a console on Windows).
bool IsTerminal(StdStream stream);

// Writes `bytes` to the stream unchanged (no line-end conversion) and flushes
// it. False when not all of them could be written.
bool WriteBytes(StdStream stream, QByteArrayView bytes);

// Writes a message: on a console as text the console shows, elsewhere as
// UTF-8 (the local 8-bit encoding of the systems this runs on).
bool WriteText(StdStream stream, const QString& text);

} // namespace platform
