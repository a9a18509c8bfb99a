// The splice writer: a file rewritten from ranges of the old one and new
// bytes, with the old one's identity, permission bits and links kept, two
// rewrites of one file one after the other, and every failure (a flush, a full
// disk, a change by someone else, a read-only file) leaving the file as it was.
// The system's flush calls are wrapped in this binary (-Wl,--wrap), so that a
// test can make the real fsync and fdatasync fail.
#include "kit/asuser.h"
#include "kit/files.h"
#include "platform/safewrite.h"
#include "platform/splicewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::SpliceCheck;
using platform::SpliceError;
using platform::SplicePiece;
using Pieces = std::vector<SplicePiece>;

// The real calls, and the wrappers the writers call instead.
extern "C" int __real_fsync(int fd);
extern "C" int __real_fdatasync(int fd);

namespace
{

std::atomic<int> failFlushes{0}; // the number of flushes still to fail
std::atomic<int> flushes{0};     // flushes asked for

int flushOr(int fd, int (*real)(int))
{
    ++flushes;
    if (failFlushes > 0) {
        --failFlushes;
        errno = EIO;
        return -1;
    }
    return real(fd);
}

} // namespace

extern "C" int __wrap_fsync(int fd)
{
    return flushOr(fd, &__real_fsync);
}

extern "C" int __wrap_fdatasync(int fd)
{
    return flushOr(fd, &__real_fdatasync);
}

Q_DECLARE_METATYPE(SpliceError::Kind)

namespace
{

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

struct stat statOf(const QString& path)
{
    struct stat st {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The files in `dir` but the ones named.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs the writer over `path` with `pieces` planned from what it opened.
bool splice(const QString& path, const Pieces& pieces, SpliceError* error,
            std::function<void()> beforeReplace = {}, const std::vector<SpliceCheck>& checks = {})
{
    platform::SpliceWriter writer(path);
    if (!writer.Open(error))
        return false;
    writer.SetBeforeReplace(std::move(beforeReplace));
    return writer.Write(pieces, checks, error);
}

} // namespace

class TestSpliceWrite : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failFlushes = 0;
        flushes = 0;
    }
    void pieces_data();
    void pieces();
    void keepsModeAndOwner_data();
    void keepsModeAndOwner();
    void realFolderThroughLinks();
    void hardLinkKept_data();
    void hardLinkKept();
    void hardLinkTailTooLarge();
    void changedMeanwhile_data();
    void changedMeanwhile();
    void failedFlush();
    void checkWritten_data();
    void checkWritten();
    void safeWritesFlushForReal();
    void readOnlyFile();
    void rewritesOneAfterAnother();
    void fullDisk();
};

void TestSpliceWrite::pieces_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("tail replaced") << 0;
    QTest::newRow("bytes inserted in the middle") << 1;
    QTest::newRow("ranges reordered, new bytes around them") << 2;
    QTest::newRow("shortened") << 3;
    QTest::newRow("only new bytes") << 4;
}

// The new file is exactly the pieces, whatever their order and size (large
// enough that the system copies in several steps).
void TestSpliceWrite::pieces()
{
    QFETCH(int, layout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("архив.zip"));
    const QByteArray old = randomBytes(3 * 1024 * 1024 + 17, 7);
    QVERIFY(kit::writeFile(path, old));
    const QByteArray added = "new bytes \x1b[1;31m\xd0\x9f\r\n";
    Pieces pieces;
    QByteArray expected;
    switch (layout) {
    case 0:
        pieces = {SplicePiece::Kept(0, old.size() - 100), SplicePiece::Added(added)};
        expected = old.left(old.size() - 100) + added;
        break;
    case 1:
        pieces = {SplicePiece::Kept(0, 1000), SplicePiece::Added(added),
                  SplicePiece::Kept(1000, old.size() - 1000)};
        expected = old.left(1000) + added + old.mid(1000);
        break;
    case 2:
        pieces = {SplicePiece::Added(added), SplicePiece::Kept(2000000, old.size() - 2000000),
                  SplicePiece::Added("|"), SplicePiece::Kept(0, 2000000)};
        expected = added + old.mid(2000000) + "|" + old.left(2000000);
        break;
    case 3:
        pieces = {SplicePiece::Kept(0, 12345)};
        expected = old.left(12345);
        break;
    default:
        pieces = {SplicePiece::Added(added)};
        expected = added;
    }
    const ino_t before = statOf(path).st_ino;
    SpliceError error;
    QVERIFY2(splice(path, pieces, &error), qPrintable(error.reason));
    QCOMPARE(kit::readFile(path), expected);
    QVERIFY(statOf(path).st_ino != before); // a new file took its place
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("архив.zip")});
    QVERIFY(flushes >= 1);

    // A piece past the end is the caller's mistake: refused, nothing written.
    QVERIFY(!splice(path, {SplicePiece::Kept(10, expected.size())}, &error));
    QCOMPARE(error.kind, SpliceError::Kind::Plan);
    QCOMPARE(kit::readFile(path), expected);
}

