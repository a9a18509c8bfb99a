// Runs of the console archiver without a window: the outcome of a run, an
// attach with its own comment file, and an archive's comment read back, all
// against the stand-in archiver.
#include "archive/archiverrun.h"
#include "archive/attachrun.h"
#include "archive/codec/ansidecoder.h"
#include "archive/commentreadback.h"
#include "archive/runfiles.h"
#include "kit/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using archive::ArchiverOutcome;
using archive::ReadBack;
using Kind = ArchiverOutcome::Kind;

namespace
{

const QString FakeRar = QStringLiteral(FAKE_RAR_DIR "/rar");
// The explicit length of 7 is needed because the literal ends in a NUL byte, which the `const
// char*` constructor would stop at and drop. Archives in these tests are this signature followed
// by the comment, and read back yields exactly the bytes after it.
const QByteArray Signature("Rar!\x1a\x07\x00", 7);

// The stand-in's switches live in the environment; each test sets its own.
void clearSwitches()
{
    // The environment is process-wide and inherited by every child, so a switch left set by one
    // test or data row would change the next. `init()` calls this before each test function and
    // each data row.
    for (const char* name : {"FAKE_RAR_RECORD", "FAKE_RAR_GATE", "FAKE_RAR_EXIT", "FAKE_RAR_OUTPUT",
                             "FAKE_RAR_CRASH", "FAKE_RAR_ASK"})
        qunsetenv(name);
}

// Returns the permission bits, including the setuid, setgid and sticky bits kept by the 07777
// mask, or -1 when the path cannot be examined or is not a regular file. `lstat` does not follow
// links, so a symbolic link also gives -1. A file created private gives 0600, that is 384.
int fileMode(const QString& path)
{
    // Zero-initialised, so no field is read uninitialised when `lstat` fails.
    struct stat st {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int(st.st_mode & 07777);
}

QStringList filesIn(const QString& folder)
{
    // Hidden and System are included so that dot-files and symbolic links still count. Directories
    // are left out. The names are sorted, so the result can be compared with a sorted list.
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

} // namespace

// Each private slot is one test. `initTestCase` runs once before them all, and `init` runs before
// each test and each data row.
class TestArchiverRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { clearSwitches(); }
    void outcome_data();
    void outcome();
    void exitCodeMeanings_data();
    void exitCodeMeanings();
    void consoleLines_data();
    void consoleLines();
    void severalAtOnce();
    void overlappingAttaches();
    void droppedAttachWaitsAndCleansUp();
    void attachFailureText();
    void readBack_data();
    void readBack();
    void readBackAsynchronously();
    void leftoversRemoved();

private:
    // Shared by every test for gates, archives and nonexistent program paths. Its files outlive
    // single tests, which is why some tests remove or rename what they reuse.
    QTemporaryDir m_root;
    // The write end of the standard-input pipe. It is held open and never written, so reads from
    // standard input block rather than reaching end of file.
    int m_stdinWriter = -1;
};

void TestArchiverRun::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Standard input that never ends: a child that inherited it and asked a
    // question would wait forever.
    int fds[2];
    // `dup2` puts the pipe's read end on descriptor 0. The original read descriptor is then
    // closed, so that only standard input refers to it.
    QVERIFY(::pipe(fds) == 0);
    QVERIFY(::dup2(fds[0], STDIN_FILENO) == STDIN_FILENO);
    ::close(fds[0]);
    m_stdinWriter = fds[1];
}

