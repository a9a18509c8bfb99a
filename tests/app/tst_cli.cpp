// The command line of the real program: command lines against the exit
// status, the standard output and what the stand-in archiver (on PATH)
// received, with the private temporary folder in a folder of the test.
#include "archive/codec/commentencoder.h"
#include "editor/commentdocument.h"
#include "files/commentfiles.h"
#include "kit/archives.h"
#include "kit/files.h"
#include "kit/rawfiles.h"
#include "platform/codepage.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <csignal>
#include <map>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const QByteArray Signature("Rar!\x1a\x07\x00", 7);

// A comment file: "Ирис" in red, then " b" and a second line in yellow.
const QByteArray CommentRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
                            "\\cf1 \\u1048?\\u1088?\\u1080?\\u1089?\\cf2  b\\par d}");

// The bytes the window would hand to the archiver for the comment file at
// `path`, in `codePage` (0: the archiver's own).
QByteArray encodedFile(const QString& path, int codePage = 0)
{
    QTextDocument document;
    QString error;
    if (!files::LoadCommentFile(document, path, &error))
        return QByteArray("<unreadable: ") + error.toUtf8() + '>';
    const QString encoded = archive::EncodeComment(editor::CommentDocument(&document));
    return codePage == 0 ? archive::ConvertToOem(encoded)
                         : platform::codepage::FromUnicode(codePage, encoded);
}

// One run of the stand-in archiver, from its log.
struct ArchiverCall {
    qint64 start = 0;
    qint64 end = 0;
    QStringList arguments;
};

// The log the stand-in keeps with FAKE_RAR_LOG: a "start" line with the
// time and the arguments, an "end" line with the time, by process id.
QList<ArchiverCall> readLog(const QString& path)
{
    std::map<qint64, ArchiverCall> byPid;
    QList<qint64> order;
    for (const QByteArray& line : kit::readFile(path).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        const qint64 pid = fields[2].toLongLong();
        if (fields[0] == "start") {
            order << pid;
            byPid[pid].start = fields[1].toLongLong();
            const QByteArray arguments =
                line.mid(fields[0].size() + fields[1].size() + fields[2].size() + 3);
            for (const QByteArray& argument : arguments.split('\x1f'))
                byPid[pid].arguments << QString::fromUtf8(argument);
        } else if (fields[0] == "end") {
            byPid[pid].end = fields[1].toLongLong();
        }
    }
    QList<ArchiverCall> calls;
    for (qint64 pid : order)
        calls << byPid[pid];
    return calls;
}

// The most archivers that ran at the same moment.
int mostAtOnce(const QList<ArchiverCall>& calls)
{
    std::vector<std::pair<qint64, int>> events;
    for (const ArchiverCall& call : calls) {
        events.push_back({call.start, +1});
        events.push_back({call.end, -1});
    }
    std::sort(events.begin(), events.end());
    int running = 0;
    int most = 0;
    for (const auto& event : events)
        most = std::max(most, running += event.second);
    return most;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void commandLines_data();
    void commandLines();
    void interruptLetsRunningArchiversFinish();
    void archivesWithoutArchiver();
    void hostileNames_data();
    void hostileNames();
    void interruptions_data();
    void interruptions();
    void thirdInterruptStopsWaiting();
    void showOnTerminal();
    void progressLine();
    void languages_data();
    void languages();
    void failuresGoToStandardError();
    void neverOverItsOwnInput_data();
    void neverOverItsOwnInput();

private:
    // A run of the program with its arguments as bytes, in the test's folder.
    struct RawRun {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // With `onTerminal` standard output is a pseudo-terminal (raw mode, so
    // the bytes arrive as the program wrote them); `settings` ("NAME=value")
    // are added to its environment.
    RawRun runRaw(const QList<QByteArray>& arguments, bool onTerminal = false,
                  const QStringList& settings = {});
    // With `ownGroup` the program leads a process group of its own, as a
    // command started from a terminal does; with `ignoreInterrupt` it starts
    // with Ctrl+C ignored, as a batch a script puts in the background does.
    QProcess* start(const QStringList& arguments, const QStringList& environment = {},
                    bool ownGroup = false, bool ignoreInterrupt = false);
    QStringList expand(const QStringList& arguments) const;
    QString privateFolder() const { return m_root->filePath("run/tintnote"); }

    std::unique_ptr<QTemporaryDir> m_root;
    QStringList m_archives;
    std::unique_ptr<QProcess> m_process;
};

void TestCli::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath("run"));
    QVERIFY(QFile::setPermissions(m_root->filePath("run"), QFileDevice::ReadOwner |
                                                               QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner));
    QVERIFY(kit::writeFile(m_root->filePath("comment.mcw"), CommentRtf));
    // Larger than an archive comment can be, in lines of 79 characters.
    QVERIFY(kit::writeFile(
        m_root->filePath("big.mcw"),
        "{\\rtf1 " + QByteArray(3900, 'x').replace("x", QByteArray(79, 'x') + "\\par ") + "}"));
    QVERIFY(QDir(m_root->path()).mkpath("archives"));
    m_archives.clear();
    for (int i = 1; i <= 50; ++i) {
        const QString path = m_root->filePath(QStringLiteral("archives/том %1.rar").arg(i));
        // Number 17 is missing; number 33 is no archive at all.
        if (i != 17)
            QVERIFY(kit::writeFile(path, i == 33 ? QByteArray("not an archive") : Signature));
        m_archives << path;
    }
    // An archive that has the comment already, for reading it back.
    QVERIFY(kit::writeFile(m_root->filePath("commented.rar"),
                           Signature + encodedFile(m_root->filePath("comment.mcw"))));
}

QStringList TestCli::expand(const QStringList& arguments) const
{
    QStringList result;
    for (const QString& argument : arguments) {
        static const QRegularExpression some(QStringLiteral("^\\{archives (\\d+)-(\\d+)\\}$"));
        if (const QRegularExpressionMatch match = some.match(argument); match.hasMatch()) {
            for (int i = match.captured(1).toInt(); i <= match.captured(2).toInt(); ++i)
                result << m_archives.at(i - 1);
            continue;
        }
        QString expanded = argument;
        expanded.replace("{root}", m_root->path());
        result << expanded;
    }
    return result;
}

