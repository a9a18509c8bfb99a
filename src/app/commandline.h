#pragma once

#include <QString>
#include <QStringList>

namespace app
{

// What the program was asked to do on its command line.
enum class RunMode {
    Window,  // tintnote [FILE]
    Encode,  // tintnote --encode FILE [-o OUT] [--charset utf-8|866|437]
    Attach,  // tintnote --attach FILE ARCHIVE... [--jobs N] [--force] [--plain] [--writer W]
    Show,    // tintnote --show ARCHIVE [--plain]
    Extract, // tintnote --extract ARCHIVE -o FILE.mcw
    Help,    // --help
    Version, // --version
    Usage,   // wrong usage: `error` says what is wrong (`language` may be empty)
};

// Exit statuses of the console modes.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1,      // the work failed (or some archive of a batch did)
    ExitUsage = 2,        // wrong usage
    ExitInterrupted = 130 // stopped by Ctrl+C (128 + SIGINT)
};

struct CommandLine {
    RunMode mode = RunMode::Window;
    QString commentFile;  // the comment file: opened by the window, encoded, attached
    QStringList archives; // the archives of --attach
    QString archive;      // the archive of --show and --extract
    QString output;       // -o; empty: standard output (--encode)
    int codePage = 0;     // --charset as a code page; 0: the platform's target
    int jobs = 1;         // --jobs: archivers at once
    bool force = false;   // --force: attach in spite of failed checks
    // --writer: who writes RAR 5 comments; empty: the archiver where it is
    // installed, else the program. "program" or "archiver".
    QString writer;
    bool plain = false; // --plain: the text without escape sequences (ZIP comments of --attach)
    QString language;   // --lang: "ru" or "en" as given; empty: not given
    QString error;      // RunMode::Usage: what is wrong, in one line
};

// The most archivers --jobs lets run at once.
inline constexpr int MaxJobs = 64;

// Parses the program's arguments (the first one is the program itself).
// Never exits and prints nothing: the caller acts on the result. Its messages
// are in the language of the translations installed when it is called.
CommandLine ParseCommandLine(const QStringList& arguments);

// Whether `mode` needs neither a window nor a display.
inline bool IsConsoleMode(RunMode mode)
{
    return mode == RunMode::Encode || mode == RunMode::Attach || mode == RunMode::Show ||
           mode == RunMode::Extract;
}

// The text of --help, ending with a line break.
QString HelpText();
// The text of --version, ending with a line break.
QString VersionText();
// The two lines printed on wrong usage: the program's name with `error`, and
// where to find help.
QString UsageErrorText(const QString& error);

} // namespace app