void TestArchiverRun::outcome_data()
{
    QTest::addColumn<QString>("program");
    // Each entry is split at its first '=' into a variable name and a value, and set before the
    // run.
    QTest::addColumn<QByteArrayList>("environment"); // NAME=value
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lastLines");
    QTest::addColumn<QString>("description");

    // A successful run has an empty description, and its output still shows up in `lastLines`.
    QTest::newRow("success") << FakeRar << QByteArrayList{"FAKE_RAR_EXIT=0", "FAKE_RAR_OUTPUT=Done"}
                             << int(Kind::Success) << 0 << QStringList{"Done"} << QString();
    // The output is eight lines, but only the last six come back, so a run keeps at most six lines
    // of output.
    QTest::newRow("fatal error with its last lines")
        << FakeRar
        << QByteArrayList{"FAKE_RAR_EXIT=2",
                          "FAKE_RAR_OUTPUT=line 1|line 2|line 3|line 4|line 5|line 6|line 7|"
                          "/tmp/x.rar is not RAR archive"}
        << int(Kind::ExitCode) << 2
        << QStringList{"line 3", "line 4", "line 5",
                       "line 6", "line 7", "/tmp/x.rar is not RAR archive"}
        << "Архиватор завершился с кодом 2: критическая ошибка.";
    // A warning is no success: the comment may not have been written.
    QTest::newRow("warning") << FakeRar << QByteArrayList{"FAKE_RAR_EXIT=1"} << int(Kind::ExitCode)
                             << 1 << QStringList()
                             << "Архиватор завершился с кодом 1: предупреждение (некритические "
                                "ошибки).";
    // Exit code 4 has its own meaning, which is tested separately in `exitCodeMeanings`.
    QTest::newRow("locked archive")
        << FakeRar << QByteArrayList{"FAKE_RAR_EXIT=4"} << int(Kind::ExitCode) << 4 << QStringList()
        << "Архиватор завершился с кодом 4: архив заблокирован.";
    // A crash reports exit code 0 and a description that names no code.
    QTest::newRow("crash") << FakeRar << QByteArrayList{"FAKE_RAR_CRASH=1"} << int(Kind::Crashed)
                           << 0 << QStringList() << "Архиватор аварийно завершился.";
    // The run ends with code 255 instead of hanging on the never-ending standard input. That
    // outcome is only possible if the child is not waiting on the pipe set up in `initTestCase`.
    QTest::newRow("question meets the end of the input")
        << FakeRar << QByteArrayList{"FAKE_RAR_ASK=1"} << int(Kind::ExitCode) << 255
        << QStringList{"Enter password (will not be echoed) for the archive:", "Program aborted"}
        << "Архиватор завершился с кодом 255: прервано пользователем.";
    // An empty description here means the text is only checked by its prefix, because the rest
    // comes from the platform's error message.
    QTest::newRow("missing program") << m_root.filePath("no-such-rar") << QByteArrayList()
                                     << int(Kind::FailedToStart) << 0 << QStringList() << "";
    // An empty program name gives a fixed description of its own instead of the platform's error.
    QTest::newRow("no program at all")
        << QString() << QByteArrayList() << int(Kind::FailedToStart) << 0 << QStringList()
        << "Не удалось запустить архиватор: архиватор не найден.";
}

void TestArchiverRun::outcome()
{
    QFETCH(QString, program);
    QFETCH(QByteArrayList, environment);
    QFETCH(int, kind);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lastLines);
    QFETCH(QString, description);
    // Splitting at the first '=' keeps any later '=' or '|' in the value.
    for (const QByteArray& setting : environment) {
        const qsizetype equals = setting.indexOf('=');
        qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
    }
    // `Run` is static and blocks until the archiver has ended, so the outcome is complete here.
    const ArchiverOutcome outcome = archive::ArchiverRun::Run(program, {QStringLiteral("t")});
    QCOMPARE(int(outcome.kind), kind);
    // Only `Kind::Success` counts as succeeded; exit code 1, a warning, does not.
    QCOMPARE(outcome.Succeeded(), kind == int(Kind::Success));
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.lastLines, lastLines);
    // A failed start with no expected text is checked loosely; every other row must match exactly.
    if (kind == int(Kind::FailedToStart) && description.isEmpty()) {
        // The platform's own words follow.
        QVERIFY(
            outcome.Description().startsWith(QStringLiteral("Не удалось запустить архиватор: ")));
        QVERIFY(!outcome.error.isEmpty());
    } else {
        QCOMPARE(outcome.Description(), description);
    }
}

