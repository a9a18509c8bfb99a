/*
 * Handles console arguments and output on Windows. Arguments are read again from the process's
 * UTF-16 command line instead of from argv. IsTerminal picks how text is written by whether the
 * handle has a console mode: a console gets UTF-16 through WriteConsoleW, and a redirected stream
 * gets UTF-8 bytes through WriteFile.
 */
#include "platform/consoleio.h"

#include <string>
#include <windows.h>

#include <shellapi.h>

namespace platform
{

// argc and argv are ignored; when CommandLineToArgvW fails the list comes back empty.
QStringList ProcessArguments(int, char*[])
{
    QStringList arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(words[i]);
    // The array from CommandLineToArgvW is freed only after every word has been copied into a
    // QString.
    LocalFree(words);
    return arguments;
}

QString UnrepresentableArgument(int, char*[])
{
    // Always empty, since every argument is already read as UTF-16 and none is lost to a code
    // page.
    return QString();
}

void PrepareConsole()
{
    // Writes to a closed pipe fail with an error here; nothing to set up.
}

namespace
{

HANDLE handle(StdStream stream)
{
    return GetStdHandle(stream == StdStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

} // namespace

bool IsTerminal(StdStream stream)
{
    DWORD mode = 0;
    return GetConsoleMode(handle(stream), &mode) != 0;
}

bool WriteBytes(StdStream stream, QByteArrayView bytes)
{
    const HANDLE out = handle(stream);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return false;
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each WriteFile call gets at most 1 MiB, so the count fits a DWORD; a call that writes
        // zero bytes ends the loop with failure instead of spinning.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(out, at, chunk, &written, nullptr) || written == 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

bool WriteText(StdStream stream, const QString& text)
{
    if (IsTerminal(stream)) {
        // The console takes UTF-16 whatever its code page is.
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        return WriteConsoleW(handle(stream), wide.data(), DWORD(wide.size()), &written, nullptr) !=
               0;
    }
    return WriteBytes(stream, text.toUtf8());
}

} // namespace platform
