/*
 * Runs the console archiver as a child process and turns its end into one ArchiverOutcome. Start()
 * must be called once: it creates the QProcess, merges its output channels and routes both
 * errorOccurred and finished into conclude(). conclude() keeps only the first outcome and attaches
 * the last console lines decoded from the collected output tail. ExitCodeMeaning(), Description()
 * and ConsoleLines() build the message shown for that outcome, and Run() is the blocking form of
 * the same sequence.
 */
#include "archive/archiverrun.h"

#include "platform/codepage.h"
#include "platform/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QProcess>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::ArchiverRun".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::ArchiverRun)
};

// How much of the archiver's output is kept: enough for its last lines.
constexpr qsizetype OutputTail = 64 * 1024;

} // namespace

// Codes 0 to 11 and 255 have their own text; any other code, negative ones included, gets the
// generic unknown-code text.
QString ExitCodeMeaning(int exitCode)
{
    switch (exitCode) {
    case 0:
        return Text::tr("успешное завершение");
    case 1:
        return Text::tr("предупреждение (некритические ошибки)");
    case 2:
        return Text::tr("критическая ошибка");
    case 3:
        return Text::tr("ошибка контрольной суммы, данные повреждены");
    case 4:
        return Text::tr("архив заблокирован");
    case 5:
        return Text::tr("ошибка записи");
    case 6:
        return Text::tr("ошибка открытия файла");
    case 7:
        return Text::tr("неверная командная строка");
    case 8:
        return Text::tr("недостаточно памяти");
    case 9:
        return Text::tr("ошибка создания файла");
    case 10:
        return Text::tr("нет подходящих файлов");
    case 11:
        return Text::tr("неверный пароль");
    case 255:
        return Text::tr("прервано пользователем");
    default:
        return Text::tr("неизвестный код завершения");
    }
}

// Success has no text. Refused passes `error` through unchanged, so whoever sets that kind must
// supply the whole message.
QString ArchiverOutcome::Description() const
{
    switch (kind) {
    case Kind::Success:
        return {};
    case Kind::ExitCode:
        return Text::tr("Архиватор завершился с кодом %1: %2.")
            .arg(exitCode)
            .arg(ExitCodeMeaning(exitCode));
    case Kind::Crashed:
        return error.isEmpty() ? Text::tr("Архиватор аварийно завершился.")
                               : Text::tr("Архиватор аварийно завершился: %1.").arg(error);
    case Kind::FailedToStart:
        return error.isEmpty() ? Text::tr("Не удалось запустить архиватор.")
                               : Text::tr("Не удалось запустить архиватор: %1.").arg(error);
    case Kind::Refused:
        return error;
    }
    return {};
}

// The comment file is glued to "-z" with no space between them, because the archiver reads the
// switch's value from the same argument. On Windows, for example, "C:/t/c.txt" becomes
// "-zC:\t\c.txt".
QStringList ArchiverArguments(const QString& commentFile, const QString& archive)
{
    return {QStringLiteral("C"), QStringLiteral("-z") + QDir::toNativeSeparators(commentFile),
            QDir::toNativeSeparators(archive)};
}

// Replays what the console would show and keeps the last `count` non-empty lines, trimmed. For
// example, "50%\r100%\nDone" gives "100%" and "Done", and with a count of 1 only "Done" is kept.
QStringList ConsoleLines(const QString& output, int count)
{
    QStringList lines;
    QString line;
    auto endLine = [&] {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
            if (lines.size() > count)
                lines.removeFirst();
        }
        line.clear();
    };
    for (qsizetype i = 0; i < output.size(); ++i) {
        const QChar c = output.at(i);
        if (c == u'\n') {
            endLine();
        } else if (c == u'\r') {
            // In a CRLF pair the CR is skipped so that the LF ends the line instead of wiping it.
            if (i + 1 < output.size() && output.at(i + 1) == u'\n')
                continue; // the LF ends the line
            line.clear(); // the console starts this line over
        } else if (c == u'\b') {
            // Removes the last character shown; on an empty line this does nothing.
            line.chop(1);
        } else if (c == u'\t') {
            line.append(u' ');
        } else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) {
            line.append(c);
        }
    }
    // Output that does not end with a newline still yields its last line.
    endLine();
    return lines;
}