void TestArchiverRun::exitCodeMeanings_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("meaning");
    const QStringList meanings = {"предупреждение (некритические ошибки)",
                                  "критическая ошибка",
                                  "ошибка контрольной суммы, данные повреждены",
                                  "архив заблокирован",
                                  "ошибка записи",
                                  "ошибка открытия файла",
                                  "неверная командная строка",
                                  "недостаточно памяти",
                                  "ошибка создания файла",
                                  "нет подходящих файлов",
                                  "неверный пароль"};
    // Codes 1 to 11 take their meanings in list order, so code 6 maps to `meanings[5]`.
    for (int code = 1; code <= 11; ++code)
        QTest::addRow("%d", code) << code << meanings[code - 1];
    QTest::newRow("255") << 255 << "прервано пользователем";
    // Codes above 11 other than 255, and negative codes such as -1, have no meaning of their own.
    QTest::newRow("12") << 12 << "неизвестный код завершения";
    QTest::newRow("-1") << -1 << "неизвестный код завершения";
}

void TestArchiverRun::exitCodeMeanings()
{
    QFETCH(int, code);
    QFETCH(QString, meaning);
    QCOMPARE(archive::ExitCodeMeaning(code), meaning);
}

void TestArchiverRun::consoleLines_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("lines");
    // Blank lines and whitespace-only lines are dropped, CRLF endings are handled, and surrounding
    // spaces are trimmed, so "  b  " becomes "b".
    QTest::newRow("empty lines skipped") << "\n\na\r\n\r\n  b  \n" << 5 << QStringList{"a", "b"};
    // Each backspace erases one character. The four backspaces turn "Adding x    5%" into "Adding
    // x  ", then " 50%" and "100%" are each written and erased in the same way. "  OK " leaves
    // "Adding x    OK " before trimming.
    QTest::newRow("backspaced progress") << "Adding x    5%\b\b\b\b 50%\b\b\b\b100%\b\b\b\b  OK \n"
                                         << 5 << QStringList{"Adding x    OK"};
    // A carriage return not followed by a newline throws away the line so far, so only "Done"
    // survives.
    QTest::newRow("lone CR starts over") << "Working 10%\rWorking 99%\rDone\n"
                                         << 5 << QStringList{"Done"};
    // With a count of 2, only the last two lines are kept. A final line without a newline still
    // counts.
    QTest::newRow("last lines only") << "1\n2\n3\n4" << 2 << QStringList{"3", "4"};
    // The escape and bell characters are removed, and the characters around them stay joined.
    QTest::newRow("escape and bell left out") << "a\x1b\x07z\n" << 5 << QStringList{"az"};
}

void TestArchiverRun::consoleLines()
{
    QFETCH(QString, output);
    QFETCH(int, count);
    QFETCH(QStringList, lines);
    QCOMPARE(archive::ConsoleLines(output, count), lines);
}

// Runs report through their signal, each its own outcome, never from inside Start().
void TestArchiverRun::severalAtOnce()
{
    // The runs cannot finish until the gate file is written, which keeps both started runs busy
    // for the checks below.
    const QString gate = m_root.filePath(QStringLiteral("gate-several"));
    qputenv("FAKE_RAR_GATE", QFile::encodeName(gate));
    qputenv("FAKE_RAR_EXIT", "3");
    archive::ArchiverRun first(FakeRar, {QStringLiteral("t")});
    archive::ArchiverRun second(FakeRar, {QStringLiteral("t")});
    archive::ArchiverRun missing(m_root.filePath(QStringLiteral("no-such-rar")), {});
    QSignalSpy firstSpy(&first, &archive::ArchiverRun::finished);
    QSignalSpy secondSpy(&second, &archive::ArchiverRun::finished);
    QSignalSpy missingSpy(&missing, &archive::ArchiverRun::finished);
    first.Start();
    second.Start();
    missing.Start();
    // The missing program's failure has not been reported yet, so a failed start is signalled
    // later and not from inside `Start()`.
    QCOMPARE(missingSpy.size(), 0);
    QVERIFY(!first.IsFinished() && !second.IsFinished());
    QVERIFY(kit::writeFile(gate, {}));
    // The runs finish in the event loop that the `QTRY` macro spins, with up to 20 seconds for all
    // three signals.
    QTRY_COMPARE_WITH_TIMEOUT(firstSpy.size() + secondSpy.size() + missingSpy.size(), 3, 20000);
    QCOMPARE(first.Outcome().exitCode, 3);
    QCOMPARE(second.Outcome().exitCode, 3);
    QCOMPARE(int(missing.Outcome().kind), int(Kind::FailedToStart));
    // The signal carries the outcome as its first argument, so `ArchiverOutcome` must be usable in
    // a `QVariant`.
    QCOMPARE(firstSpy.at(0).at(0).value<ArchiverOutcome>().exitCode, 3);
}