void TestSpliceWrite::keepsModeAndOwner_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("0640") << 0640u << false;
    QTest::newRow("read-only 0444 (root writes it)") << 0444u << false;
    QTest::newRow("setgid 2640") << 02640u << false;
    QTest::newRow("sticky 1644") << 01644u << false;
    QTest::newRow("setgid, another owner and group") << 02660u << true;
}

void TestSpliceWrite::keepsModeAndOwner()
{
    QFETCH(uint, mode);
    QFETCH(bool, otherOwner);
    if (::geteuid() != 0 && (otherOwner || !(mode & 0200)))
        QSKIP("needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QVERIFY(kit::writeFile(path, "old bytes"));
    const QByteArray name = QFile::encodeName(path);
    if (otherOwner)
        QCOMPARE(::chown(name.constData(), kit::Nobody, kit::Nobody), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);
    SpliceError error;
    QVERIFY2(splice(path, {SplicePiece::Kept(0, 4), SplicePiece::Added("new")}, &error),
             qPrintable(error.reason));
    QCOMPARE(kit::readFile(path), QByteArray("old new"));
    const struct stat st = statOf(path);
    QCOMPARE(uint(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid, otherOwner ? kit::Nobody : ::geteuid());
    QCOMPARE(st.st_gid, otherOwner ? gid_t(kit::Nobody) : ::getegid());
}

// "link/../a.zip" is the parent of the link's target, as the system resolves
// it, not the folder the text names: the new file is made there.
void TestSpliceWrite::realFolderThroughLinks()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(real + QStringLiteral("/inner")));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(QFile::link(real + QStringLiteral("/inner"), other + QStringLiteral("/link")));
    QVERIFY(kit::writeFile(real + QStringLiteral("/a.zip"), "the real one"));
    QVERIFY(kit::writeFile(other + QStringLiteral("/a.zip"), "a namesake"));
    // And a link to the file itself, which stays a link.
    QVERIFY(QFile::link(other + QStringLiteral("/link/../a.zip"),
                        other + QStringLiteral("/alias.zip")));

    for (const QString& path :
         {other + QStringLiteral("/link/../a.zip"), other + QStringLiteral("/alias.zip")}) {
        platform::SpliceWriter writer(path);
        SpliceError error;
        QVERIFY2(writer.Open(&error), qPrintable(error.reason));
        QCOMPARE(writer.RealPath(), QFileInfo(real + QStringLiteral("/a.zip")).canonicalFilePath());
        const qint64 size = writer.Source().size();
        QVERIFY2(writer.Write({SplicePiece::Kept(0, size), SplicePiece::Added("+")}, {}, &error),
                 qPrintable(error.reason));
    }
    QCOMPARE(kit::readFile(real + QStringLiteral("/a.zip")), QByteArray("the real one++"));
    QCOMPARE(kit::readFile(other + QStringLiteral("/a.zip")), QByteArray("a namesake"));
    QVERIFY(QFileInfo(other + QStringLiteral("/alias.zip")).isSymLink());
    QCOMPARE(filesIn(real), QStringList{QStringLiteral("a.zip")});
    QCOMPARE(filesIn(other), (QStringList{QStringLiteral("a.zip"), QStringLiteral("alias.zip")}));
}

void TestSpliceWrite::hardLinkKept_data()
{
    QTest::addColumn<int>("grow"); // bytes the tail grows by (negative: shrinks)
    QTest::newRow("longer tail") << 300;
    QTest::newRow("shorter tail") << -300;
    QTest::newRow("flush of the tail fails") << 0;
}

// A file with two names keeps both: its tail is rewritten in place once the
// complete new file is on the disk, and written back when that fails.
void TestSpliceWrite::hardLinkKept()
{
    QFETCH(int, grow);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    const QString second = dir.filePath(QStringLiteral("b.zip"));
    const QByteArray old = randomBytes(200000, 3);
    QVERIFY(kit::writeFile(path, old));
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) ==
            0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    const struct stat before = statOf(path);
    const QByteArray tail(1000 + grow, 't');
    const Pieces pieces{SplicePiece::Kept(0, old.size() - 1000), SplicePiece::Added(tail)};
    SpliceError error;
    const bool ok = splice(path, pieces, &error, [&] {
        // The copy is on the disk; the flush of the old file's new tail fails.
        if (grow == 0)
            failFlushes = 1;
    });
    QCOMPARE(ok, grow != 0);
    const QByteArray expected = ok ? old.left(old.size() - 1000) + tail : old;
    QCOMPARE(kit::readFile(path), expected);
    QCOMPARE(kit::readFile(second), expected);
    const struct stat after = statOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("a.zip"), QStringLiteral("b.zip")}));
    if (!ok)
        QVERIFY2(error.reason.contains(QStringLiteral("ввода-вывода")), qPrintable(error.reason));
}