QProcess* TestCli::start(const QStringList& arguments, const QStringList& environment,
                         bool ownGroup, bool ignoreInterrupt)
{
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("PATH", QStringLiteral(FAKE_RAR_DIR) + ":" + variables.value("PATH"));
    variables.insert("XDG_RUNTIME_DIR", m_root->filePath("run"));
    variables.insert("FAKE_RAR_LOG", m_root->filePath("log"));
    // The program's own language and settings of the test's own, unless a
    // test says otherwise.
    variables.insert("LC_ALL", "C.UTF-8");
    variables.remove("LANGUAGE");
    variables.insert("XDG_CONFIG_HOME", m_root->filePath("config"));
    variables.remove("QT_QPA_PLATFORM"); // the program chooses its platform itself
    variables.remove("DISPLAY");
    variables.remove("WAYLAND_DISPLAY");
    for (const QString& setting : environment)
        variables.insert(setting.section('=', 0, 0), setting.section('=', 1));
    m_process->setProcessEnvironment(variables);
    m_process->setWorkingDirectory(m_root->path());
    if (ownGroup || ignoreInterrupt)
        m_process->setChildProcessModifier([ownGroup, ignoreInterrupt] {
            if (ownGroup)
                ::setpgid(0, 0);
            if (ignoreInterrupt)
                ::signal(SIGINT, SIG_IGN);
        });
    m_process->start(QStringLiteral(TINTNOTE_EXE), expand(arguments));
    return m_process.get();
}

void TestCli::commandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    // The whole standard output matches this; "{encoded}" stands for the
    // bytes the archiver receives for comment.mcw.
    QTest::addColumn<QString>("output");
    // A file the run writes (relative to the test's folder) and what it must
    // hold: "bytes" the archiver's bytes, "bytes 866" the same in CP866,
    // "comment" a comment file that encodes to the archiver's bytes.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fileHolds");
    QTest::addColumn<int>("calls"); // runs of the archiver
    // The comment file whose bytes the attached archives hold, and how many of
    // the 50 archives hold them afterwards.
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("commented");
    QTest::addColumn<int>("atOnce"); // the most archivers at once (reached, with a slow archiver)

    const QString none;
    const QStringList plain;
    const auto done = [](int count) {
        return QStringLiteral("(готово: [^\\n]*\\n){%1}").arg(count);
    };
    // A missing archive and a file that is no archive fail on standard error
    // (failuresGoToStandardError), before any archiver starts.
    const auto allDone = [](int count) {
        return QStringLiteral("Готово: комментарий добавлен ко всем архивам \\(%1\\)\\.\\n")
            .arg(count);
    };

    // Help, version and wrong usage.
    QTest::newRow("help") << QStringList{"--help"} << plain << 0
                          << "Использование:\\n.*--attach.*--jobs.*" << none << none << 0 << none
                          << 0 << 0;
    QTest::newRow("version") << QStringList{"--version"} << plain << 0 << "tintnote 1\\.0\\.0\\n"
                             << none << none << 0 << none << 0 << 0;
    QTest::newRow("unknown option")
        << QStringList{"--colour"} << plain << 2 << none << none << none << 0 << none << 0 << 0;
    QTest::newRow("two modes") << QStringList{"--encode", "--show", "{root}/comment.mcw"} << plain
                               << 2 << none << none << none << 0 << none << 0 << 0;
    QTest::newRow("extract without -o") << QStringList{"--extract", "{root}/commented.rar"} << plain
                                        << 2 << none << none << none << 0 << none << 0 << 0;
    QTest::newRow("jobs not a number")
        << QStringList{"--attach", "--jobs", "many", "{root}/comment.mcw", "{archives 1-2}"}
        << plain << 2 << none << none << none << 0 << none << 0 << 0;
    QTest::newRow("--plain with --encode")
        << QStringList{"--encode", "--plain", "{root}/comment.mcw"} << plain << 2 << none << none
        << none << 0 << none << 0 << 0;
    QTest::newRow("attach without archives")
        << QStringList{"--attach", "{root}/comment.mcw"} << plain << 2 << none << none << none << 0
        << none << 0 << 0;

    // The bytes of a comment.
    QTest::newRow("encode") << QStringList{"--encode", "{root}/comment.mcw"} << plain << 0
                            << "{encoded}" << none << none << 0 << none << 0 << 0;
    QTest::newRow("encode 866 to a file")
        << QStringList{"--encode", "{root}/comment.mcw", "--charset", "866", "-o", "{root}/out"}
        << plain << 0 << none << "out"
        << "bytes 866" << 0 << none << 0 << 0;
    // Without a runtime folder (cron, sudo) nothing but the bytes.
    QTest::newRow("encode without XDG_RUNTIME_DIR")
        << QStringList{"--encode", "{root}/comment.mcw"} << QStringList{"XDG_RUNTIME_DIR="} << 0
        << "{encoded}" << none << none << 0 << none << 0 << 0;
    QTest::newRow("encode unreadable") << QStringList{"--encode", "{root}/nothing.mcw"} << plain
                                       << 1 << none << none << none << 0 << none << 0 << 0;

    // Batches.
    QTest::newRow("batch of 50, two failing")
        << QStringList{"--attach", "{root}/comment.mcw", "{archives 1-50}"} << plain << 1
        << done(16) + done(15) + done(17) +
               "Готово с ошибками: комментарий добавлен к 48 из 50 архивов, ошибок: 2\\.\\n"
        << none << none << 48 << "comment.mcw" << 48 << 1;
    QTest::newRow("jobs 4") << QStringList{"--jobs", "4", "--attach", "{root}/comment.mcw",
                                           "{archives 1-16}"}
                            << QStringList{"FAKE_RAR_SLEEP_MS=150"} << 0 << done(16) + allDone(16)
                            << none << none << 16 << "comment.mcw" << 16 << 4;
    QTest::newRow("an archive named twice")
        << QStringList{"--jobs",         "2",
                       "--attach",       "{root}/comment.mcw",
                       "{archives 1-3}", "{root}/archives/../archives/том 2.rar"}
        << QStringList{"FAKE_RAR_SLEEP_MS=100"} << 0 << done(3) + allDone(3) << none << none << 3
        << "comment.mcw" << 3 << 2;
    QTest::newRow("failed check") << QStringList{"--attach", "{root}/big.mcw", "{archives 1-3}"}
                                  << plain << 1 << none << none << none << 0 << "big.mcw" << 0 << 0;
    QTest::newRow("failed check, --force")
        << QStringList{"--attach", "--force", "{root}/big.mcw", "{archives 1-3}"} << plain << 0
        << done(3) + allDone(3) << none << none << 3 << "big.mcw" << 3 << 1;

    // Without the archiver every RAR archive fails, saying so.
    QTest::newRow("no archiver")
        << QStringList{"--attach", "{root}/comment.mcw", "{archives 1-3}"}
        << QStringList{"PATH=/nonexistent"} << 1
        << "Готово с ошибками: комментарий добавлен к 0 из 3 архивов, ошибок: 3\\.\\n"
        << none << none << 0 << "comment.mcw" << 0 << 0;
    QTest::newRow("a name that does not exist")
        << QStringList{"--attach", "{root}/comment.mcw", "{root}/нет.rar"} << plain << 1
        << "Готово с ошибками: комментарий добавлен к 0 из 1 архива, ошибок: 1\\.\\n"
        << none << none << 0 << none << 0 << 0;

    // An archive's comment read back.
    QTest::newRow("show") << QStringList{"--show", "{root}/commented.rar"} << plain << 0
                          << "{encoded}" << none << none << 1 << none << 0 << 0;
    QTest::newRow("show plain") << QStringList{"--show", "--plain", "{root}/commented.rar"} << plain
                                << 0 << "Ирис b\\nd\\n"
                                << none << none << 1 << none << 0 << 0;
    QTest::newRow("show without XDG_RUNTIME_DIR")
        << QStringList{"--show", "{root}/commented.rar"} << QStringList{"XDG_RUNTIME_DIR="} << 0
        << "{encoded}" << none << none << 1 << none << 0 << 0;
    QTest::newRow("show, no comment") << QStringList{"--show", "{archives 1-1}"} << plain << 1
                                      << none << none << none << 1 << none << 0 << 0;
    QTest::newRow("extract") << QStringList{"--extract", "{root}/commented.rar", "-o",
                                            "{root}/back.mcw"}
                             << plain << 0 << none << "back.mcw"
                             << "comment" << 1 << none << 0 << 0;
}

