#include "app/consolemodes.h"

#include "archive/archiveformat.h"
#include "archive/archiverlocator.h"
#include "archive/attachplan.h"
#include "archive/batchattach.h"
#include "archive/codec/ansidecoder.h"
#include "archive/codec/commentchecks.h"
#include "archive/codec/commentencoder.h"
#include "archive/commentreadback.h"
#include "archive/runfiles.h"
#include "editor/commentdocument.h"
#include "editor/formatting.h"
#include "files/ansiimport.h"
#include "files/commentfiles.h"
#include "platform/codepage.h"
#include "platform/consoleio.h"
#include "platform/filenames.h"
#include "platform/filesystemservice.h"
#include "platform/interruptwatch.h"
#include "platform/prompts.h"
#include "platform/safewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextDocument>

namespace app
{

namespace
{

// The texts of the modes without a window.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(app::ConsoleModes)
};

QString shown(const QString& path)
{
    return platform::ShownName(path);
}

QString message(const QString& text)
{
    return QStringLiteral("tintnote: %1\n").arg(text);
}

QString charsetName(int codePage)
{
    return codePage == 65001 ? QStringLiteral("UTF-8") : QStringLiteral("CP%1").arg(codePage);
}

// Reads the comment file named on the command line; on failure the message is
// printed and false given.
bool loadComment(const QString& path, QTextDocument& document, Console& console)
{
    QString error;
    QString notice;
    if (!files::LoadCommentFile(document, path, &error, &notice)) {
        console.Error(message(
            Text::tr("не удалось открыть файл комментария «%1»: %2").arg(shown(path), error)));
        return false;
    }
    if (!notice.isEmpty())
        console.Error(message(notice));
    return true;
}

// Writes `bytes` to the file at `path` in one step: an existing file is
// replaced only when the new content is complete.
bool writeOutput(const QString& path, QByteArrayView bytes, Console& console)
{
    platform::WriteError error;
    if (platform::CheckWriteTarget(path, &error) &&
        platform::WriteFileAtomically(path, bytes, &error))
        return true;
    console.Error(message(error.Message()));
    return false;
}

// The file-system service reports its failures in a message box; here they
// go to standard error, and a question is answered No.
class ConsolePrompts final : public platform::Prompts
{
public:
    explicit ConsolePrompts(Console& console) : m_console(console) {}
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        QString text = prompt;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_console.Error(QStringLiteral("%1: %2\n").arg(title, text));
        return (style & platform::MsgYesNo) ? platform::AnswerNo : platform::AnswerOk;
    }

private:
    Console& m_console;
};

// The console archiver, looked for when something needs it; empty when it
// is not installed (ZIP archives and stored RAR 5 comments do without).
QString locateArchiver()
{
    archive::SystemArchiverLocator locator;
    const archive::ArchiverInfo info = locator.Locate();
    if (!info.found)
        return {};
#ifdef Q_OS_WIN
    // WinRAR's own window reports nothing back; its console archiver beside
    // it does, through its exit code and output.
    const QString consoleArchiver =
        QFileInfo(info.executable).dir().filePath(QStringLiteral("Rar.exe"));
    if (QFileInfo(consoleArchiver).isFile())
        return consoleArchiver;
#endif
    return info.executable;
}

// The program's private temporary folder, made for a run of the archiver,
// with what runs that were killed left behind removed; empty after the
// message when it cannot be had.
QString privateFolder(Console& console)
{
    ConsolePrompts prompts(console);
    platform::FileSystemService fso(prompts);
    if (!fso.CreateFileSystem())
        return {};
    const QString folder = fso.GetSpecialFolderPath(platform::TemporaryFolder);
    if (!folder.isEmpty())
        archive::RemoveLeftoverRunFiles(folder);
    return folder;
}

QString describeLost(const archive::CommentCheck& check)
{
    QStringList listed;
    for (const archive::LostCharacter& lost : check.lost)
        listed << Text::tr("«%1» (строка %2, столбец %3)")
                      .arg(QString::fromUcs4(&lost.character, 1))
                      .arg(lost.line)
                      .arg(lost.column);
    QString text = Text::tr("в кодировке архиватора нет символов комментария (%1), они "
                            "станут «?»: %2")
                       .arg(check.lostCount)
                       .arg(listed.join(QStringLiteral(", ")));
    if (check.lostCount > qsizetype(check.lost.size()))
        text += QStringLiteral(", ...");
    return text;
}