// Two attaches at once, the first still busy when the second starts: each
// archive gets its own comment, through a file of its own that is private
// while it exists and gone once the archiver has ended.
void TestArchiverRun::overlappingAttaches()
{
    // This holds the private comment files, separate from `m_root`, so that an empty listing
    // proves they were removed.
    QTemporaryDir folder;
    const QString gate = m_root.filePath(QStringLiteral("gate-overlap"));
    qputenv("FAKE_RAR_GATE", QFile::encodeName(gate));
    const QString a = m_root.filePath(QStringLiteral("a.rar"));
    const QString b = m_root.filePath(QStringLiteral("b.rar"));
    QVERIFY(kit::writeFile(a, Signature));
    // Archive b already has a comment, and the final check shows that it was replaced, not
    // appended to.
    QVERIFY(kit::writeFile(b, Signature + "old comment"));

    QString error;
    // `Create` returns null and fills `error` when it fails.
    auto first = archive::AttachRun::Create(FakeRar, a, folder.path(), "comment A", &error);
    QVERIFY2(first, qPrintable(error));
    first->Start();
    auto second = archive::AttachRun::Create(FakeRar, b, folder.path(), "comment B", &error);
    QVERIFY2(second, qPrintable(error));
    second->Start();

    QVERIFY(first->CommentFile() != second->CommentFile());
    // Once both runs have started, each has its own file in the folder.
    QCOMPARE(filesIn(folder.path()).size(), 2);
    QCOMPARE(kit::readFile(first->CommentFile()), QByteArray("comment A"));
    QCOMPARE(kit::readFile(second->CommentFile()), QByteArray("comment B"));
    // Each comment file can be read and written only by its owner while it exists.
    QCOMPARE(fileMode(first->CommentFile()), 0600);
    QCOMPARE(fileMode(second->CommentFile()), 0600);

    QSignalSpy firstSpy(first.get(), &archive::AttachRun::finished);
    QSignalSpy secondSpy(second.get(), &archive::AttachRun::finished);
    QVERIFY(kit::writeFile(gate, {}));
    QTRY_COMPARE_WITH_TIMEOUT(firstSpy.size() + secondSpy.size(), 2, 20000);
    QVERIFY(first->Outcome().Succeeded());
    QVERIFY(second->Outcome().Succeeded());
    QCOMPARE(kit::readFile(a), Signature + "comment A");
    QCOMPARE(kit::readFile(b), Signature + "comment B");
    // Both comment files are gone once both archivers have ended.
    QCOMPARE(filesIn(folder.path()), QStringList());
}

// Dropping an attach (the window closing) lets the archiver finish its work,
// then removes the comment file.
void TestArchiverRun::droppedAttachWaitsAndCleansUp()
{
    QTemporaryDir folder;
    const QString gate = m_root.filePath(QStringLiteral("gate-drop"));
    qputenv("FAKE_RAR_GATE", QFile::encodeName(gate));
    const QString a = m_root.filePath(QStringLiteral("dropped.rar"));
    QVERIFY(kit::writeFile(a, Signature));
    QString error;
    auto attach = archive::AttachRun::Create(FakeRar, a, folder.path(), "kept", &error);
    QVERIFY(attach);
    attach->Start();
    // The comment file exists while the archiver waits on the gate.
    QCOMPARE(filesIn(folder.path()).size(), 1);
    // The gate opens from another process while this one waits in the destructor.
    QVERIFY(QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 0.2; : > \"$0\""), gate}));
    // Destruction blocks until the archiver has ended, and only then removes the comment file.
    attach.reset();
    // The comment was written in full even though the attach was dropped.
    QCOMPARE(kit::readFile(a), Signature + "kept");
    QCOMPARE(filesIn(folder.path()), QStringList());
}

