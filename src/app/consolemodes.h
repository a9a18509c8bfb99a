#pragma once

#include "app/commandline.h"

#include <QByteArrayView>
#include <QString>

namespace app
{

// Where the console modes write: the program's standard output (bytes as
// they are, or text) and its messages on standard error.
class Console
{
public:
    virtual ~Console() = default;
    virtual bool Out(QByteArrayView bytes) = 0;
    virtual bool OutText(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;
    // Whether standard output is a terminal: the batch then keeps a progress
    // line that is replaced, not scrolled.
    virtual bool OutIsTerminal() const = 0;
};

// The program's own standard streams.
class StandardConsole final : public Console
{
public:
    bool Out(QByteArrayView bytes) override;
    bool OutText(const QString& text) override;
    void Error(const QString& text) override;
    bool OutIsTerminal() const override;
};

// Whether `mode` works with Qt Gui classes (the comment document) and so
// needs a QGuiApplication, on the offscreen platform.
bool ConsoleModeNeedsGui(RunMode mode);

// Runs a console mode (--encode, --attach, --show, --extract) inside the
// application object the caller made. Gives the exit status.
int RunConsoleMode(const CommandLine& commandLine, Console& console);

// The single modes.
int RunEncode(const CommandLine& commandLine, Console& console);
int RunAttach(const CommandLine& commandLine, Console& console);
int RunShow(const CommandLine& commandLine, Console& console);
int RunExtract(const CommandLine& commandLine, Console& console);

} // namespace app
