// The one write routine: faults injected into its steps, special targets, and
// a real full filesystem when the tests run as root.
#include "platform/safewrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::WriteError;
using platform::WriteSteps;

namespace
{

// Kinds of scripted failure; "at" is the byte offset where Stall and NoSpaceAt begin.
enum class Fault { None, ShortWrites, Stall, NoSpaceAt, SyncFails };

// Real writes, until the scripted fault.
class FaultySteps final : public WriteSteps
{
public:
    FaultySteps(Fault fault, qint64 at) : m_fault(fault), m_at(at) {}

    // Caps each request according to the fault, then forwards to the base WriteSteps::Write. Only
    // bytes actually written are counted, so a fault lands at a byte offset across any number of
    // calls.
    qint64 Write(int fd, const char* data, qint64 size) const override
    {
        qint64 allowed = size;
        switch (m_fault) {
        case Fault::ShortWrites:
            // The caller must keep writing to finish, so this row still succeeds.
            allowed = qMin<qint64>(size, 1000); // every write takes a part only
            break;
        case Fault::Stall:
            // For the row at 4096 with a 30007-byte content, the error reason reports "4096 байт
            // из 30007".
            if (m_written >= m_at)
                return 0; // a short write that makes no progress
            // Caps the request so writing stops exactly at m_at, before the fault.
            allowed = qMin(size, m_at - m_written);
            break;
        case Fault::NoSpaceAt:
            // At 0 the first call fails; at 30006 every byte but the last of 30007 is written
            // first.
            if (m_written >= m_at) {
                errno = ENOSPC;
                return -1;
            }
            allowed = qMin(size, m_at - m_written);
            break;
        default:
            break;
        }
        const qint64 written = WriteSteps::Write(fd, data, allowed);
        if (written > 0)
            m_written += written;
        return written;
    }
    int Sync(int fd) const override
    {
        // Fails only after all data has been written, testing the flush step alone.
        if (m_fault == Fault::SyncFails) {
            errno = EIO;
            return -1;
        }
        return WriteSteps::Sync(fd);
    }

private:
    Fault m_fault;
    qint64 m_at;
    // Mutable because Write and Sync are const overrides; it counts across all calls.
    mutable qint64 m_written = 0;
};

QByteArray content(char fill, qsizetype size)
{
    QByteArray bytes(size, fill);
    // Prepends the 7-byte "{\rtf1 " to the fill, so content('n', 30000) is 30007 bytes long.
    bytes.prepend("{\\rtf1 ");
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A marker instead of empty bytes, so an unreadable file never matches expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failing QVERIFY here returns only from this helper.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Lets Fault be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Fault)

class TestSafeWrite : public QObject
{
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    // The same rows are reused for WriteNewFile.
    void newFileFaults_data() { faults_data(); }
    void newFileFaults();
    void newFileNeverOpensWhatIsThere();
    void specialTargets_data();
    void specialTargets();
    void realFullFilesystem();
};

void TestSafeWrite::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<int>("number"); // 0: the write succeeds
    QTest::addColumn<QString>("reason");
    QTest::newRow("no fault") << Fault::None << qint64(0) << 0 << QString();
    QTest::newRow("short writes that go on") << Fault::ShortWrites << qint64(0) << 0 << QString();
    QTest::newRow("short write, then nothing")
        << Fault::Stall << qint64(4096) << -1 << QStringLiteral("4096 байт из 30007");
    QTest::newRow("disk full at byte 0")
        << Fault::NoSpaceAt << qint64(0) << ENOSPC << QStringLiteral("не хватает места");
    QTest::newRow("disk full at byte 8192")
        << Fault::NoSpaceAt << qint64(8192) << ENOSPC << QStringLiteral("не хватает места");
    QTest::newRow("disk full at the last byte")
        << Fault::NoSpaceAt << qint64(30006) << ENOSPC << QStringLiteral("не хватает места");
    QTest::newRow("fsync fails") << Fault::SyncFails << qint64(0) << EIO
                                 << QStringLiteral("ввода-вывода");
}

void TestSafeWrite::faults()
{
    QFETCH(Fault, fault);
    QFETCH(qint64, at);
    QFETCH(int, number);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("комментарий.mcw"));
    const QByteArray old = content('o', 20 * 1024);
    const QByteArray fresh = content('n', 30000);
    write(path, old);

    const FaultySteps steps(fault, at);
    WriteError error;
    const bool ok = platform::WriteFileAtomically(path, fresh, &error, &steps);
    // number is 0 only for "no fault" and for short writes that go on.
    QCOMPARE(ok, number == 0);
    // A failed write leaves the old content in place.
    QCOMPARE(readAll(path), ok ? fresh : old);
    // Nothing is left beside the file, whatever happened.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("комментарий.mcw")});
    if (!ok) {
        // Stall rows use -1 and check only the reason, not an errno.
        if (number > 0)
            QCOMPARE(error.number, number);
        QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
        // The message carries both the native path and the reason.
        QVERIFY(error.Message().contains(QDir::toNativeSeparators(path)));
        QVERIFY(error.Message().contains(error.reason));
    }
}