ArchiverRun::ArchiverRun(const QString& program, const QStringList& arguments, QObject* parent)
    : QObject(parent), m_program(program), m_arguments(arguments)
{
    qRegisterMetaType<archive::ArchiverOutcome>();
}

ArchiverRun::~ArchiverRun()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Nobody hears of the outcome any more, but the archiver must be
        // left to finish its work on the archive.
        m_process->disconnect(this);
        // Blocks until the archiver exits. Disconnecting first keeps finished() from calling
        // conclude() on an object that is being destroyed.
        m_process->waitForFinished(-1);
    }
}

void ArchiverRun::Start()
{
    Q_ASSERT(!m_started);
    if (m_started)
        return;
    m_started = true;
    // While this is set, conclude() does not emit. An outcome reached inside Start(), such as an
    // empty program, is emitted later through the queue, after Start() has returned to its caller.
    m_inStart = true;
    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments);
    if (!m_workingDirectory.isEmpty())
        m_process->setWorkingDirectory(m_workingDirectory);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Ctrl+C in the console stops this program, never the archiver halfway
    // through writing an archive.
    platform::RunApartFromConsole(*m_process);
    connect(m_process, &QProcess::readyRead, this, &ArchiverRun::collectOutput);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash ends in finished() as well
        ArchiverOutcome outcome;
        outcome.kind = ArchiverOutcome::Kind::FailedToStart;
        outcome.error = m_process->errorString();
        conclude(std::move(outcome));
    });
    connect(m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                collectOutput();
                ArchiverOutcome outcome;
                if (status == QProcess::CrashExit) {
                    outcome.kind = ArchiverOutcome::Kind::Crashed;
                } else {
                    outcome.exitCode = exitCode;
                    outcome.kind = exitCode == 0 ? ArchiverOutcome::Kind::Success
                                                 : ArchiverOutcome::Kind::ExitCode;
                }
                conclude(std::move(outcome));
            });
    // No process is started; the outcome carries only the error text.
    if (m_program.isEmpty()) {
        ArchiverOutcome outcome;
        outcome.error = Text::tr("архиватор не найден");
        conclude(std::move(outcome));
    } else {
        m_process->start(QIODevice::ReadOnly);
    }
    m_inStart = false;
    if (m_finished)
        QMetaObject::invokeMethod(
            this, [this] { emit finished(m_outcome); }, Qt::QueuedConnection);
}

void ArchiverRun::Abandon()
{
    // Once the process has been let go, WaitForFinished() returns false because m_process is null.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Destroying a QProcess kills its program: this one is let go instead,
    // and the archiver outlives it.
    m_process->disconnect(this);
    m_process->setParent(nullptr);
    m_process = nullptr;
}

bool ArchiverRun::WaitForFinished(int msecs)
{
    if (m_finished)
        return true;
    if (!m_process)
        return false;
    // Any finished signal is delivered during this wait, so conclude() may have set m_finished by
    // the time it returns. The result is false on a timeout.
    m_process->waitForFinished(msecs);
    return m_finished;
}

void ArchiverRun::collectOutput()
{
    m_output += m_process->readAll();
    // Keeps only the newest 65536 bytes. For example, after 70000 bytes the first 4464 are
    // dropped.
    if (m_output.size() > OutputTail)
        m_output.remove(0, m_output.size() - OutputTail);
}

void ArchiverRun::conclude(ArchiverOutcome outcome)
{
    // Only the first outcome counts; a later signal from the same process changes nothing.
    if (m_finished)
        return;
    // The console archiver writes in the console's code page: the OEM one on
    // Windows, the locale's (UTF-8) elsewhere.
    outcome.lastLines =
        ConsoleLines(platform::codepage::ToUnicode(platform::codepage::CommentCodePage(), m_output),
                     OutcomeLineCount);
    m_outcome = std::move(outcome);
    m_finished = true;
    if (!m_inStart)
        emit finished(m_outcome);
}

ArchiverOutcome ArchiverRun::Run(const QString& program, const QStringList& arguments)
{
    // The run has no parent and lives on the stack; because the wait is unlimited, Outcome() is
    // read only after conclude() has run.
    ArchiverRun run(program, arguments);
    run.Start();
    run.WaitForFinished(-1);
    return run.Outcome();
}

} // namespace archive
