// The command line of the real program: command lines against the exit
// status, the standard output and what the stand-in archiver (on PATH)
// received, with the private temporary folder in a folder of the test.
#include "archive/commentencoder.h"
#include "editor/commentdocument.h"
#include "files/commentfiles.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <csignal>
#include <map>
#include <unistd.h>

namespace
{

const QByteArray Signature("Rar!\x1a\x07\x01\x00", 8);

// A comment file: "Ирис" in red, then " b" and a second line in the default colour.
const QByteArray CommentRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 "
                            "\\u1048?\\u1088?\\u1080?\\u1089?\\cf0  b\\par d}");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
    for (const QByteArray& line : readFile(path).split('\n')) {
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

private:
    QProcess* start(const QStringList& arguments);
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
    QVERIFY(writeFile(m_root->filePath("comment.mcw"), CommentRtf));
    // Larger than an archive comment can be.
    QVERIFY(writeFile(m_root->filePath("big.mcw"),
                      "{\\rtf1 " + QByteArray(300 * 1024, 'x') + "\\par}"));
    QVERIFY(QDir(m_root->path()).mkpath("archives"));
    m_archives.clear();
    for (int i = 1; i <= 50; ++i) {
        const QString path = m_root->filePath(QStringLiteral("archives/том %1.rar").arg(i));
        // Number 17 is missing; number 33 is no archive at all.
        if (i != 17)
            QVERIFY(writeFile(path, i == 33 ? QByteArray("not an archive") : Signature));
        m_archives << path;
    }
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

QProcess* TestCli::start(const QStringList& arguments)
{
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QStringLiteral(FAKE_RAR_DIR) + ":" + environment.value("PATH"));
    environment.insert("XDG_RUNTIME_DIR", m_root->filePath("run"));
    environment.insert("FAKE_RAR_LOG", m_root->filePath("log"));
    environment.remove("QT_QPA_PLATFORM"); // the program chooses its platform itself
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    m_process->setProcessEnvironment(environment);
    m_process->setWorkingDirectory(m_root->path());
    m_process->start(QStringLiteral(TINTNOTE_EXE), expand(arguments));
    return m_process.get();
}

void TestCli::commandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The whole standard output matches this; "{encoded}" stands for the
    // comment's bytes as the archiver receives them.
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("calls");     // runs of the archiver
    QTest::addColumn<int>("commented"); // archives holding the comment afterwards
    QTest::addColumn<int>("atOnce");    // the most archivers at once may not exceed it

    const QString none;
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Использование:\\n.*--attach.*" << 0 << 0
                          << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0 << "tintnote 1\\.0\\.0\\n"
                             << 0 << 0 << 0;
    QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << none << 0 << 0 << 0;
    QTest::newRow("two modes") << QStringList{"--encode", "--show", "{root}/comment.mcw"} << 2
                               << none << 0 << 0 << 0;
    QTest::newRow("extract without -o")
        << QStringList{"--extract", "{root}/archives/том 1.rar"} << 2 << none << 0 << 0 << 0;
    QTest::newRow("jobs not a number")
        << QStringList{"--attach", "--jobs", "many", "{root}/comment.mcw", "{archives 1-2}"} << 2
        << none << 0 << 0 << 0;
    QTest::newRow("attach without archives")
        << QStringList{"--attach", "{root}/comment.mcw"} << 2 << none << 0 << 0 << 0;
    QTest::newRow("encode") << QStringList{"--encode", "{root}/comment.mcw"} << 0 << "{encoded}"
                            << 0 << 0 << 0;
    QTest::newRow("encode unreadable")
        << QStringList{"--encode", "{root}/nothing.mcw"} << 1 << none << 0 << 0 << 0;
}

void TestCli::commandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(int, calls);
    QFETCH(int, commented);
    QFETCH(int, atOnce);

    QProcess* process = start(arguments);
    QVERIFY(process->waitForFinished(60000));
    const QByteArray out = process->readAllStandardOutput();
    const QByteArray err = process->readAllStandardError();
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QVERIFY2(process->exitCode() == exitCode, err.constData());
    if (exitCode == 2) // wrong usage: the message and the way to help, nothing else
        QVERIFY2(err.startsWith("tintnote: ") && err.endsWith("Справка: tintnote --help\n"),
                 err.constData());

    const QByteArray encoded = encodedFile(m_root->filePath("comment.mcw"));
    if (output == "{encoded}") {
        QCOMPARE(out, encoded);
    } else {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(output),
                                         QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(pattern.match(QString::fromUtf8(out)).hasMatch(), out.constData());
    }

    const QList<ArchiverCall> log = readLog(m_root->filePath("log"));
    QCOMPARE(log.size(), calls);
    int holding = 0;
    for (const QString& archive : m_archives)
        holding += readFile(archive) == Signature + encoded;
    QCOMPARE(holding, commented);
    if (atOnce > 0)
        QVERIFY2(mostAtOnce(log) <= atOnce, QByteArray::number(mostAtOnce(log)).constData());
    // Nothing is left in the private folder.
    QCOMPARE(QDir(privateFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