void TestSpliceWrite::hardLinkTailTooLarge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(platform::MaxInPlaceTail + 10)); // sparse
    file.close();
    QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("symbolic.zip"))));
    QVERIFY(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("b.zip"))).constData()) == 0);
    SpliceError error;
    // Through the symbolic link: the file it names is the linked one.
    QVERIFY(!splice(dir.filePath(QStringLiteral("symbolic.zip")),
                    {SplicePiece::Added("x"), SplicePiece::Kept(0, platform::MaxInPlaceTail + 10)},
                    &error));
    QCOMPARE(error.kind, SpliceError::Kind::TooLarge);
    QVERIFY2(error.reason.contains(QStringLiteral("жёсткие ссылки")), qPrintable(error.reason));
    QCOMPARE(QFileInfo(path).size(), platform::MaxInPlaceTail + 10);
    QCOMPARE(filesIn(dir.path()).size(), 3);
}

void TestSpliceWrite::changedMeanwhile_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("appended") << "append";
    QTest::newRow("replaced by another file") << "replace";
    QTest::newRow("checked bytes rewritten, same size") << "rewrite";
    QTest::newRow("removed") << "remove";
}

// Someone else changes the file after the new one is written and flushed:
// the new one is dropped and the file stays as that program left it.
void TestSpliceWrite::changedMeanwhile()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    const QByteArray old = randomBytes(100000, 5);
    QVERIFY(kit::writeFile(path, old));
    QByteArray expected;
    auto meanwhile = [&] {
        if (change == u"append") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("appended");
            expected = old + "appended";
        } else if (change == u"replace") {
            expected = randomBytes(old.size(), 6);
            QVERIFY(kit::writeFile(path + QStringLiteral(".new"), expected));
            QVERIFY(QFile::rename(path + QStringLiteral(".new"), path) ||
                    ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        } else if (change == u"rewrite") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(old.size() - 10));
            file.write("0123456789");
            expected = old.left(old.size() - 10) + "0123456789";
        } else {
            QVERIFY(QFile::remove(path));
        }
    };
    SpliceError error;
    QVERIFY(!splice(path, {SplicePiece::Kept(0, old.size() - 10), SplicePiece::Added("tail")},
                    &error, meanwhile, {SpliceCheck{old.size() - 10, old.right(10)}}));
    QCOMPARE(error.kind, SpliceError::Kind::Changed);
    if (change == u"remove")
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(kit::readFile(path), expected);
    QCOMPARE(filesIn(dir.path()),
             change == u"remove" ? QStringList() : QStringList{QStringLiteral("a.zip")});
}

// The real fdatasync fails: the rewrite fails and the file is as it was.
void TestSpliceWrite::failedFlush()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    const QByteArray old = randomBytes(50000, 9);
    QVERIFY(kit::writeFile(path, old));
    const ino_t before = statOf(path).st_ino;
    failFlushes = 1;
    SpliceError error;
    QVERIFY(!splice(path, {SplicePiece::Kept(0, 100), SplicePiece::Added("x")}, &error));
    QCOMPARE(error.number, EIO);
    QVERIFY2(error.reason.contains(QStringLiteral("ввода-вывода")), qPrintable(error.reason));
    QCOMPARE(kit::readFile(path), old);
    QCOMPARE(statOf(path).st_ino, before);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.zip")});
}

void TestSpliceWrite::checkWritten_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("linked");
    QTest::newRow("accepted") << true << false;
    QTest::newRow("refused") << false << false;
    QTest::newRow("refused, hard-linked") << false << true;
}

// The caller's check reads the new file as it is on the disk, before the
// replace; a refusal leaves the old file and nothing beside it.
void TestSpliceWrite::checkWritten()
{
    QFETCH(bool, accept);
    QFETCH(bool, linked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    const QByteArray old = randomBytes(300000, 13);
    QVERIFY(kit::writeFile(path, old));
    QStringList names{QStringLiteral("a.zip")};
    if (linked) {
        names.prepend(QStringLiteral("Link.zip"));
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(dir.filePath(names.first())).constData()),
                 0);
    }
    const ino_t before = statOf(path).st_ino;
    const QByteArray expected = old.left(1000) + "inserted" + old.mid(1000);
    QByteArray seen;
    int flushesBefore = -1;
    platform::SpliceWriter writer(path);
    SpliceError error;
    QVERIFY(writer.Open(&error));
    writer.SetCheckWritten([&](QFile& written, QString* problem) {
        seen = written.readAll();
        flushesBefore = flushes;
        if (!accept)
            *problem = QStringLiteral("не то, что задумано");
        return accept;
    });
    const bool ok = writer.Write({SplicePiece::Kept(0, 1000), SplicePiece::Added("inserted"),
                                  SplicePiece::Kept(1000, old.size() - 1000)},
                                 {}, &error);
    QCOMPARE(seen, expected);
    QVERIFY(flushesBefore >= 1); // read back once it was on the disk
    QCOMPARE(ok, accept);
    QCOMPARE(kit::readFile(path), accept ? expected : old);
    QCOMPARE(filesIn(dir.path()), names);
    if (accept)
        return;
    QCOMPARE(error.kind, SpliceError::Kind::Unverified);
    QCOMPARE(error.reason, QStringLiteral("не то, что задумано"));
    QCOMPARE(statOf(path).st_ino, before);
}