void TestArchiverRun::attachFailureText()
{
    // The failure text is the header line, then the outcome's description, then a blank line,
    // "Вывод архиватора:" and the last lines, all joined with CRLF.
    ArchiverOutcome outcome;
    outcome.kind = Kind::ExitCode;
    outcome.exitCode = 6;
    outcome.lastLines = QStringList{"Cannot open /a b.rar", "No such file or directory"};
    QCOMPARE(archive::AttachFailureText(QStringLiteral("/a b.rar"), outcome),
             QStringLiteral("Не удалось добавить комментарий в архив \"/a b.rar\".\r\n"
                            "Архиватор завершился с кодом 6: ошибка открытия файла.\r\n\r\n"
                            "Вывод архиватора:\r\nCannot open /a b.rar\r\nNo such file or "
                            "directory"));
    outcome.lastLines.clear();
    outcome.kind = Kind::Crashed;
    // With no output lines, the output section and its blank line are left out.
    QCOMPARE(archive::AttachFailureText(QStringLiteral("/x.rar"), outcome),
             QStringLiteral("Не удалось добавить комментарий в архив \"/x.rar\".\r\n"
                            "Архиватор аварийно завершился."));
}

void TestArchiverRun::readBack_data()
{
    QTest::addColumn<QByteArray>("archive"); // "<missing>" for none
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("archiverMissing");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    // The comment holds escape sequences and non-ASCII bytes. Read back returns them unchanged,
    // unlike `ConsoleLines`.
    const QByteArray comment = "\x1b[4C\x1b[1;31m\xd0\xaf\r\n\x1b[4C\x1b[0m";
    QTest::newRow("comment") << Signature + comment << QByteArray() << false
                             << int(ReadBack::Status::Comment) << comment << 0;
    QTest::newRow("no comment") << Signature << QByteArray() << false
                                << int(ReadBack::Status::NoComment) << QByteArray() << 0;
    QTest::newRow("missing archive") << QByteArray("<missing>") << QByteArray() << false
                                     << int(ReadBack::Status::ArchiveMissing) << QByteArray() << 0;
    // Told before the archiver is started.
    QTest::newRow("not an archive") << QByteArray("plain text") << QByteArray() << false
                                    << int(ReadBack::Status::NotArchive) << QByteArray() << 0;
    // A comment exactly `MaxCommentFileSize` bytes long is accepted; one byte more gives
    // `TooLarge` and no bytes.
    QTest::newRow("largest comment")
        << Signature + QByteArray(archive::MaxCommentFileSize, 'x') << QByteArray() << false
        << int(ReadBack::Status::Comment) << QByteArray(archive::MaxCommentFileSize, 'x') << 0;
    QTest::newRow("too large") << Signature + QByteArray(archive::MaxCommentFileSize + 1, 'x')
                               << QByteArray() << false << int(ReadBack::Status::TooLarge)
                               << QByteArray() << 0;
    // The archiver's exit code 255 reaches the result through `outcome`.
    QTest::newRow("archiver asks") << Signature + comment << QByteArray("FAKE_RAR_ASK") << false
                                   << int(ReadBack::Status::ArchiverFailed) << QByteArray() << 255;
    QTest::newRow("archiver crashes")
        << Signature + comment << QByteArray("FAKE_RAR_CRASH") << false
        << int(ReadBack::Status::ArchiverFailed) << QByteArray() << 0;
    // A program that cannot be started is reported as `ArchiverFailed` with exit code 0.
    QTest::newRow("archiver missing") << Signature + comment << QByteArray() << true
                                      << int(ReadBack::Status::ArchiverFailed) << QByteArray() << 0;
}