void TestSafeWrite::newFileFaults()
{
    QFETCH(Fault, fault);
    QFETCH(qint64, at);
    QFETCH(int, number);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zv-1.tmp"));
    const QByteArray fresh = content('n', 30000);
    const FaultySteps steps(fault, at);
    WriteError error;
    const bool ok = platform::WriteNewFile(path, fresh, &error, &steps);
    QCOMPARE(ok, number == 0);
    // A failed write leaves no part of the file behind.
    QCOMPARE(QFile::exists(path), ok);
    if (ok) {
        QCOMPARE(readAll(path), fresh);
        struct stat st {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // A new file gets permission bits 0600, nothing wider.
        QCOMPARE(st.st_mode & 0777, 0600u);
    } else {
        QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
    }
}

void TestSafeWrite::newFileNeverOpensWhatIsThere()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing"));
    write(existing, "keep");
    const QString link = dir.filePath(QStringLiteral("link"));
    const QString target = dir.filePath(QStringLiteral("target"));
    QVERIFY(QFile::link(target, link)); // dangling: would create `target`
    for (const QString& path : {existing, link}) {
        WriteError error;
        // Both fail with EEXIST, the dangling link included, so the link is never followed to
        // create its target.
        QVERIFY(!platform::WriteNewFile(path, "new", &error));
        QCOMPARE(error.number, EEXIST);
    }
    QCOMPARE(readAll(existing), QByteArray("keep"));
    QVERIFY(!QFile::exists(target));
    // The link itself is left as it was.
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestSafeWrite::specialTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("new file") << "none" << true;
    QTest::newRow("link to a regular file") << "link-file" << true;
    QTest::newRow("fifo") << "fifo" << false;
    QTest::newRow("link to a fifo") << "link-fifo" << false;
    QTest::newRow("link to a device") << "link-device" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TestSafeWrite::specialTargets()
{
    QFETCH(QString, kind);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.mcw"));
    const QString real = dir.filePath(QStringLiteral("real.mcw"));
    const QByteArray realPath = QFile::encodeName(real);
    if (kind == u"file") {
        write(path, "old");
    } else if (kind == u"link-file") {
        write(real, "old");
        QVERIFY(QFile::link(real, path));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"link-fifo") {
        QCOMPARE(::mkfifo(realPath.constData(), 0600), 0);
        QVERIFY(QFile::link(real, path));
    } else if (kind == u"link-device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    }
    struct stat before {
    };
    // lstat records the object at the path without following a link; existed is false only for
    // "none".
    const bool existed = ::lstat(QFile::encodeName(path).constData(), &before) == 0;

    WriteError error;
    // The check alone and the full write must agree on every kind.
    QCOMPARE(platform::CheckWriteTarget(path, &error), allowed);
    QCOMPARE(platform::WriteFileAtomically(path, "new", &error), allowed);
    struct stat after {
    };
    if (allowed) {
        QCOMPARE(readAll(path), QByteArray("new"));
        // A link stays a link; the file it points to has the new content.
        QCOMPARE(QFileInfo(path).isSymLink(), kind == u"link-file");
        if (kind == u"link-file")
            QCOMPARE(readAll(real), QByteArray("new"));
    } else {
        QVERIFY2(error.reason.contains(QStringLiteral("не обычный файл")),
                 qPrintable(error.reason));
        // What was there is there still, untouched.
        QVERIFY(existed);
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        // The same mode and inode show the object at the path was neither replaced nor changed in
        // kind.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
    }
}

// A 64 KiB tmpfs: saving 100 KiB over a 20 KiB file fails and keeps the file.
void TestSafeWrite::realFullFilesystem()
{
    // Mounting needs root, so other users skip this test.
    if (::geteuid() != 0)
        QSKIP("mounting a small filesystem needs root");
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tintnote-test", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP(qPrintable(QStringLiteral("no tmpfs here: ") + qt_error_string(errno)));
    // Detaches the mount on every way out, including an early return from a failing QVERIFY.
    // Declared after dir, it runs before the folder is removed.
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString path = dir.filePath(QStringLiteral("old.mcw"));
    const QByteArray old = content('o', 20 * 1024);
    // 20 KiB plus 7 bytes fits in 64 KiB.
    QVERIFY(platform::WriteFileAtomically(path, old));
    // Four attempts: each must leave only old.mcw with its old content, so no failed attempt
    // leaves anything for the next one to find.
    for (int attempt = 0; attempt < 4; ++attempt) {
        WriteError error;
        // 100 KiB plus 7 bytes cannot fit, so a real ENOSPC comes back.
        QVERIFY(!platform::WriteFileAtomically(path, content('n', 100 * 1024), &error));
        QCOMPARE(error.number, ENOSPC);
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.mcw")});
    }
    // A new file that does not fit is not left behind half written.
    WriteError error;
    // WriteNewFile under the same full filesystem must fail with ENOSPC and leave no new.tmp.
    QVERIFY(!platform::WriteNewFile(dir.filePath(QStringLiteral("new.tmp")),
                                    content('n', 100 * 1024), &error));
    QCOMPARE(error.number, ENOSPC);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("new.tmp"))));
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