// The archives without repetitions: two archivers at once on one archive
// would both rewrite it. Two names are the same archive when the system finds
// the same file under them (links followed, each ".." after the link it
// follows), or the same place when there is no file yet.
QStringList distinctArchives(const QStringList& archives, Console& console)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& archive : archives) {
        const QString key = platform::SameFileKey(archive);
        if (seen.contains(key)) {
            console.Error(message(Text::tr("архив «%1» указан еще раз; комментарий "
                                           "добавляется к нему один раз")
                                      .arg(shown(archive))));
            continue;
        }
        seen.insert(key);
        distinct << archive;
    }
    return distinct;
}

// One line per archive and, on a terminal, a progress line below them that
// is replaced, not scrolled: how many archives are done of all, and the
// archive started last of those still running.
class BatchReport
{
public:
    BatchReport(const archive::BatchAttach& batch, Console& console)
        : m_batch(batch), m_console(console), m_terminal(console.OutIsTerminal())
    {
    }

    void Started(int index)
    {
        m_running.append(index);
        updateProgress();
        if (m_terminal)
            m_console.OutText(ClearLine + m_progress);
    }

    void Finished(int index)
    {
        ++m_done;
        m_running.removeOne(index);
        updateProgress();
        const archive::BatchAttach::Entry& entry = m_batch.At(index);
        if (entry.outcome.Succeeded()) {
            m_console.OutText((m_terminal ? ClearLine : QString()) +
                              Text::tr("готово: %1").arg(shown(entry.archive)) + u'\n' +
                              (m_terminal ? m_progress : QString()));
            return;
        }
        QString line;
        if (entry.outcome.kind == archive::ArchiverOutcome::Kind::Refused) {
            // The message names the archive itself.
            line = Text::tr("ошибка: %1")
                       .arg(QString(entry.outcome.error)
                                .replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        } else {
            line =
                Text::tr("ошибка: %1: %2").arg(shown(entry.archive), entry.outcome.Description());
            if (!entry.outcome.lastLines.isEmpty())
                line += QStringLiteral(" (%1)").arg(entry.outcome.lastLines.last());
        }
        // What failed goes to standard error, what was done to standard
        // output; the progress line stays on the terminal's standard output.
        if (m_terminal)
            m_console.OutText(ClearLine);
        m_console.Error(line + u'\n');
        if (m_terminal)
            m_console.OutText(m_progress);
    }

    void Interrupted()
    {
        if (m_terminal)
            m_console.OutText(ClearLine);
        m_console.Error(message(Text::tr("прерывание: новые архиваторы не запускаются, "
                                         "ждем завершения запущенных (%1)")
                                    .arg(m_batch.Running())));
        if (m_terminal && m_batch.Running() > 0)
            m_console.OutText(m_progress);
    }

    // A second Ctrl+C: what is waited for, and how to stop waiting.
    void StillWaiting()
    {
        m_console.Error(message(Text::tr("ждем завершения запущенных архиваторов (%1): "
                                         "прерывать их нельзя, чтобы не повредить "
                                         "архивы; чтобы не ждать их, нажмите Ctrl+C еще "
                                         "раз")
                                    .arg(m_batch.Running())));
    }

    // A third Ctrl+C: the archivers go on without the program.
    void Abandoned()
    {
        if (m_terminal)
            m_console.OutText(ClearLine);
        if (m_batch.Abandoned() > 0)
            m_console.Error(message(Text::tr("ожидание прекращено: архиваторы (%1) "
                                             "заканчивают работу сами; их результат не "
                                             "известен, а временный файл комментария будет "
                                             "удален при следующем запуске программы")
                                        .arg(m_batch.Abandoned())));
        // The ZIP comments are written by the program itself: it cannot end
        // before them without leaving them half done.
        if (m_batch.Running() > 0) {
            m_console.Error(message(Text::tr("комментарии ZIP записывает сама программа: ждем, "
                                             "пока они допишутся (%1)")
                                        .arg(m_batch.Running())));
            if (m_terminal)
                m_console.OutText(m_progress);
        }
    }

    void Summary()
    {
        if (m_terminal)
            m_console.OutText(ClearLine);
        const int count = m_batch.Count();
        QString text;
        if (m_batch.IsStopped() && m_batch.Abandoned() > 0)
            text = Text::tr("Прервано: комментарий добавлен к %1 из %n архива, ошибок: "
                            "%3, не запущено: %4, без ответа: %5.\n",
                            nullptr, count)
                       .arg(m_batch.Succeeded())
                       .arg(m_batch.Failed())
                       .arg(m_batch.NotStartedCount())
                       .arg(m_batch.Abandoned());
        else if (m_batch.IsStopped())
            text = Text::tr("Прервано: комментарий добавлен к %1 из %n архива, ошибок: "
                            "%3, не запущено: %4.\n",
                            nullptr, count)
                       .arg(m_batch.Succeeded())
                       .arg(m_batch.Failed())
                       .arg(m_batch.NotStartedCount());
        else if (m_batch.Failed() == 0)
            text = Text::tr("Готово: комментарий добавлен ко всем архивам (%1).\n").arg(count);
        else
            text = Text::tr("Готово с ошибками: комментарий добавлен к %1 из %n архива, "
                            "ошибок: %3.\n",
                            nullptr, count)
                       .arg(m_batch.Succeeded())
                       .arg(m_batch.Failed());
        m_console.OutText(text);
    }

private:
    // Back to the start of the line, and the line emptied.
    inline static const QString ClearLine = QStringLiteral("\r\x1b[K");

    void updateProgress()
    {
        if (m_running.isEmpty()) {
            m_progress.clear();
            return;
        }
        m_progress = QStringLiteral("[%1/%2] %3")
                         .arg(m_done)
                         .arg(m_batch.Count())
                         .arg(shown(QFileInfo(m_batch.At(m_running.last()).archive).fileName()));
    }

    const archive::BatchAttach& m_batch;
    Console& m_console;
    bool m_terminal;
    int m_done = 0;
    QList<int> m_running; // at most --jobs, in the order they started
    QString m_progress;
};

} // namespace