void TestArchiverRun::readBack()
{
    QFETCH(QByteArray, archive);
    QFETCH(QByteArray, setting);
    QFETCH(bool, archiverMissing);
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    const QString path = m_root.filePath(QStringLiteral("read back.rar"));
    // The file may remain from an earlier row, because `m_root` lives for the whole run and the
    // "<missing>" row needs it absent.
    QFile::remove(path);
    if (archive != "<missing>")
        QVERIFY(kit::writeFile(path, archive));
    // The named switch is set to "1" and is cleared by `init()` before the next row.
    if (!setting.isEmpty())
        qputenv(setting.constData(), "1");
    const QString archiver =
        archiverMissing ? m_root.filePath(QStringLiteral("no-such-rar")) : FakeRar;

    const ReadBack result = archive::ReadArchiveComment(archiver, path, folder.path());
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.bytes, bytes);
    QCOMPARE(result.outcome.exitCode, exitCode);
    // The private file is removed in every case, failures included.
    QCOMPARE(filesIn(folder.path()), QStringList()); // the private file is gone
    const QString message = result.Message(path);
    switch (ReadBack::Status(status)) {
    case ReadBack::Status::Comment:
        QVERIFY(message.isEmpty());
        break;
    case ReadBack::Status::NoComment:
        QCOMPARE(message, QStringLiteral("В архиве нет комментария."));
        break;
    default:
        // Every failure message names the archive path.
        QVERIFY2(message.contains(path), qPrintable(message));
    }
}

void TestArchiverRun::readBackAsynchronously()
{
    QTemporaryDir folder;
    const QString gate = m_root.filePath(QStringLiteral("gate-read"));
    qputenv("FAKE_RAR_GATE", QFile::encodeName(gate));
    const QString path = m_root.filePath(QStringLiteral("async.rar"));
    QVERIFY(kit::writeFile(path, Signature + "hello"));
    // This is the asynchronous form of `ReadArchiveComment`; it reports through `finished` with a
    // `ReadBack`.
    archive::CommentReadBack readBack(FakeRar, path, folder.path());
    QSignalSpy spy(&readBack, &archive::CommentReadBack::finished);
    readBack.Start();
    // The private file exists while the archiver waits on the gate, and the run cannot have
    // finished yet.
    QCOMPARE(filesIn(folder.path()).size(), 1);
    QVERIFY(!readBack.IsFinished());
    QVERIFY(kit::writeFile(gate, {}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000);
    QCOMPARE(spy.at(0).at(0).value<ReadBack>().bytes, QByteArray("hello"));
    QCOMPARE(filesIn(folder.path()), QStringList());
}

// Start-up removes what ended processes left, never what a running one uses.
void TestArchiverRun::leftoversRemoved()
{
    QTemporaryDir folder;
    // This gives the id of a process that has certainly ended.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    QVERIFY(ended.waitForFinished());
    const qint64 deadPid = ended.processId();
    const qint64 ownPid = QCoreApplication::applicationPid();
    const QString elsewhere = m_root.filePath(QStringLiteral("target-of-link"));
    QVERIFY(kit::writeFile(elsewhere, "kept"));
    // These are removed: a name with no process id, and both name forms with the ended process's
    // id and a hexadecimal suffix.
    const QStringList leftovers = {
        QStringLiteral("zv.tmp"),
        QStringLiteral("zv-%1-00ff.tmp").arg(deadPid),
        QStringLiteral("cw-%1-abcdef0123456789.tmp").arg(deadPid),
    };
    // These stay: names carrying this program's id or process 1's id, which are both running, a
    // foreign name, and a suffix that is not hexadecimal.
    const QStringList kept = {
        QStringLiteral("zv-%1-0001.tmp").arg(ownPid), // this program's
        QStringLiteral("zv-1-0001.tmp"),              // a running process's
        QStringLiteral("notes.txt"),
        QStringLiteral("zv-%1-xyz.tmp").arg(deadPid), // not a name of ours
    };
    for (const QString& name : leftovers + kept)
        QVERIFY(kit::writeFile(QDir(folder.path()).filePath(name), "x"));
    const QString link = QStringLiteral("cw-%1-0002.tmp").arg(deadPid);
    // A symbolic link that is named like a leftover but points outside the folder.
    QVERIFY(QFile::link(elsewhere, QDir(folder.path()).filePath(link)));

    // The count is the three leftovers plus the link, so 4. The link itself is removed, and its
    // target is left untouched, as the last check shows.
    QCOMPARE(archive::RemoveLeftoverRunFiles(folder.path()), leftovers.size() + 1);
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(filesIn(folder.path()), expected);
    QCOMPARE(kit::readFile(elsewhere), QByteArray("kept"));
}

// Creates a `QCoreApplication` with no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestArchiverRun)
#include "tst_archiverrun.moc"