void TestCli::commandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, file);
    QFETCH(QString, fileHolds);
    QFETCH(int, calls);
    QFETCH(QString, comment);
    QFETCH(int, commented);
    QFETCH(int, atOnce);

    QProcess* process = start(arguments, environment);
    QVERIFY(process->waitForFinished(120000));
    const QByteArray out = process->readAllStandardOutput();
    const QByteArray err = process->readAllStandardError();
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QVERIFY2(process->exitCode() == exitCode, err.constData());
    // Qt's warning about a missing runtime folder is not the program's to pass on.
    QVERIFY2(!err.contains("XDG_RUNTIME_DIR"), err.constData());
    if (exitCode == 2) // wrong usage: the message and the way to help, nothing else
        QVERIFY2(err.startsWith("tintnote: ") && err.endsWith("Справка: tintnote --help\n"),
                 err.constData());

    const QString commentFile = m_root->filePath("comment.mcw");
    const QByteArray encoded = encodedFile(commentFile);
    if (output == "{encoded}") {
        QCOMPARE(out, encoded);
    } else {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(output),
                                         QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(pattern.match(QString::fromUtf8(out)).hasMatch(), out.constData());
    }
    // What failed is told on standard error only.
    QVERIFY2(!out.contains("ошибка: "), out.constData());
    if (fileHolds == "bytes 866") {
        QCOMPARE(kit::readFile(m_root->filePath(file)), encodedFile(commentFile, 866));
        QVERIFY(encodedFile(commentFile, 866) != encoded);
    } else if (fileHolds == "comment") {
        QCOMPARE(encodedFile(m_root->filePath(file)), encoded);
    }

    // What the stand-in archiver received: the comment command, the one
    // comment file of the batch in the private folder, and each archive by
    // its full path, in the order given.
    const QList<ArchiverCall> log = readLog(m_root->filePath("log"));
    QCOMPARE(log.size(), calls);
    if (!comment.isEmpty()) {
        QStringList given;
        for (const QString& archive : expand(arguments).filter(".rar"))
            if (!given.contains(QFileInfo(archive).absoluteFilePath()))
                given << QFileInfo(archive).absoluteFilePath();
        QStringList received;
        for (const ArchiverCall& call : log) {
            QCOMPARE(call.arguments.size(), 3);
            QCOMPARE(call.arguments[0], "C");
            QVERIFY2(call.arguments[1].startsWith("-z" + privateFolder() + "/"),
                     qPrintable(call.arguments[1]));
            QCOMPARE(call.arguments[1], log.first().arguments[1]);
            received << call.arguments[2];
        }
        if (atOnce > 1)
            std::sort(received.begin(), received.end());
        // Only archives get as far as the archiver.
        given.erase(std::remove_if(given.begin(), given.end(),
                                   [](const QString& archive) {
                                       return !kit::readFile(archive).startsWith(Signature);
                                   }),
                    given.end());
        QStringList expected = calls > 0 ? given : QStringList();
        if (atOnce > 1)
            std::sort(expected.begin(), expected.end());
        QCOMPARE(received, expected);
        int holding = 0;
        const QByteArray attached = Signature + encodedFile(m_root->filePath(comment));
        for (const QString& archive : m_archives)
            holding += kit::readFile(archive) == attached;
        QCOMPARE(holding, commented);
    }
    if (atOnce > 0) {
        QVERIFY2(mostAtOnce(log) <= atOnce, QByteArray::number(mostAtOnce(log)).constData());
        if (atOnce > 1) // the archivers sleep: the batch had them run side by side
            QVERIFY2(mostAtOnce(log) >= 2, QByteArray::number(mostAtOnce(log)).constData());
    }
    // Nothing is left in the private folder.
    QCOMPARE(QDir(privateFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Ctrl+C in a terminal goes to the whole foreground process group: the
// program, and (unless they are kept out of it) the archivers it started.
void TestCli::interruptLetsRunningArchiversFinish()
{
    const QString gate = m_root->filePath("gate");
    QProcess* process = start({"--attach", "--jobs", "2", "{root}/comment.mcw", "{archives 1-10}"},
                              {"FAKE_RAR_GATE=" + gate}, true);
    QVERIFY(process->waitForStarted());
    const qint64 pid = process->processId();
    // The two archivers are running and wait at the gate.
    QTRY_COMPARE_WITH_TIMEOUT(readLog(m_root->filePath("log")).size(), 2, 30000);
    // Ctrl+C: SIGINT to the program's whole process group.
    QCOMPARE(::kill(-pid_t(pid), SIGINT), 0);
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += process->readAllStandardError()).contains("прерывание"),
                             30000);
    QVERIFY(kit::writeFile(gate, "open"));
    QVERIFY(process->waitForFinished(60000));

    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 130);
    const QList<ArchiverCall> log = readLog(m_root->filePath("log"));
    QCOMPARE(log.size(), 2); // no archiver started after Ctrl+C
    for (const ArchiverCall& call : log)
        QVERIFY(call.end > 0); // and those that ran came to their end
    const QByteArray attached = Signature + encodedFile(m_root->filePath("comment.mcw"));
    QCOMPARE(kit::readFile(m_archives[0]), attached);
    QCOMPARE(kit::readFile(m_archives[1]), attached);
    QCOMPARE(kit::readFile(m_archives[2]), Signature);
    QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeLast(), "Прервано: комментарий добавлен к 2 из 10 архивов, ошибок: 0, "
                               "не запущено: 8.");
    lines.sort(); // the two archivers end in either order
    QCOMPARE(lines, QStringList({"готово: " + m_archives[0], "готово: " + m_archives[1]}));
    QCOMPARE(QDir(privateFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// ZIP archives take and give their comments, and RAR 5 archives give a
// stored one, with no archiver on the machine.
void TestCli::archivesWithoutArchiver()
{
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    const QStringList noArchiver{"PATH=/nonexistent"};
    QVERIFY(kit::writeFile(m_root->filePath("file.txt"), "the file's data\n"));
    const QStringList zips{m_root->filePath("a.zip"), m_root->filePath("b.zip"),
                           m_root->filePath("c.zip")};
    const QList<QStringList> options{{"-0"}, {"-9"}, {"-P", "secret"}};
    for (qsizetype i = 0; i < zips.size(); ++i)
        QVERIFY(kit::run("zip", QStringList{"-q"} + options[i] + QStringList{zips[i], "file.txt"},
                         {}, m_root->path())
                    .ok());
    const QByteArray encoded = encodedFile(m_root->filePath("comment.mcw"));

    auto runs = [&](const QStringList& arguments, int exitCode, QByteArray* out = nullptr,
                    QByteArray* err = nullptr) {
        QProcess* process = start(arguments, noArchiver);
        if (!process->waitForFinished(60000))
            return false;
        const QByteArray output = process->readAllStandardOutput();
        const QByteArray errors = process->readAllStandardError();
        if (out)
            *out = output;
        if (err)
            *err = errors;
        if (process->exitCode() != exitCode)
            qWarning("%s", (output + errors).constData());
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == exitCode;
    };

    QByteArray out;
    QByteArray err;
    QVERIFY(runs(QStringList{"--jobs", "2", "--attach", "{root}/comment.mcw"} + zips, 0, &out));
    QVERIFY2(out.endsWith("Готово: комментарий добавлен ко всем архивам (3).\n"), out.constData());
    for (const QString& zip : zips) {
        QCOMPARE(QByteArray::fromHex(
                     kit::zipEntries(zip).value(QStringLiteral("comment")).toString().toLatin1()),
                 encoded);
        QVERIFY(kit::run("unzip", {"-tq", "-P", "secret", zip}).ok());
    }
    QVERIFY(runs({"--show", "{root}/b.zip"}, 0, &out));
    QCOMPARE(out, encoded);
    // --plain: the text and line breaks alone, which ZIP tools show as they are.
    static const QRegularExpression sequence(QStringLiteral("\x1b\\[[0-9;]*[A-Za-z]"));
    const QByteArray plainForm = QString::fromUtf8(encoded).remove(sequence).toUtf8();
    QVERIFY(encoded.contains("\x1b[1;3") && !plainForm.contains('\x1b'));
    QVERIFY(runs({"--attach", "--plain", "{root}/comment.mcw", zips[1]}, 0, &out));
    QCOMPARE(QByteArray::fromHex(
                 kit::zipEntries(zips[1]).value(QStringLiteral("comment")).toString().toLatin1()),
             plainForm);
    const kit::Ran listed = kit::run("unzip", {"-z", zips[1]});
    QVERIFY2(listed.ok() && !listed.out.contains("^["), listed.out.constData());
    QVERIFY(runs({"--extract", "{root}/c.zip", "-o", "{root}/back.mcw"}, 0));
    QCOMPARE(encodedFile(m_root->filePath("back.mcw")), encoded);
    // Larger than a ZIP comment can be: refused before anything is written.
    const QByteArray before = kit::readFile(zips[0]);
    QVERIFY(runs({"--attach", "{root}/big.mcw", zips[0]}, 1, &out, &err));
    QVERIFY2(err.contains("архив ZIP вмещает не больше 65535 байт"), err.constData());
    QCOMPARE(kit::readFile(zips[0]), before);

    const QString rar = kit::rarFixtures();
    if (rar.isEmpty())
        QSKIP(kit::NoRarFixtures);
    QVERIFY(runs({"--show", rar + "/rar5-crc.rar"}, 0, &out, &err));
    QCOMPARE(out, QByteArray("RAR5 archive - crc\n"));
    QCOMPARE(err, QByteArray());
    QVERIFY(runs({"--show", rar + "/rar5-hpsw.rar"}, 1, &out, &err));
    QVERIFY2(err.contains("нужен пароль"), err.constData());
    QVERIFY(runs({"--show", rar + "/rar3-comment-plain.rar"}, 1, &out, &err));
    QVERIFY2(err.contains("читает только архиватор RAR (комментарий архива RAR 4 сжат)"),
             err.constData());
    QVERIFY(runs({"--show", "{root}/нет.rar"}, 1, &out, &err));
    QVERIFY2(err.contains("не найден"), err.constData());
    // A comment that is not UTF-8, which the archiver shows only up to the
    // first invalid byte: shown whole, with a note apart from it.
    const QByteArray latin1 = "caf\xe9 au lait";
    QVERIFY(kit::rar5WithComment(rar + "/rar5-crc.rar", latin1, m_root->filePath("latin1.rar")));
    QVERIFY(runs({"--show", "{root}/latin1.rar"}, 0, &out, &err));
    QCOMPARE(out, latin1);
    QVERIFY2(err.contains("комментарий не в UTF-8"), err.constData());
    // RAR 5 archives take the comment from the program itself; one it does
    // not write is refused with the reason, the others still written.
    for (const char* name : {"rar5-crc.rar", "rar5-solid.rar", "rar5-hpsw.rar"}) {
        const QString copy = m_root->filePath(QLatin1String(name));
        QVERIFY(QFile::copy(rar + u'/' + QLatin1String(name), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    }
    QVERIFY(runs({"--attach", "{root}/comment.mcw", "{root}/rar5-crc.rar", "{root}/rar5-solid.rar",
                  "{root}/rar5-hpsw.rar"},
                 1, &out, &err));
    QVERIFY2((out + err).contains("заголовки архива зашифрованы"), (out + err).constData());
    for (const char* name : {"rar5-crc.rar", "rar5-solid.rar"}) {
        QVERIFY(runs({"--show", "{root}/" + QLatin1String(name)}, 0, &out));
        QCOMPARE(out, encoded);
    }
    QCOMPARE(kit::readFile(m_root->filePath("rar5-hpsw.rar")),
             kit::readFile(rar + "/rar5-hpsw.rar"));
    // The archiver chosen, and missing: the RAR 5 archive is refused.
    QVERIFY(runs({"--attach", "--writer", "archiver", "{root}/comment.mcw", "{root}/rar5-crc.rar"},
                 1, &out, &err));
    QVERIFY(runs({"--attach", "--writer", "machine", "{root}/comment.mcw", "{root}/rar5-crc.rar"},
                 2, &out, &err));
    QVERIFY2(err.contains("--writer"), err.constData());
    QVERIFY(readLog(m_root->filePath("log")).isEmpty()); // no archiver ever ran
}

void TestCli::interruptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored"); // SIGINT ignored by whoever started the program
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message"); // in standard error once the signal came
    const QStringList attach{"--attach", "{root}/comment.mcw", "{archives 1-3}"};
    QTest::newRow("attach, SIGTERM") << attach << SIGTERM << false << 128 + SIGTERM
                                     << QByteArray("прерывание: новые архиваторы не запускаются");
    QTest::newRow("attach, SIGHUP") << attach << SIGHUP << false << 128 + SIGHUP
                                    << QByteArray("прерывание: новые архиваторы не запускаются");
    QTest::newRow("attach, Ctrl+C ignored by the starter")
        << attach << SIGINT << true << 0 << QByteArray();
    QTest::newRow("show, Ctrl+C") << QStringList{"--show", "{root}/commented.rar"} << SIGINT
                                  << false << 130
                                  << QByteArray("прерывание: ждем завершения архиватора");
    QTest::newRow("extract, SIGTERM")
        << QStringList{"--extract", "{root}/commented.rar", "-o", "{root}/back.mcw"} << SIGTERM
        << false << 128 + SIGTERM << QByteArray("прерывание: ждем завершения архиватора");
}

// Ctrl+C or a request to end while an archiver runs: the program waits for
// it and leaves no temporary file behind; a Ctrl+C ignored by whoever started
// the program stays ignored.
void TestCli::interruptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    const QString gate = m_root->filePath("gate");
    QProcess* process = start(arguments, {"FAKE_RAR_GATE=" + gate}, true, ignored);
    QVERIFY(process->waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(readLog(m_root->filePath("log")).size(), 1, 30000);
    // The terminal's Ctrl+C goes to the whole group; other signals to the
    // program alone.
    QCOMPARE(::kill(signal == SIGINT ? -pid_t(process->processId()) : pid_t(process->processId()),
                    signal),
             0);
    QByteArray errors;
    if (message.isEmpty())
        QTest::qWait(300);
    else
        QTRY_VERIFY_WITH_TIMEOUT((errors += process->readAllStandardError()).contains(message),
                                 30000);
    QCOMPARE(process->state(), QProcess::Running); // waiting for the archiver
    QVERIFY(kit::writeFile(gate, "open"));
    QVERIFY(process->waitForFinished(60000));
    errors += process->readAllStandardError();
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QVERIFY2(process->exitCode() == exitCode, errors.constData());
    if (arguments.first() == "--show")
        QCOMPARE(process->readAllStandardOutput(), QByteArray()); // stopped, nothing shown
    if (ignored)                                                  // nothing stopped the batch
        QCOMPARE(readLog(m_root->filePath("log")).size(), 3);
    QCOMPARE(QDir(privateFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// An archiver that hangs: the second Ctrl+C says what the program waits for,
// the third stops waiting. The archivers are never killed: they finish on
// their own, and the comment file they read is removed at the next start.
void TestCli::thirdInterruptStopsWaiting()
{
    const QString gate = m_root->filePath("gate");
    // The archivers end however the test ends.
    const auto openGate = qScopeGuard([&] { kit::writeFile(gate, "open"); });
    QProcess* process = start({"--attach", "--jobs", "2", "{root}/comment.mcw", "{archives 1-5}"},
                              {"FAKE_RAR_GATE=" + gate}, true);
    QVERIFY(process->waitForStarted());
    const pid_t group = -pid_t(process->processId());
    QTRY_COMPARE_WITH_TIMEOUT(readLog(m_root->filePath("log")).size(), 2, 30000);
    QByteArray errors;
    const auto interruptUntil = [&](const QByteArray& said) {
        if (::kill(group, SIGINT) != 0)
            return false;
        return QTest::qWaitFor(
            [&] { return (errors += process->readAllStandardError()).contains(said); }, 30000);
    };
    QVERIFY(interruptUntil("прерывание: новые архиваторы не запускаются"));
    QVERIFY(interruptUntil("ждем завершения запущенных архиваторов (2)"));
    QCOMPARE(process->state(), QProcess::Running);
    QVERIFY(interruptUntil("ожидание прекращено: архиваторы (2)"));
    // Reading its messages may already have seen the program end, and then
    // waitForFinished() has nothing left to wait for and says false.
    QVERIFY(process->state() == QProcess::NotRunning || process->waitForFinished(30000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 130);
    QCOMPARE(process->readAllStandardOutput(),
             QByteArray("Прервано: комментарий добавлен к 0 из 5 архивов, ошибок: 0, не "
                        "запущено: 3, без ответа: 2.\n"));
    // The archivers go on, and still find the comment file.
    QCOMPARE(QDir(privateFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(kit::writeFile(gate, "open"));
    QTRY_VERIFY_WITH_TIMEOUT(kit::readFile(m_archives[1]).size() > Signature.size(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(kit::readFile(m_archives[0]).size() > Signature.size(), 30000);
    const QByteArray attached = Signature + encodedFile(m_root->filePath("comment.mcw"));
    QCOMPARE(kit::readFile(m_archives[0]), attached);
    QCOMPARE(kit::readFile(m_archives[1]), attached);
    QCOMPARE(kit::readFile(m_archives[2]), Signature);
    // The next run removes what this one left.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QList<ArchiverCall> log = readLog(m_root->filePath("log"));
            return log.size() == 2 && log[0].end > 0 && log[1].end > 0;
        }(),
        30000);
    process = start({"--show", "{root}/commented.rar"});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(QDir(privateFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TestCli::RawRun TestCli::runRaw(const QList<QByteArray>& arguments, bool onTerminal,
                                const QStringList& settings)
{
    // QProcess would pass each argument through QString: bytes that are not
    // UTF-8 would not reach the program.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("PATH", QStringLiteral(FAKE_RAR_DIR) + ":" + variables.value("PATH"));
    variables.insert("XDG_RUNTIME_DIR", m_root->filePath("run"));
    variables.insert("FAKE_RAR_LOG", m_root->filePath("log"));
    // The program's own language and settings of the test's own, unless a
    // test says otherwise.
    variables.insert("LC_ALL", "C.UTF-8");
    variables.remove("LANGUAGE");
    variables.insert("XDG_CONFIG_HOME", m_root->filePath("config"));
    variables.remove("QT_QPA_PLATFORM");
    variables.remove("DISPLAY");
    variables.remove("WAYLAND_DISPLAY");
    for (const QString& setting : settings)
        variables.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QList<QByteArray> environment;
    for (const QString& setting : variables.toStringList())
        environment << setting.toUtf8();
    std::vector<char*> envp;
    for (QByteArray& setting : environment)
        envp.push_back(setting.data());
    envp.push_back(nullptr);
    QList<QByteArray> words{QByteArrayLiteral(TINTNOTE_EXE)};
    words += arguments;
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const QByteArray outPath = QFile::encodeName(m_root->filePath("raw-out"));
    const QByteArray errPath = QFile::encodeName(m_root->filePath("raw-err"));
    const QByteArray folder = QFile::encodeName(m_root->path());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int terminal = -1;
    int terminalSide = -1;
    if (onTerminal) {
        termios mode{};
        ::cfmakeraw(&mode);
        if (::openpty(&terminal, &terminalSide, nullptr, &mode, nullptr) != 0)
            return {};
        posix_spawn_file_actions_adddup2(&actions, terminalSide, 1);
        posix_spawn_file_actions_addclose(&actions, terminal);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t pid = 0;
    RawRun run;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (terminalSide >= 0)
        ::close(terminalSide);
    if (failed != 0) {
        if (terminal >= 0)
            ::close(terminal);
        return run;
    }
    if (terminal >= 0) {
        // Read as it comes (a terminal holds little); the read fails once
        // the program has ended and closed its side.
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got > 0)
                run.out.append(buffer, got);
            else if (got < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        ::close(terminal);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!onTerminal)
        run.out = kit::readRaw(outPath);
    run.err = kit::readRaw(errPath);
    QFile::remove(m_root->filePath("raw-out"));
    QFile::remove(m_root->filePath("raw-err"));
    return run;
}

// Names as a hostile archive, a script or a careless user gives them: each run
// changes exactly the file the user named, or, where the name cannot reach
// the system unchanged, nothing at all; no name reaches the terminal raw.
void TestCli::hostileNames_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("exitCode");
    // The one file the run changes ("" none), and what it then holds:
    // "attached" the archive with comment.mcw's comment, "encoded" the
    // bytes of comment.mcw.
    QTest::addColumn<QByteArray>("changed");
    QTest::addColumn<QByteArray>("holds");
    QTest::addColumn<QByteArray>("output");  // standard output exactly, unless "*"
    QTest::addColumn<QByteArray>("message"); // in standard error or output

    const QByteArray any("*");
    const QByteArray escName("a\\e]0;t\\a\\nb.rar");
    const QByteArray done("Готово: комментарий добавлен ко всем архивам (1).\n");

    // "lnk" leads to real/sub: lnk/.. is real, where the system goes.
    QTest::newRow("attach, link and ..")
        << QList<QByteArray>{"--attach", "comment.mcw", "lnk/../x.rar", "real/x.rar"} << 0
        << QByteArray("real/x.rar") << QByteArray("attached") << any
        << QByteArray("указан еще раз");
    QTest::newRow("attach, not UTF-8")
        << QList<QByteArray>{"--attach", "comment.mcw", "\xff.rar", "\xfe.rar"} << 2 << QByteArray()
        << QByteArray() << QByteArray() << QByteArray("«\\xff.rar»");
    QTest::newRow("attach, ESC and newline")
        << QList<QByteArray>{"--attach", "comment.mcw", "a\x1b]0;t\x07\nb.rar"} << 0
        << QByteArray("a\x1b]0;t\x07\nb.rar") << QByteArray("attached")
        << "готово: " + escName + "\n" + done << escName;
    QTest::newRow("attach, leading -")
        << QList<QByteArray>{"--attach", "comment.mcw", "--", "-x.rar"} << 0 << QByteArray("-x.rar")
        << QByteArray("attached") << "готово: -x.rar\n" + done << QByteArray();

    QTest::newRow("encode, link and ..")
        << QList<QByteArray>{"--encode", "comment.mcw", "-o", "lnk/../out.ans"} << 0
        << QByteArray("real/out.ans") << QByteArray("encoded") << QByteArray() << QByteArray();
    QTest::newRow("encode, not UTF-8")
        << QList<QByteArray>{"--encode", "comment.mcw", "-o", "\xff.ans"} << 2 << QByteArray()
        << QByteArray() << QByteArray() << QByteArray("«\\xff.ans»");
    QTest::newRow("encode, ESC and newline")
        << QList<QByteArray>{"--encode", "comment.mcw", "-o", "o\x1b[2J\n.ans"} << 0
        << QByteArray("o\x1b[2J\n.ans") << QByteArray("encoded") << QByteArray() << QByteArray();
    QTest::newRow("encode, leading -")
        << QList<QByteArray>{"--encode", "comment.mcw", "-o", "-out.ans"} << 0
        << QByteArray("-out.ans") << QByteArray("encoded") << QByteArray() << QByteArray();

    QTest::newRow("show, link and ..")
        << QList<QByteArray>{"--show", "lnk/../x.rar"} << 0 << QByteArray() << QByteArray()
        << QByteArray("real one") << QByteArray();
    QTest::newRow("show, not UTF-8") << QList<QByteArray>{"--show", "\xff.rar"} << 2 << QByteArray()
                                     << QByteArray() << QByteArray() << QByteArray("«\\xff.rar»");
    QTest::newRow("show, ESC and newline (missing)")
        << QList<QByteArray>{"--show", "m\x1b]0;t\x07\n.rar"} << 1 << QByteArray() << QByteArray()
        << QByteArray() << QByteArray("m\\e]0;t\\a\\n.rar");
    QTest::newRow("show, leading -")
        << QList<QByteArray>{"--show", "--", "-x.rar"} << 0 << QByteArray() << QByteArray()
        << QByteArray("dash") << QByteArray();
}

void TestCli::hostileNames()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, changed);
    QFETCH(QByteArray, holds);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, message);

    const QByteArray root = QFile::encodeName(m_root->path());
    QVERIFY(QDir(m_root->path()).mkpath("real/sub"));
    QVERIFY(QFile::link("real/sub", m_root->filePath("lnk")));
    QVERIFY(kit::writeRaw(root + "/x.rar", Signature + "wrong one"));
    QVERIFY(kit::writeRaw(root + "/real/x.rar", Signature + "real one"));
    QVERIFY(kit::writeRaw(root + "/-x.rar", Signature + "dash"));
    QVERIFY(kit::writeRaw(root + "/a\x1b]0;t\x07\nb.rar", Signature));
    // Two names that are not UTF-8, and the name both read as.
    QVERIFY(kit::writeRaw(root + "/\xff.rar", Signature));
    QVERIFY(kit::writeRaw(root + "/\xfe.rar", Signature));
    QVERIFY(kit::writeRaw(root + "/\xef\xbf\xbd.rar", Signature));
    QVERIFY(kit::writeRaw(root + "/\xef\xbf\xbd.ans", "keep"));

    const std::map<QByteArray, QByteArray> before = kit::snapshot(root);
    const RawRun run = runRaw(arguments);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    std::map<QByteArray, QByteArray> after = kit::snapshot(root);
    after.erase("log"); // the stand-in archiver's own

    QList<QByteArray> expected;
    if (!changed.isEmpty())
        expected << changed;
    QCOMPARE(kit::changedFiles(before, after), expected);
    const QByteArray comment = encodedFile(m_root->filePath("comment.mcw"));
    if (holds == "attached")
        QCOMPARE(after.at(changed), Signature + comment);
    else if (holds == "encoded")
        QCOMPARE(after.at(changed), comment);
    if (output != "*")
        QCOMPARE(run.out, output);
    if (!message.isEmpty())
        QVERIFY2((run.err + run.out).contains(message), (run.err + run.out).constData());
    // A name never reaches the terminal as the bytes that would act on it.
    QVERIFY2(!run.err.contains('\x1b'), run.err.constData());
    if (!arguments.contains("--show"))
        QVERIFY2(!run.out.contains('\x1b'), run.out.constData());
}

// A stranger's comment reaches a terminal only as the program understands
// it; a file or a pipe gets its exact bytes.
void TestCli::showOnTerminal()
{
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    const QByteArray comment = "Hello\r\n"
                               "\x1b]52;c;aGVsbG8=\x07" // writes the clipboard
                               "\x1b]0;owned\x07"       // the window's title
                               "\x1bP+q544e\x1b\\" // a query the terminal answers as typed input
                               "\x1b[?1049h"       // the alternate screen
                               "\xc2\x9b"
                               "2J\xc2\x9d"
                               "0;c1\x07"              // C1 CSI and OSC
                               "\x1b[8mhidden\x1b[0m " // concealed text
                               "\xe2\x80\x8f"          // RLM
                               "\x1b[1;31mred\x1b[0m\r\n"
                               "\x1b]2;never ends"; // an unterminated string at the end
    const QString archive = m_root->filePath("hostile.zip");
    const kit::Ran made = kit::run(kit::python(), {"-c",
                                                   "import sys, zipfile\n"
                                                   "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                   "    z.writestr('a.txt', 'a')\n"
                                                   "    z.comment = bytes.fromhex(sys.argv[2])\n",
                                                   archive, QString::fromLatin1(comment.toHex())});
    QVERIFY2(made.exitCode == 0, made.err.constData());

    const RawRun piped = runRaw({"--show", "hostile.zip"});
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.out, comment);
    QCOMPARE(piped.err, QByteArray());

    const RawRun shown = runRaw({"--show", "hostile.zip"}, true);
    QCOMPARE(shown.exitCode, 0);
    // Only the encoder's own sequences: colours and the indent.
    static const QRegularExpression own(QStringLiteral("\x1b\\[[0-9;]*[mC]"));
    QString rest = QString::fromUtf8(shown.out);
    rest.remove(own);
    for (const QChar c : std::as_const(rest))
        QVERIFY2((c >= u' ' && (c < QChar(0x7F) || c > QChar(0x9F))) || c == u'\n',
                 qPrintable(
                     QStringLiteral("U+%1 in %2").arg(c.unicode(), 4, 16, QChar(u'0')).arg(rest)));
    QVERIFY2(!rest.contains(QChar(0x200F)), qPrintable(rest));
    for (const char* text : {"Hello", "hidden", "red"})
        QVERIFY2(rest.contains(QLatin1String(text)), qPrintable(rest));
    QVERIFY(shown.out.endsWith("\n"));
    QVERIFY(shown.out.contains("\x1b[1;31mred"));
    // What was left out is said apart from the comment.
    QVERIFY2(shown.err.contains("пропущено управляющих последовательностей"),
             shown.err.constData());

    const RawRun plain = runRaw({"--show", "--plain", "hostile.zip"}, true);
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(!plain.out.contains('\x1b') && !plain.out.contains("\xe2\x80\x8f"),
             plain.out.constData());
    QVERIFY2(plain.out.startsWith("Hello\n"), plain.out.constData());
}

// On a terminal the progress line counts the archives done: it never says
// all are done while an archiver still runs.
void TestCli::progressLine()
{
    QList<QByteArray> arguments{"--jobs", "2", "--attach", "comment.mcw"};
    for (int i = 1; i <= 4; ++i)
        arguments << QFile::encodeName(m_archives.at(i - 1));
    const RawRun run = runRaw(arguments, true, {"FAKE_RAR_SLEEP_MS=150"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    static const QRegularExpression progress(QStringLiteral("\\[(\\d+)/4\\] (том \\d+\\.rar)"));
    QStringList shown;
    for (auto it = progress.globalMatch(QString::fromUtf8(run.out)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        shown << match.captured(0);
        QVERIFY2(match.captured(1).toInt() < 4, qPrintable(match.captured(0)));
    }
    // Two started at once, then one more as each of the first ends.
    QVERIFY2(shown.size() >= 4, qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("[0/4] том 2.rar")), qPrintable(shown.join(u'|')));
    QVERIFY2(run.out.endsWith("Готово: комментарий добавлен ко всем архивам (4).\n"),
             run.out.constData());
}

// The language of help and messages: --lang, else the stored setting, else the
// system's (Russian for the C locale); messages on standard error only.
void TestCli::languages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale"); // LC_ALL
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // the whole standard output (standard error on exit 2)

    const QString russianHelp =
        "Использование:\n  tintnote \\[FILE\\]\n.*\n  --lang LANG       Язык интерфейса .*"
        "\n  -h, --help        Показать эту справку\\.\n.*нажатием Ctrl\\+C\\.\n";
    const QString englishHelp =
        "Usage:\n  tintnote \\[FILE\\]\n.*\nModes:\n.*\n  --lang LANG       Language of the "
        "interface .*\n  -h, --help        Show this help\\.\n.*by Ctrl\\+C\\.\n";
    QTest::newRow("C locale") << QStringList{"--help"} << "C.UTF-8"
                              << "" << 0 << russianHelp;
    QTest::newRow("Russian locale") << QStringList{"--help"} << "ru_RU.UTF-8"
                                    << "" << 0 << russianHelp;
    QTest::newRow("English locale") << QStringList{"--help"} << "en_GB.UTF-8"
                                    << "" << 0 << englishHelp;
    QTest::newRow("German locale") << QStringList{"-h"} << "de_DE.UTF-8"
                                   << "" << 0 << englishHelp;
    QTest::newRow("--lang ru over the locale")
        << QStringList{"--help", "--lang", "ru"} << "en_US.UTF-8"
        << "" << 0 << russianHelp;
    QTest::newRow("--lang en over the locale")
        << QStringList{"--lang=en", "--help"} << "ru_RU.UTF-8"
        << "" << 0 << englishHelp;
    QTest::newRow("setting over the locale") << QStringList{"--help"} << "C.UTF-8"
                                             << "en" << 0 << englishHelp;
    QTest::newRow("--lang over the setting") << QStringList{"--help", "--lang", "ru"} << "C.UTF-8"
                                             << "en" << 0 << russianHelp;
    QTest::newRow("wrong usage, English")
        << QStringList{"--colour"} << "en_US.UTF-8"
        << "" << 2 << "tintnote: unknown option '--colour'\nHelp: tintnote --help\n";
    QTest::newRow("wrong usage after --lang en")
        << QStringList{"--lang", "en", "--jobs", "2", "{root}/comment.mcw"} << "C.UTF-8"
        << "" << 2 << "tintnote: option --jobs works only with --attach\nHelp: tintnote --help\n";
    QTest::newRow("wrong usage, setting en")
        << QStringList{"--colour"} << "C.UTF-8"
        << "en" << 2 << "tintnote: unknown option '--colour'\nHelp: tintnote --help\n";
    QTest::newRow("wrong usage, Russian")
        << QStringList{"--colour"} << "C.UTF-8"
        << "" << 2 << "tintnote: неизвестный параметр «--colour»\nСправка: tintnote --help\n";
    QTest::newRow("unknown language")
        << QStringList{"--lang", "fr", "--help"} << "ru_RU.UTF-8"
        << "" << 2
        << "tintnote: неизвестный язык «fr»: можно ru или en\nСправка: tintnote --help\n";
}

void TestCli::languages()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, setting);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    if (!setting.isEmpty()) {
        settings::FileStore store(m_root->filePath("config/tintnote"));
        settings::SetLanguage(store, setting);
        QCOMPARE(settings::Language(store), setting);
    }
    QProcess* process = start(arguments, {"LC_ALL=" + locale});
    QVERIFY(process->waitForFinished(30000));
    const QString out = QString::fromUtf8(process->readAllStandardOutput());
    const QString err = QString::fromUtf8(process->readAllStandardError());
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QVERIFY2(process->exitCode() == exitCode, qPrintable(err));
    // Help goes to standard output, a wrong command line to standard error.
    QCOMPARE(exitCode == 2 ? out : err, QString());
    const QString text = exitCode == 2 ? err : out;
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(output),
                                     QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(text).hasMatch(), qPrintable(text));
    // English is English throughout.
    if (output.startsWith("Usage") || output.contains("Help:")) {
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        QVERIFY2(!text.contains(cyrillic), qPrintable(text));
    }
}

// Each archive that failed gets its line on standard error; what was done,
// and the summary, on standard output.
void TestCli::failuresGoToStandardError()
{
    QProcess* process =
        start({"--attach", "{root}/comment.mcw", "{archives 16-17}", "{archives 33-34}"});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()),
             "готово: " + m_archives[15] + "\nготово: " + m_archives[33] +
                 "\nГотово с ошибками: комментарий добавлен к 2 из 4 архивов, ошибок: 2.\n");
    const QStringList errors =
        QString::fromUtf8(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[0].startsWith("ошибка: Архив \"" + m_archives[16] + "\" не найден"),
             qPrintable(errors[0]));
    QVERIFY2(errors[1].startsWith("ошибка: Файл \"" + m_archives[32] + "\" не архив"),
             qPrintable(errors[1]));
}

// --extract and --encode -o never write over the file they read, under any
// of its names: refused as a wrong command line, the file as it was.
void TestCli::neverOverItsOwnInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");

    const QString archive = "{root}/commented.rar";
    const QString comment = "{root}/comment.mcw";
    QTest::newRow("extract, the same name")
        << QStringList{"--extract", archive, "-o", archive} << "commented.rar";
    QTest::newRow("extract, through a link")
        << QStringList{"--extract", archive, "-o", "{root}/link.rar"} << "commented.rar";
    QTest::newRow("extract, through a folder link and ..")
        << QStringList{"--extract", "{root}/archives/commented.rar", "-o",
                       "{root}/deep/../commented.rar"}
        << "archives/commented.rar";
    QTest::newRow("extract, a hard link")
        << QStringList{"--extract", archive, "-o", "{root}/hard.rar"} << "commented.rar";
    QTest::newRow("encode, the same name")
        << QStringList{"--encode", comment, "-o", comment} << "comment.mcw";
    QTest::newRow("encode, through a link")
        << QStringList{"--encode", comment, "-o", "{root}/link.mcw"} << "comment.mcw";
}

void TestCli::neverOverItsOwnInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    const QString root = m_root->path();
    QVERIFY(QFile::link(root + "/commented.rar", root + "/link.rar"));
    QVERIFY(QFile::link(root + "/comment.mcw", root + "/link.mcw"));
    QVERIFY(::link(QFile::encodeName(root + "/commented.rar").constData(),
                   QFile::encodeName(root + "/hard.rar").constData()) == 0);
    // "deep" leads two folders down: the system's ".." after it is
    // "archives", where the text's would be the root.
    QVERIFY(QDir(root).mkpath("archives/sub"));
    QVERIFY(QFile::link(root + "/archives/sub", root + "/deep"));
    QVERIFY(QFile::copy(root + "/commented.rar", root + "/archives/commented.rar"));
    const QString path = root + "/" + input;
    const QByteArray before = kit::readFile(path);

    QProcess* process = start(arguments);
    QVERIFY(process->waitForFinished(60000));
    const QByteArray err = process->readAllStandardError();
    QCOMPARE(process->exitCode(), 2);
    QVERIFY2(err.startsWith("tintnote: «") && err.contains("не записывается поверх"),
             err.constData());
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
    QCOMPARE(kit::readFile(path), before);
    // Nothing was read: the archiver never ran.
    QCOMPARE(readLog(m_root->filePath("log")).size(), 0);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