bool StandardConsole::Out(QByteArrayView bytes)
{
    return platform::WriteBytes(platform::StdStream::Out, bytes);
}

bool StandardConsole::OutText(const QString& text)
{
    return platform::WriteText(platform::StdStream::Out, text);
}

void StandardConsole::Error(const QString& text)
{
    platform::WriteText(platform::StdStream::Err, text);
}

bool StandardConsole::OutIsTerminal() const
{
    return platform::IsTerminal(platform::StdStream::Out);
}

bool ConsoleModeNeedsGui(RunMode mode)
{
    // The comment document is a QTextDocument; --show reads an archive's
    // comment without one.
    return mode == RunMode::Encode || mode == RunMode::Attach || mode == RunMode::Extract;
}

int RunConsoleMode(const CommandLine& commandLine, Console& console)
{
    switch (commandLine.mode) {
    case RunMode::Encode:
        return RunEncode(commandLine, console);
    case RunMode::Attach:
        return RunAttach(commandLine, console);
    case RunMode::Show:
        return RunShow(commandLine, console);
    case RunMode::Extract:
        return RunExtract(commandLine, console);
    case RunMode::Window:
    case RunMode::Help:
    case RunMode::Version:
    case RunMode::Usage:
        break;
    }
    return ExitUsage;
}

