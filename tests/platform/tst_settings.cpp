/*
 * Exercises the settings FileStore, which keeps typed, named values under keys in one JSON file
 * per scope root inside a default configuration folder. Each test writes through one store object
 * and reads back through the same one or a fresh one, so only the file carries state between them.
 * The init slot deletes the folder, so every test starts from a first start. Failed reads give -1
 * for numbers and "fix_err" for strings. The tests cover length limits, case-insensitive names,
 * damaged and unreadable files, a full disk and the typed accessors built on the store.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

using namespace settings;

namespace
{

// Missing parent folders are created first, because the store's folder is removed before each
// test. QVERIFY and QCOMPARE here return only from this helper, but the failure is still recorded
// for the calling test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestRegBas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstStartReadsAbsent();
    void strings_data();
    void strings();
    void dwords_data();
    void dwords();
    void namesIgnoreCaseAndValuesKeepTheirType();
    void rootsAreSeparateFiles();
    void damagedFileReadsAbsent_data();
    void damagedFileReadsAbsent();
    void unreadableFileIsNotReplaced();
    void fullDiskKeepsTheStoredValues();
    void typedSettings();

private:
    // Temporary home for the whole run. It lives as long as the test object, so HOME keeps
    // pointing at an existing folder.
    QTemporaryDir m_home;
};

void TestRegBas::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The real store in its default folder, inside a throw-away home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Both variables point into the temporary home, and the check below confirms that the default
    // folder resolves to .config/tintnote there before any test touches a store.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    QCOMPARE(FileStore::DefaultDirectory(), m_home.filePath(QStringLiteral(".config/tintnote")));
}

void TestRegBas::init()
{
    // Removing the whole folder makes every test a first start, with no file for any scope.
    QDir(FileStore::DefaultDirectory()).removeRecursively();
}

void TestRegBas::firstStartReadsAbsent()
{
    FileStore store;
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), -1);
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), LastCommentValue()),
             QStringLiteral("fix_err"));
    QCOMPARE(store.ReadString(MachineScope, ArchiverKey(), ArchiverUninstallValue()),
             QStringLiteral("fix_err"));
    // Reads alone must not create the file.
    QVERIFY(!QFile::exists(store.FilePath(UserScope)));
}

void TestRegBas::strings_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    const QString path = QStringLiteral("/home/user/Комментарии/Новый0.mcw");
    QTest::newRow("path") << path << path;
    // These rows fix the length limit: 254 characters come back as written, while 255 or more read
    // back as the failure string. Spaces at the ends survive when there is other text, but a value
    // of only spaces reads back empty, like an empty write.
    QTest::newRow("254 characters") << QString(254, u'ж') << QString(254, u'ж');
    QTest::newRow("254 with spaces at the ends")
        << (u' ' + QString(252, u'a') + u' ') << (u' ' + QString(252, u'a') + u' ');
    QTest::newRow("255 characters") << QString(255, u'a') << QStringLiteral("fix_err");
    QTest::newRow("10 000 characters") << QString(10000, u'a') << QStringLiteral("fix_err");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("spaces only") << QStringLiteral("    ") << QString();
    QTest::newRow("254 spaces") << QString(254, u' ') << QString();
}

void TestRegBas::strings()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    FileStore store;
    // The write reports success for every row, including the too-long ones. The difference shows
    // up only when reading.
    QVERIFY(store.WriteString(UserScope, SettingsKey(), LastCommentValue(), written));
    // A fresh store: nothing is kept between calls but the file.
    FileStore again;
    QCOMPARE(again.ReadString(UserScope, SettingsKey(), LastCommentValue()), read);
}

void TestRegBas::dwords_data()
{
    QTest::addColumn<qint32>("value");
    QTest::newRow("7") << 7;
    QTest::newRow("0") << 0;
    QTest::newRow("-2") << -2;
    // The extremes check that the full signed 32-bit range survives the JSON round trip without
    // clipping.
    QTest::newRow("largest") << std::numeric_limits<qint32>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
}

void TestRegBas::dwords()
{
    QFETCH(qint32, value);
    FileStore store;
    QVERIFY(store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), value));
    // Reading through a temporary FileStore proves the number came from the file.
    QCOMPARE(FileStore().ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), value);
    // The other value of the key stays absent.
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), LastCommentValue()),
             QStringLiteral("fix_err"));
}

void TestRegBas::namesIgnoreCaseAndValuesKeepTheirType()
{
    FileStore store;
    store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), 7);
    store.WriteString(UserScope, SettingsKey(), LastCommentValue(), QStringLiteral("/a"));
    const QString otherCase = SettingsKey().toUpper();
    // Names match whatever their case. The upper-cased key with an all-lower value name finds the
    // 7, and a write under upper-case names updates it to 8 rather than adding a second entry.
    QCOMPARE(store.ReadNumber(UserScope, otherCase, QStringLiteral("savecounter")), 7);
    store.WriteNumber(UserScope, otherCase, QStringLiteral("SAVECOUNTER"), 8);
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), 8);

    // Reading a value as the other type gives the failure result.
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), SaveCounterValue()),
             QStringLiteral("fix_err"));
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), LastCommentValue()), -1);

    // One key, two values, names as first written.
    QFile file(store.FilePath(UserScope));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(root.keys(), QStringList{SettingsKey()});
    // QJsonObject::keys returns names sorted. The file still has one key and two value names in
    // their first spelling, so the upper-case write added nothing.
    QCOMPARE(root.value(SettingsKey()).toObject().keys(),
             (QStringList{LastCommentValue(), SaveCounterValue()}));
}

void TestRegBas::rootsAreSeparateFiles()
{
    FileStore store;
    store.WriteString(MachineScope, ArchiverKey(), ArchiverUninstallValue(),
                      QStringLiteral("/opt/rar/uninstall"));
    QCOMPARE(store.ReadString(MachineScope, ArchiverKey(), ArchiverUninstallValue()),
             QStringLiteral("/opt/rar/uninstall"));
    QCOMPARE(store.ReadString(UserScope, ArchiverKey(), ArchiverUninstallValue()),
             QStringLiteral("fix_err"));
    // Machine and user scopes write to different files, so a value in one is absent in the other.
    QVERIFY(store.FilePath(MachineScope) != store.FilePath(UserScope));
    // A root without a settings file: reads fail, writes are dropped.
    QVERIFY(store.WriteNumber(0x80000003, SettingsKey(), SaveCounterValue(), 1));
    QCOMPARE(store.ReadNumber(0x80000003, SettingsKey(), SaveCounterValue()), -1);
}

void TestRegBas::damagedFileReadsAbsent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("movedAside"); // not JSON, or too big: kept as ….json.bad
    // Builds a document shaped like a settings file whose two values are the given JSON values, so
    // the rows below vary only the value layout.
    auto entry = [](const QJsonValue& saveCounter, const QJsonValue& lastProj) {
        return QJsonDocument(
                   QJsonObject{{SettingsKey(), QJsonObject{{SaveCounterValue(), saveCounter},
                                                           {LastCommentValue(), lastProj}}}})
            .toJson();
    };
    // Rows marked true either cannot be parsed as a JSON object or exceed MaxFileSize. The other
    // rows parse, but their values read as failures and are simply overwritten.
    QTest::newRow("garbage") << QByteArray("\x00\xFF{{not json", 12) << true;
    QTest::newRow("truncated") << entry(7, QStringLiteral("x")).left(30) << true;
    QTest::newRow("array") << QByteArray("[1, 2, 3]") << true;
    QTest::newRow("key is not an object")
        << QJsonDocument(QJsonObject{{SettingsKey(), 5}}).toJson() << false;
    // A bare 7 and a bare string lack the object with "type" and "data" that the other rows use.
    QTest::newRow("values are bare") << entry(7, QStringLiteral("/home/user/a.mcw")) << false;
    QTest::newRow("types swapped")
        << entry(QJsonObject{{QStringLiteral("type"), QStringLiteral("REG_SZ")},
                             {QStringLiteral("data"), QStringLiteral("7")}},
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("REG_DWORD")},
                             {QStringLiteral("data"), 7}})
        << false;
    QTest::newRow("data of the wrong kind")
        << entry(QJsonObject{{QStringLiteral("type"), QStringLiteral("REG_DWORD")},
                             {QStringLiteral("data"), QStringLiteral("7")}},
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("REG_SZ")},
                             {QStringLiteral("data"), 7}})
        << false;
    // 4294967296 is 2^32, past any 32-bit value, and 10 000 characters is past the 254-character
    // limit seen in strings_data.
    QTest::newRow("number out of range")
        << entry(QJsonObject{{QStringLiteral("type"), QStringLiteral("REG_DWORD")},
                             {QStringLiteral("data"), 4294967296.0}},
                 QJsonObject{{QStringLiteral("type"), QStringLiteral("REG_SZ")},
                             {QStringLiteral("data"), QString(10000, u'x')}})
        << false;
    // 1.5 is a number but not an integer. The string value here is null.
    QTest::newRow("fraction") << entry(QJsonObject{{QStringLiteral("type"),
                                                    QStringLiteral("REG_DWORD")},
                                                   {QStringLiteral("data"), 1.5}},
                                       QJsonValue())
                              << false;
    // MaxFileSize trailing spaces make the file larger than MaxFileSize whatever the document's
    // own length, while the JSON itself stays parseable, since whitespace is allowed after it.
    QTest::newRow("oversized file")
        << (entry(7, QStringLiteral("x")) + QByteArray(FileStore::MaxFileSize, ' ')) << true;
}

void TestRegBas::damagedFileReadsAbsent()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, movedAside);
    FileStore store;
    // The damaged content goes straight into the file the store would use, bypassing the store.
    WriteFile(store.FilePath(UserScope), content);
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), -1);
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), LastCommentValue()),
             QStringLiteral("fix_err"));
    // Writing replaces what could not be read.
    QVERIFY(store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), 3));
    QVERIFY(
        store.WriteString(UserScope, SettingsKey(), LastCommentValue(), QStringLiteral("/b.mcw")));
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), 3);
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), LastCommentValue()),
             QStringLiteral("/b.mcw"));
    // Replaced whole: no temporary file left beside it; a file that was not
    // a settings file at all is kept aside, as it was.
    QStringList expected{QStringLiteral("HKEY_CURRENT_USER.json")};
    if (movedAside)
        expected.append(QStringLiteral("HKEY_CURRENT_USER.json.bad"));
    // QDir::Hidden also lists dot-named files, so a leftover temporary would fail this comparison.
    QCOMPARE(QDir(FileStore::DefaultDirectory()).entryList(QDir::Files | QDir::Hidden), expected);
    if (movedAside) {
        QFile aside(store.FilePath(UserScope) + QStringLiteral(".bad"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
    }
}

void TestRegBas::unreadableFileIsNotReplaced()
{
#ifdef Q_OS_UNIX
    // Root ignores permission bits, so the file would still be read and the test would prove
    // nothing.
    if (::geteuid() == 0)
        QSKIP("the superuser reads any file");
#else
    QSKIP("file permissions are POSIX ones");
#endif
    FileStore store;
    store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), 5);
    const QString path = store.FilePath(UserScope);
    // Writable but not readable: replacing it would lose what it holds.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // While the file cannot be read, the number reads as a failure and the write of 6 reports
    // success. After read permission returns, the stored 5 is still there, so the file was left
    // untouched.
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), -1);
    QVERIFY(store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), 6));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), 5);
}

// On a full disk a write fails whole: the values stored before stay readable.
void TestRegBas::fullDiskKeepsTheStoredValues()
{
#ifdef Q_OS_LINUX
    if (::geteuid() != 0)
        QSKIP("mounting a small filesystem needs root");
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // A 64 KiB tmpfs mounted over the temporary folder gives a disk that fills quickly. If
    // mounting fails, the test is skipped rather than failed.
    if (::mount("tintnote-test", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP("no tmpfs here");
    // The guard detaches the mount on every exit, including failed checks. It is declared after
    // dir, so it runs before QTemporaryDir removes the folder.
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{mountPoint};
    // The store is pointed at the mounted folder instead of the default directory.
    FileStore store(dir.path());
    QVERIFY(store.WriteString(UserScope, SettingsKey(), LastCommentValue(),
                              QStringLiteral("/home/user/old.mcw")));
    QVERIFY(store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), 4));
    // Fill the disk up to the last byte.
    QFile filler(dir.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'f');
    // Whole 1 KiB blocks take most of the space, then single bytes take the rest, so not one byte
    // is free. Unbuffered mode makes each write's return show the failure at once.
    while (filler.write(block) == block.size()) {
    }
    while (filler.write(block.left(1)) == 1) {
    }
    filler.close();
    // The test expects these writes to report success, and the earlier values to stay readable
    // afterwards.
    QVERIFY(store.WriteString(UserScope, SettingsKey(), LastCommentValue(),
                              QStringLiteral("/home/user/new.mcw")));
    QVERIFY(store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), 5));
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), LastCommentValue()),
             QStringLiteral("/home/user/old.mcw"));
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), 4);
#else
    QSKIP("needs a Linux tmpfs");
#endif
}

// The typed settings are the two values of the settings key, with the
// store's failure results.
void TestRegBas::typedSettings()
{
    FileStore store;
    // On a first start, the typed getters give the store's failure values.
    QCOMPARE(SaveCounter(store), -1);
    QCOMPARE(LastComment(store), QStringLiteral("fix_err"));
    SetSaveCounter(store, 12);
    SetLastComment(store, QStringLiteral("/home/u/Новый12.mcw"));
    QCOMPARE(SaveCounter(store), 12);
    QCOMPARE(LastComment(store), QStringLiteral("/home/u/Новый12.mcw"));
    QCOMPARE(store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue()), 12);
    QCOMPARE(store.ReadString(UserScope, SettingsKey(), LastCommentValue()),
             QStringLiteral("/home/u/Новый12.mcw"));
    // A value of the wrong type reads as a failure.
    store.WriteString(UserScope, SettingsKey(), SaveCounterValue(), QStringLiteral("7"));
    store.WriteNumber(UserScope, SettingsKey(), LastCommentValue(), 7);
    // The string "7" is not turned into the number 7, nor the number 7 into text.
    QCOMPARE(SaveCounter(store), -1);
    QCOMPARE(LastComment(store), QStringLiteral("fix_err"));
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, which is enough for the file and JSON
// work here.
QTEST_GUILESS_MAIN(TestRegBas)
#include "tst_settings.moc"