// The program's other writes (comment files, settings) flush with the real
// fsync too: when it fails, they fail.
void TestSpliceWrite::safeWritesFlushForReal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.mcw"));
    QVERIFY(kit::writeFile(path, "old"));
    platform::WriteError error;
    failFlushes = 1;
    QVERIFY(!platform::WriteFileAtomically(path, "new", &error));
    QCOMPARE(error.number, EIO);
    QCOMPARE(kit::readFile(path), QByteArray("old"));
    failFlushes = 1;
    const QString fresh = dir.filePath(QStringLiteral("zv-1.tmp"));
    QVERIFY(!platform::WriteNewFile(fresh, "comment", &error));
    QCOMPARE(error.number, EIO);
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(failFlushes.load(), 0);
}

// A file whose bits forbid writing is not replaced behind them, and is named
// as read-only (not its folder).
void TestSpliceWrite::readOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QVERIFY(kit::writeFile(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    std::unique_ptr<kit::AsUser> user;
    if (::geteuid() == 0) {
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kit::Nobody, kit::Nobody), 0);
        user = std::make_unique<kit::AsUser>(kit::Nobody);
        QVERIFY(user->ok());
    }
    SpliceError error;
    const bool ok = splice(path, {SplicePiece::Added("new")}, &error);
    user.reset();
    QVERIFY(!ok);
    QCOMPARE(error.kind, SpliceError::Kind::ReadOnly);
    QVERIFY2(error.reason.contains(QStringLiteral("только для чтения")), qPrintable(error.reason));
    QCOMPARE(kit::readFile(path), QByteArray("old"));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.zip")});
}

// Two rewrites of one file: the second waits for the first's lock and then
// plans from the file the first wrote, so that neither change is lost.
void TestSpliceWrite::rewritesOneAfterAnother()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QVERIFY(kit::writeFile(path, "start"));
    auto append = [&](const QByteArray& bytes, const std::function<void()>& beforeReplace) {
        platform::SpliceWriter writer(path);
        SpliceError error;
        if (!writer.Open(&error))
            return false;
        writer.SetBeforeReplace(beforeReplace);
        const qint64 size = writer.Source().size();
        return writer.Write({SplicePiece::Kept(0, size), SplicePiece::Added(bytes)}, {}, &error);
    };
    bool secondOk = false;
    std::unique_ptr<QThread> second;
    const bool firstOk = append("+first", [&] {
        // The second rewrite starts while the first holds the lock, and is
        // let go only once the system shows it waiting for the lock.
        second.reset(QThread::create([&] { secondOk = append("+second", {}); }));
        second->start();
        for (int i = 0; i < 10000; ++i) {
            if (kit::readFile(QStringLiteral("/proc/locks")).contains("->"))
                return;
            QThread::msleep(1);
        }
        QFAIL("the second rewrite never waited for the lock");
    });
    QVERIFY(second);
    QVERIFY(second->wait(60000));
    QVERIFY(firstOk);
    QVERIFY(secondOk);
    QCOMPARE(kit::readFile(path), QByteArray("start+first+second"));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.zip")});
}

// A 64 KiB file system: no room for the copy; the file stays.
void TestSpliceWrite::fullDisk()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small filesystem needs root");
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tintnote-test", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP(qPrintable(QStringLiteral("no tmpfs here: ") + qt_error_string(errno)));
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{mountPoint};
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    const QByteArray old = randomBytes(40 * 1024, 11);
    QVERIFY(kit::writeFile(path, old));
    SpliceError error;
    QVERIFY(!splice(path, {SplicePiece::Kept(0, old.size()), SplicePiece::Added("x")}, &error));
    QCOMPARE(error.number, ENOSPC);
    QVERIFY2(error.reason.contains(QStringLiteral("не хватает места")), qPrintable(error.reason));
    QCOMPARE(kit::readFile(path), old);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.zip")});
}

QTEST_GUILESS_MAIN(TestSpliceWrite)
#include "tst_splicewrite.moc"