int RunEncode(const CommandLine& commandLine, Console& console)
{
    // The same file under another name (a link, "..", a hard link) too.
    if (!commandLine.output.isEmpty() &&
        platform::IsSameFile(commandLine.output, commandLine.commentFile)) {
        console.Error(message(Text::tr("«%1» — это файл комментария «%2»: закодированный "
                                       "комментарий не записывается поверх него")
                                  .arg(shown(commandLine.output), shown(commandLine.commentFile))));
        return ExitUsage;
    }
    QTextDocument document;
    if (!loadComment(commandLine.commentFile, document, console))
        return ExitFailure;
    const editor::CommentDocument comment(&document);
    const QString encoded = archive::EncodeComment(comment);

    // By default exactly what the archiver receives on this system.
    const int target = platform::codepage::CommentCodePage();
    const int codePage = commandLine.codePage != 0 ? commandLine.codePage : target;
    bool lossless = true;
    QByteArray bytes = platform::codepage::FromUnicode(codePage, encoded, &lossless);
    if (codePage == target)
        bytes = archive::ConvertToOem(encoded);
    if (!lossless)
        console.Error(message(Text::tr("в кодировке %1 нет некоторых символов "
                                       "комментария: они записаны как «?»")
                                  .arg(charsetName(codePage))));

    if (commandLine.output.isEmpty()) {
        if (!console.Out(bytes)) {
            console.Error(message(Text::tr("не удалось вывести комментарий")));
            return ExitFailure;
        }
        return ExitSuccess;
    }
    if (!writeOutput(commandLine.output, bytes, console))
        return ExitFailure;
    return ExitSuccess;
}

