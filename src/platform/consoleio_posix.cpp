/*
 * Implements the console interface for POSIX. Arguments are decoded with Qt's local file-name
 * encoding and checked for bytes that would not round-trip, and output is written raw to file
 * descriptors 1 and 2.
 */
#include "platform/consoleio.h"

#include "platform/filenames.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace platform
{

QStringList ProcessArguments(int argc, char* argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

QString UnrepresentableArgument(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // Bytes that do not survive decoding and re-encoding unchanged would name another file.
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            return ShownBytes(bytes);
    }
    return QString();
}

// With SIGPIPE ignored, a write to a closed pipe fails with EPIPE, which WriteBytes reports as
// false.
void PrepareConsole()
{
    ::signal(SIGPIPE, SIG_IGN);
}

namespace
{

int descriptor(StdStream stream)
{
    return stream == StdStream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

} // namespace

bool IsTerminal(StdStream stream)
{
    return ::isatty(descriptor(stream)) == 1;
}

bool WriteBytes(StdStream stream, QByteArrayView bytes)
{
    const int fd = descriptor(stream);
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    // write may accept only part of the data, so loop until everything is written, retrying when
    // interrupted by a signal (EINTR).
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

bool WriteText(StdStream stream, const QString& text)
{
    return WriteBytes(stream, text.toLocal8Bit());
}

} // namespace platform
