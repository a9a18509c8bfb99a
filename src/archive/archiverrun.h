#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace archive
{

// What the RAR console archiver's exit code means, as its documentation lists
// them (1 warning, 2 fatal error, ... 255 stopped by the user); a code it
// does not list is called unknown.
QString ExitCodeMeaning(int exitCode);

// How one run of the archiver ended.
struct ArchiverOutcome {
    enum class Kind {
        Success,       // exit code 0
        ExitCode,      // ended with another exit code
        Crashed,       // killed by a signal or an exception
        FailedToStart, // the program could not be started at all
        Refused,       // no archiver ran: `error` is the whole message (no archive, a
                       // ZIP archive that could not be written, no archiver for RAR)
    };
    Kind kind = Kind::FailedToStart;
    int exitCode = 0;
    // Why it could not start or what took it down, as the platform words it.
    QString error;
    // The last non-empty lines the archiver wrote (standard output and
    // error together), oldest first; progress counters overwritten with
    // backspaces or a lone CR are taken as the console shows them.
    QStringList lastLines;

    bool Succeeded() const { return kind == Kind::Success; }
    // One sentence on what went wrong ("Архиватор завершился с кодом 2:
    // критическая ошибка."); empty on success.
    QString Description() const;
};

// The number of output lines an outcome keeps.
inline constexpr int OutcomeLineCount = 6;

// Runs the console archiver once as a child process: the program and its
// arguments go to the system as they are (no shell), standard input is the
// null device (so a question such as a password prompt meets the end of its
// input and the archiver gives up instead of waiting), and on POSIX systems
// the child gets a session of its own, without a terminal to ask on either.
// Standard output and error are collected together.
//
// Usable without a window and several at a time: each run reports once
// through finished() (always after start() has returned), or can be waited
// for with WaitForFinished(). Destroying a run whose archiver is still busy
// waits for it to end: the archiver is never killed halfway through.
class ArchiverRun final : public QObject
{
    Q_OBJECT
public:
    ArchiverRun(const QString& program, const QStringList& arguments, QObject* parent = nullptr);
    ~ArchiverRun() override;

    const QString& Program() const { return m_program; }
    const QStringList& Arguments() const { return m_arguments; }
    // The folder the archiver runs in; by default the current one.
    void SetWorkingDirectory(const QString& folder) { m_workingDirectory = folder; }

    // Starts the archiver. Called once.
    void Start();
    // Blocks until the run has ended (or could not start); true when it has.
    // A negative `msecs` waits as long as it takes.
    bool WaitForFinished(int msecs = -1);
    bool IsFinished() const { return m_finished; }
    // Stops waiting for a busy archiver: it is left to finish on its own (it
    // runs apart from this program's console), never killed, and this run
    // reports nothing any more. Destroying the run then waits for nothing.
    void Abandon();
    // Valid once IsFinished().
    const ArchiverOutcome& Outcome() const { return m_outcome; }

    // Runs `program` with `arguments` and waits for the outcome.
    static ArchiverOutcome Run(const QString& program, const QStringList& arguments);

signals:
    void finished(const archive::ArchiverOutcome& outcome);

private:
    void collectOutput();
    void conclude(ArchiverOutcome outcome);

    QString m_program;
    QStringList m_arguments;
    QString m_workingDirectory;
    QProcess* m_process = nullptr;
    QByteArray m_output; // the tail of what the archiver wrote
    ArchiverOutcome m_outcome;
    bool m_started = false;
    bool m_finished = false;
    bool m_inStart = false;
};

// The archiver's output turned into the lines a console would show: a
// backspace takes back the character before it, a CR without an LF starts
// the line over, other control characters are left out, and empty lines are
// skipped. Only the last `count` lines are kept.
QStringList ConsoleLines(const QString& output, int count);

// The archiver's arguments that attach a comment: its comment command C, the
// switch -z with the comment file, and the archive.
QStringList ArchiverArguments(const QString& commentFile, const QString& archive);

} // namespace archive

Q_DECLARE_METATYPE(archive::ArchiverOutcome)