int RunAttach(const CommandLine& commandLine, Console& console)
{
    QTextDocument document;
    if (!loadComment(commandLine.commentFile, document, console))
        return ExitFailure;
    const editor::CommentDocument comment(&document);
    if (comment.TextLength() == 0) {
        console.Error(message(Text::tr("Невозможно добавить пустой комментарий!")));
        return ExitFailure;
    }

    // Encoded once; each archive is planned once: its format told, its bytes
    // made and checked, who writes it decided.
    const QStringList archives = distinctArchives(commandLine.archives, console);
    const archive::PreparedComment prepared = archive::PrepareComment(comment);
    archive::ArchiverOnDemand archiver(&locateArchiver);
    archive::WriterChoice choice = archive::WriterChoice::Automatic;
    if (commandLine.writer == QLatin1String("program"))
        choice = archive::WriterChoice::Program;
    else if (commandLine.writer == QLatin1String("archiver"))
        choice = archive::WriterChoice::Archiver;
    std::vector<archive::AttachPlan> plans;
    plans.reserve(std::size_t(archives.size()));
    // ZIP tools show escape sequences as text: --plain leaves them out there.
    for (const QString& name : archives)
        plans.push_back(archive::PlanAttach(prepared, name, {archiver, choice, commandLine.plain}));

    // The checks before attaching (too large for the archive, or characters
    // the archiver's code page cannot hold), each said once, of the bytes
    // written.
    const archive::CommentCheck* rarTooLarge = nullptr;
    const archive::CommentCheck* zipTooLarge = nullptr;
    const archive::CommentCheck* lost = nullptr;
    const archive::AttachPlan* archiverRun = nullptr;
    bool anyRar = false;
    for (const archive::AttachPlan& plan : plans) {
        if (plan.step == archive::AttachPlan::Step::Refused)
            continue;
        const bool zip = plan.format == archive::ArchiveFormat::Zip;
        anyRar = anyRar || !zip;
        if (plan.check.tooLarge())
            (zip ? zipTooLarge : rarTooLarge) = &plan.check;
        if (!zip && plan.check.lostCount > 0)
            lost = &plan.check;
        if (plan.IsRun() && plan.writer == archive::AttachPlan::Writer::Archiver && !archiverRun)
            archiverRun = &plan;
    }
    QStringList failed;
    if (rarTooLarge)
        failed << Text::tr("комментарий занимает %1 байт, а архив RAR вмещает не больше "
                           "%2 байт")
                      .arg(rarTooLarge->size)
                      .arg(archive::Rar5CommentLimit);
    if (zipTooLarge)
        failed << Text::tr("комментарий занимает %1 байт, а архив ZIP вмещает не больше "
                           "%2 байт")
                      .arg(zipTooLarge->size)
                      .arg(archive::ZipCommentLimit);
    if (lost)
        failed << describeLost(*lost);
    for (const QString& reason : failed)
        console.Error(message(reason));
    if (!failed.isEmpty() && !commandLine.force) {
        console.Error(message(Text::tr("комментарий не добавлен ни к одному архиву; "
                                       "чтобы добавить его все равно, укажите --force")));
        return ExitFailure;
    }

    if (anyRar && archiver.Path().isEmpty())
        console.Error(message(Text::tr("архиватор RAR не найден: комментарий добавляется в "
                                       "архивы ZIP и те архивы RAR 5, которые программа пишет "
                                       "сама. Загрузить архиватор можно со страницы %1")
                                  .arg(archive::ArchiverDownloadPage())));
    // The archiver's runs share one comment file, private to this user,
    // removed at the end whatever happens; made only when the archiver runs.
    QString commentFile;
    if (archiverRun) {
        const QString folder = privateFolder(console);
        if (folder.isEmpty())
            return ExitFailure;
        QString error;
        commentFile =
            archive::CreateRunFile(folder, archive::AttachFileKind, archiverRun->bytes, &error);
        if (commentFile.isEmpty()) {
            console.Error(
                message(Text::tr("не удалось записать временный файл комментария: %1").arg(error)));
            return ExitFailure;
        }
    }

    int status = ExitSuccess;
    {
        archive::BatchAttach batch(std::move(plans), commentFile, commandLine.jobs);
        BatchReport report(batch, console);
        platform::InterruptWatch interrupts;
        QEventLoop loop;
        QObject::connect(&batch, &archive::BatchAttach::archiveStarted, &batch,
                         [&report](int index) { report.Started(index); });
        QObject::connect(&batch, &archive::BatchAttach::archiveFinished, &batch,
                         [&report](int index) { report.Finished(index); });
        // Ctrl+C (or a request to end): the first starts no more archivers
        // and waits for the running ones, the second says so again, the
        // third stops waiting.
        QObject::connect(&interrupts, &platform::InterruptWatch::interrupted, &batch, [&] {
            if (batch.IsFinished())
                return;
            if (!batch.IsStopped()) {
                batch.Stop();
                if (!batch.IsFinished())
                    report.Interrupted();
            } else if (interrupts.Count() == 2) {
                report.StillWaiting();
            } else {
                batch.Abandon();
                report.Abandoned();
            }
        });
        QObject::connect(&batch, &archive::BatchAttach::finished, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        batch.Start();
        if (!batch.IsFinished())
            loop.exec();
        report.Summary();
        if (batch.IsStopped())
            status = interrupts.ExitStatus();
        else if (batch.Failed() > 0)
            status = ExitFailure;
        // An archiver left running may still read the comment file.
        if (batch.Abandoned() == 0 && !commentFile.isEmpty())
            QFile::remove(commentFile);
    }
    return status;
}

namespace
{

// The comment of the archive named on the command line, read here where the
// format allows it, else through the archiver's write-comment command (only
// then are the archiver looked for and the private folder made). Gives
// ExitSuccess with the comment in `bytes` (and what the reader noticed of
// them in `note`), or the exit status after the message is printed. Ctrl+C
// (or a request to end) waits for the archiver, so that its file is removed;
// a third one stops waiting.
int readArchiveComment(const CommandLine& commandLine, Console& console, QByteArray& bytes,
                       QString& note)
{
    archive::ReadPlan plan = archive::PlanRead(platform::PathAsGiven(commandLine.archive));
    QString archiverPath;
    QString folder;
    if (plan.needsArchiver) {
        archiverPath = locateArchiver();
        if (!archiverPath.isEmpty()) {
            folder = privateFolder(console);
            if (folder.isEmpty())
                return ExitFailure;
        }
    }
    archive::CommentReadBack readBack(std::move(plan), archiverPath, folder);
    platform::InterruptWatch interrupts;
    QEventLoop loop;
    QObject::connect(&readBack, &archive::CommentReadBack::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QObject::connect(&interrupts, &platform::InterruptWatch::interrupted, &loop, [&] {
        if (readBack.IsFinished())
            return;
        if (interrupts.Count() == 1) {
            console.Error(message(Text::tr("прерывание: ждем завершения архиватора")));
        } else if (interrupts.Count() == 2) {
            console.Error(message(Text::tr("ждем завершения архиватора (1); чтобы не "
                                           "ждать его, нажмите Ctrl+C еще раз")));
        } else {
            readBack.Abandon();
            console.Error(message(Text::tr("ожидание прекращено: временный файл "
                                           "архиватора будет удален при следующем "
                                           "запуске программы")));
            loop.quit();
        }
    });
    readBack.Start();
    if (!readBack.IsFinished())
        loop.exec();
    if (interrupts.Count() > 0)
        return interrupts.ExitStatus();
    const archive::ReadBack& result = readBack.Result();
    if (result.status != archive::ReadBack::Status::Comment) {
        QString text = result.Message(commandLine.archive);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        console.Error(message(text));
        return ExitFailure;
    }
    bytes = result.bytes;
    note = result.note;
    return ExitSuccess;
}

// The bidirectional marks (LRM, RLM, ALM) change the order in which a
// terminal shows what follows them; the text means the same without them.
QString withoutBidiMarks(QString text)
{
    text.removeIf(
        [](QChar c) { return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C); });
    return text;
}

} // namespace

int RunShow(const CommandLine& commandLine, Console& console)
{
    QByteArray bytes;
    QString note;
    if (const int status = readArchiveComment(commandLine, console, bytes, note);
        status != ExitSuccess)
        return status;
    // What the reader noticed, said apart from the comment.
    if (!note.isEmpty())
        console.Error(message(note));
    bool written = false;
    if (commandLine.plain || console.OutIsTerminal()) {
        // What reaches a terminal is the comment as the program understands
        // it: a stranger's comment could otherwise set the window title,
        // write the clipboard, make the terminal type a reply or leave it
        // inside an unterminated string.
        const archive::DecodedComment decoded =
            archive::AnsiDecoder().Decode(bytes, archive::AnsiSource::ArchiveComment);
        if (commandLine.plain) {
            QString plain = withoutBidiMarks(decoded.text);
            plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (!plain.endsWith(u'\n'))
                plain += u'\n';
            written = console.OutText(plain);
        } else {
            // Palette colours, line breaks and the indent, written by the
            // encoder: only its own sequences reach the terminal.
            QString shown = withoutBidiMarks(archive::EncodeComment(decoded.text, decoded.runs));
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (!shown.endsWith(u'\n'))
                shown += u'\n';
            written = console.OutText(shown);
            // What was left out, said apart from the comment.
            if (const QString notice = decoded.Notice(); written && !notice.isEmpty())
                console.Error(message(notice));
        }
    } else {
        // The bytes as they are, for a file or another program.
        written = console.Out(bytes);
    }
    if (!written) {
        console.Error(message(Text::tr("не удалось вывести комментарий")));
        return ExitFailure;
    }
    return ExitSuccess;
}

int RunExtract(const CommandLine& commandLine, Console& console)
{
    // The same file under another name (a link, "..", a hard link) too.
    if (platform::IsSameFile(commandLine.output, commandLine.archive)) {
        console.Error(message(Text::tr("«%1» — это архив «%2»: файл комментария не "
                                       "записывается поверх архива, из которого он читается")
                                  .arg(shown(commandLine.output), shown(commandLine.archive))));
        return ExitUsage;
    }
    QByteArray bytes;
    QString note;
    if (const int status = readArchiveComment(commandLine, console, bytes, note);
        status != ExitSuccess)
        return status;
    if (!note.isEmpty())
        console.Error(message(note));
    // The read-back has kept the comment within an archive comment's size.
    const archive::DecodedComment decoded =
        archive::AnsiDecoder().Decode(bytes, archive::AnsiSource::ArchiveComment);
    QTextDocument document;
    files::FillDocument(decoded, document);
    if (const QString notice = decoded.Notice(); !notice.isEmpty())
        console.Error(message(notice));
    // Saved as the window saves a comment: in the comment font.
    editor::CommentDocument comment(&document);
    editor::NormalizeFont(comment);
    platform::WriteError refused;
    if (!platform::CheckWriteTarget(commandLine.output, &refused)) {
        console.Error(message(refused.Message()));
        return ExitFailure;
    }
    QString error;
    if (!files::SaveFile(document, commandLine.output, &error)) {
        console.Error(message(
            Text::tr("не удалось записать «%1»: %2").arg(shown(commandLine.output), error)));
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace app
