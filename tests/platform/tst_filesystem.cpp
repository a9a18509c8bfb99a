/*
 * Checks the file-system service over a POSIX file system inside a fresh temporary folder for each
 * test. It covers how errors are reported in message boxes titled with their number and where the
 * private temporary folder goes. It also covers how folders that others could reach are refused
 * and how the comment file is created and written without following links. The rest covers how
 * files are tested, deleted and given a version. MakeModule builds the service as the program does
 * and calls CreateFileSystem before handing it over. init gives each test a new folder, no runtime
 * folder and an empty record of boxes.
 */
#include "kit/doubles.h"
#include "platform/filesystemservice.h"
#include "platform/prompts.h"
#include "platform/showerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace
{

// Returns a marker that no test expects rather than empty bytes, so a missing file never passes
// for an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// QVERIFY in a void helper returns only from the helper: a failed open is recorded, but the
// calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The permission bits of the path itself; lstat does not follow a link. The result is 0 when the
// path cannot be read, which no test expects as a mode.
mode_t ModeOf(const QString& path)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// The title each error box of the service must carry, with the number printed as given, even a
// negative one.
QString FsoTitle(int number)
{
    return QStringLiteral("Tintnote: FSO Error %1").arg(number);
}

} // namespace

class TestFileSystem : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void errorBoxTitle_data();
    void errorBoxTitle();
    void specialFolders();
    void runtimeFolderPreferredWhenPrivate_data();
    void runtimeFolderPreferredWhenPrivate();
    void unsafeTemporaryFolderIsReplaced_data();
    void unsafeTemporaryFolderIsReplaced();
    void noPrivateFolderAtAllIsReported();
    void createEmptyTextFile_data();
    void createEmptyTextFile();
    void createEmptyTextFileNeverFollowsALink_data();
    void createEmptyTextFileNeverFollowsALink();
    void writesTheCommentFileAsTheArchiveCommandDoes();
    void fileExists_data();
    void fileExists();
    void deleteFile();
    void fileVersion();
    void releasedServiceReportsErrors();

private:
    // The factory runs only inside CreateFileSystem. When that fails, null is returned, so a
    // test's QVERIFY(module) stops it there. The programs folder is passed with a trailing slash,
    // which specialFolders expects to be dropped.
    std::unique_ptr<FileSystemService> MakeModule()
    {
        PosixFolders folders;
        folders.tempDirectory = m_dir->path();
        folders.runtimeDirectory = m_runtime;
        folders.programsDirectory = QStringLiteral("/usr/bin/");
        auto module = std::make_unique<FileSystemService>(
            m_prompts, [folders](FsoError*) { return std::make_unique<PosixFileSystem>(folders); });
        if (!module->CreateFileSystem())
            return nullptr;
        return module;
    }
    // The folder expected when no private runtime folder is available: inside the temporary
    // folder, named with the effective user id.
    QString PrivateFolder() const
    {
        return m_dir->filePath(QStringLiteral("tintnote-%1").arg(::geteuid()));
    }

    // Recreated in init, so each test starts in an empty folder, and QTemporaryDir removes the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Empty unless a test sets it, which means no runtime folder.
    QString m_runtime;
    // Records every message box the service shows. Tests count the boxes to tell a reported error
    // from a silent one.
    kit::ScriptedPrompts m_prompts;
};

void TestFileSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_runtime.clear();
    // Boxes left by the previous test are dropped, because m_prompts lives as long as the test
    // object.
    m_prompts.shown.clear();
}

void TestFileSystem::errorBoxTitle_data()
{
    QTest::addColumn<qint32>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("title");
    QTest::newRow("positive") << 429 << QStringLiteral("Cannot create object")
                              << QStringLiteral("Tintnote: FSO Error 429");
    // A negative number must appear with its sign in the title, not as an unsigned value.
    QTest::newRow("negative") << qint32(-2147024894) << QStringLiteral("File not found")
                              << QStringLiteral("Tintnote: FSO Error -2147024894");
}

void TestFileSystem::errorBoxTitle()
{
    QFETCH(qint32, number);
    QFETCH(QString, description);
    QFETCH(QString, title);
    // The factory fills in the error and returns no file system. CreateFileSystem therefore fails,
    // and that error must appear in exactly one box.
    FileSystemService module(m_prompts, [&](FsoError* error) {
        *error = {number, description};
        return std::unique_ptr<FileSystem>();
    });
    QVERIFY(!module.CreateFileSystem());
    QVERIFY(!module.Fso());
    QCOMPARE(m_prompts.shown.size(), 1);
    QCOMPARE(m_prompts.shown[0].title, title);
    QCOMPARE(m_prompts.shown[0].prompt, description);
    QCOMPARE(m_prompts.shown[0].style, kit::box::Error);
    QCOMPARE(app::ErrorTitle(QStringLiteral("x")), QStringLiteral("Tintnote: x"));
}

void TestFileSystem::specialFolders()
{
    auto module = MakeModule();
    QVERIFY(module);
    const QString temp = module->GetSpecialFolderPath(TemporaryFolder);
    QCOMPARE(temp, PrivateFolder());
    // No trailing slash, so callers can append "/name", as the comment-file test does.
    QVERIFY(!temp.endsWith(u'/'));
    QCOMPARE(ModeOf(temp), mode_t(0700));
    QCOMPARE(module->GetSpecialFolderPath(TemporaryFolder), temp); // checked again, still fine
    // The programs folder was given as "/usr/bin/" and must come back without the slash.
    QCOMPARE(module->GetSpecialFolderPath(WindowsFolder), QStringLiteral("/usr/bin"));
    QVERIFY(m_prompts.shown.isEmpty());

    // A folder number the service does not know: it returns an empty path and reports EINVAL in
    // one box.
    QCOMPARE(module->GetSpecialFolderPath(7), QString());
    QCOMPARE(m_prompts.shown.size(), 1);
    QCOMPARE(m_prompts.shown[0].title, FsoTitle(EINVAL));
    QCOMPARE(m_prompts.shown[0].style, kit::box::Error);
}

void TestFileSystem::runtimeFolderPreferredWhenPrivate_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("used");
    QTest::newRow("private") << 0700 << true;
    QTest::newRow("open to others") << 0755 << false;
}

// The runtime folder is used only when it is private. In that case the service makes "tintnote"
// inside it. With mode 0755 it falls back to the folder in the temporary folder, and neither case
// shows a box.
void TestFileSystem::runtimeFolderPreferredWhenPrivate()
{
    QFETCH(int, mode);
    QFETCH(bool, used);
    // Given with a trailing slash, which must not be doubled in the expected path below.
    m_runtime = m_dir->filePath(QStringLiteral("run/"));
    QVERIFY(QDir().mkpath(m_runtime));
    QCOMPARE(::chmod(QFile::encodeName(m_runtime).constData(), mode_t(mode)), 0);
    auto module = MakeModule();
    QVERIFY(module);
    QCOMPARE(module->GetSpecialFolderPath(TemporaryFolder),
             used ? m_dir->filePath(QStringLiteral("run/tintnote")) : PrivateFolder());
    QVERIFY(m_prompts.shown.isEmpty());
}

void TestFileSystem::unsafeTemporaryFolderIsReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("symbolic link") << QStringLiteral("link");
    QTest::newRow("plain file") << QStringLiteral("file");
    QTest::newRow("open to others") << QStringLiteral("open");
    QTest::newRow("another user's") << QStringLiteral("owner");
}

// A usual folder that somebody else took is never used: a fresh private one
// is made beside it, without a message, and kept for the run.
void TestFileSystem::unsafeTemporaryFolderIsReplaced()
{
    QFETCH(QString, kind);
    const QString planted = PrivateFolder();
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // Each kind plants something the service must not use at the usual name: a link to another
    // folder, a plain file, a folder open to all, or a folder owned by another user. Only the
    // superuser can plant the last one.
    if (kind == QStringLiteral("link"))
        QVERIFY(QFile::link(elsewhere, planted));
    else if (kind == QStringLiteral("file"))
        WriteAll(planted, "x");
    else if (kind == QStringLiteral("open"))
        QVERIFY(QDir().mkdir(planted) &&
                ::chmod(QFile::encodeName(planted).constData(), 0777) == 0);
    else if (::geteuid() != 0)
        QSKIP("only the superuser can plant a folder owned by somebody else");
    else
        QVERIFY(QDir().mkdir(planted) &&
                ::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);
    struct stat plantedBefore {
    };
    // The planted entry's mode and owner are kept to prove afterwards that the service changed
    // neither.
    QCOMPARE(::lstat(QFile::encodeName(planted).constData(), &plantedBefore), 0);

    auto module = MakeModule();
    QVERIFY(module);
    const QString fresh = module->GetSpecialFolderPath(TemporaryFolder);
    QVERIFY(m_prompts.shown.isEmpty());
    QVERIFY(!fresh.isEmpty());
    QVERIFY(fresh != planted);
    QCOMPARE(QFileInfo(fresh).absolutePath(), m_dir->path());
    QVERIFY(QFileInfo(fresh).fileName().startsWith(QFileInfo(planted).fileName() + u'-'));
    struct stat st {
    };
    QCOMPARE(::lstat(QFile::encodeName(fresh).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(st.st_mode & 0777, 0700u);
    QCOMPARE(module->GetSpecialFolderPath(TemporaryFolder), fresh); // the same for the run
    // What was planted is left as it was, and nothing went through it.
    struct stat plantedAfter {
    };
    QCOMPARE(::lstat(QFile::encodeName(planted).constData(), &plantedAfter), 0);
    QCOMPARE(plantedAfter.st_mode, plantedBefore.st_mode);
    QCOMPARE(plantedAfter.st_uid, plantedBefore.st_uid);
    QVERIFY(QDir(elsewhere).isEmpty());

    // Runs do not pile up folders: the next one takes the same folder while
    // something is left in it, and the folder goes once it is empty.
    WriteAll(fresh + QStringLiteral("/busy"), "x");
    // Releasing keeps a folder that still holds a file. The next service, made while the folder is
    // there, must reuse it instead of making another.
    module->ReleaseFileSystem();
    QVERIFY(QFileInfo(fresh).isDir());
    auto next = MakeModule();
    QVERIFY(next);
    QCOMPARE(next->GetSpecialFolderPath(TemporaryFolder), fresh);
    QVERIFY(QFile::remove(fresh + QStringLiteral("/busy")));
    // Once the file is gone, releasing removes the folder. The pattern check then confirms that no
    // other folder with a dash suffix is left beside the planted name.
    next->ReleaseFileSystem();
    QVERIFY(!QFileInfo::exists(fresh));
    QCOMPARE(QDir(m_dir->path())
                 .entryList({QFileInfo(planted).fileName() + QStringLiteral("-*")},
                            QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
}

void TestFileSystem::noPrivateFolderAtAllIsReported()
{
    if (::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    const QString planted = PrivateFolder();
    QVERIFY(QFile::link(QStringLiteral("/nonexistent"), planted));
    // The dangling link blocks the usual name. The folder is made read-only so that nothing fresh
    // can be made beside it, which leaves no private folder at all.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    auto module = MakeModule();
    const QString folder = module ? module->GetSpecialFolderPath(TemporaryFolder) : QString("x");
    // Write permission is restored before any check. A failing QCOMPARE returns at once, and
    // QTemporaryDir could not then clear the folder.
    QFile::setPermissions(m_dir->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(folder, QString());
    QCOMPARE(m_prompts.shown.size(), 1);
    QCOMPARE(m_prompts.shown[0].title, FsoTitle(ELOOP));
    QVERIFY2(m_prompts.shown[0].prompt.contains(planted), qPrintable(m_prompts.shown[0].prompt));
}

void TestFileSystem::createEmptyTextFile_data()
{
    // Without overwrite, a missing file is still created. An existing file then fails with EEXIST
    // and keeps its old text.
    QTest::addColumn<QByteArray>("before"); // "<none>": no file yet
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("errorNumber"); // 0: no box
    const QByteArray none("<none>");
    QTest::newRow("new") << none << true << false << true << QByteArray() << 0;
    QTest::newRow("new, unicode") << none << false << true << true << QByteArray("\xFF\xFE") << 0;
    QTest::newRow("replace") << QByteArray("old text") << true << false << true << QByteArray()
                             << 0;
    QTest::newRow("replace, unicode")
        << QByteArray("old text") << true << true << true << QByteArray("\xFF\xFE") << 0;
    QTest::newRow("existing, no overwrite")
        << QByteArray("old text") << false << false << false << QByteArray("old text") << EEXIST;
}

void TestFileSystem::createEmptyTextFile()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, overwrite);
    QFETCH(bool, unicode);
    QFETCH(bool, result);
    QFETCH(QByteArray, after);
    QFETCH(int, errorNumber);
    auto module = MakeModule();
    QVERIFY(module);
    const QString path = m_dir->filePath(QStringLiteral("zv.tmp"));
    if (before != "<none>")
        WriteAll(path, before);
    QCOMPARE(module->CreateEmptyTextFile(path, overwrite, unicode), result);
    QCOMPARE(ReadAll(path), after);
    // A newly created file gets mode 0600, so only its owner can read it.
    if (before == "<none>")
        QCOMPARE(ModeOf(path), mode_t(0600));
    QCOMPARE(m_prompts.shown.size(), errorNumber ? 1 : 0);
    if (errorNumber)
        QCOMPARE(m_prompts.shown[0].title, FsoTitle(errorNumber));

    // A folder that does not exist.
    m_prompts.shown.clear();
    // A missing folder is reported as ENOENT, whatever overwrite and unicode say.
    QVERIFY(!module->CreateEmptyTextFile(m_dir->filePath(QStringLiteral("no/zv.tmp")), true, true));
    QCOMPARE(m_prompts.shown.size(), 1);
    QCOMPARE(m_prompts.shown[0].title, FsoTitle(ENOENT));
}

void TestFileSystem::createEmptyTextFileNeverFollowsALink_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("overwrite") << true;
    QTest::newRow("no overwrite") << false;
}

void TestFileSystem::createEmptyTextFileNeverFollowsALink()
{
    QFETCH(bool, overwrite);
    auto module = MakeModule();
    QVERIFY(module);
    const QString victim = m_dir->filePath(QStringLiteral("victim"));
    WriteAll(victim, "precious");
    const QString path = m_dir->filePath(QStringLiteral("zv.tmp"));
    // The target name is a link to a file with content. Creating or opening through it must fail
    // rather than empty that file.
    QVERIFY(QFile::link(victim, path));
    QVERIFY(!module->CreateEmptyTextFile(path, overwrite, true));
    QCOMPARE(ReadAll(victim), QByteArray("precious"));
    QCOMPARE(m_prompts.shown.size(), 1);
    // With overwrite, the link is refused as a link (ELOOP). Without overwrite, it counts as a
    // name that already exists (EEXIST).
    QCOMPARE(m_prompts.shown[0].title, FsoTitle(overwrite ? ELOOP : EEXIST));
    FsoError error;
    // OpenTextFile for writing with create set refuses the same link, also with ELOOP.
    QVERIFY(!module->Fso()->OpenTextFile(path, ForWriting, true, &error));
    QCOMPARE(error.number, ELOOP);
    QCOMPARE(ReadAll(victim), QByteArray("precious"));
}

void TestFileSystem::writesTheCommentFileAsTheArchiveCommandDoes()
{
    auto module = MakeModule();
    QVERIFY(module);
    FileSystem& fso = *module->Fso();
    const QString path = module->GetSpecialFolderPath(TemporaryFolder) + QStringLiteral("/zv.tmp");
    // The length is given explicitly because the bytes hold a zero, which would otherwise end the
    // literal. Every byte, escapes and CR LF included, must reach the file unchanged.
    const QByteArray comment("\x1B[4C\x1B[1;31m\xD0\x9F\r\n\x1B[4C\xFF\x00z", 22);

    for (int run = 0; run < 2; ++run) { // the second run finds the hidden file of the first
        if (fso.FileExists(path)) {
            QVERIFY(fso.SetAttributes(path, AttrArchive));
            QVERIFY(fso.DeleteFile(path));
        }
        QVERIFY(module->CreateEmptyTextFile(path, true, true));
        FsoError error;
        std::unique_ptr<TextStream> stream = fso.OpenTextFile(path, ForWriting, true, &error);
        QVERIFY(stream);
        // Written in two pieces, so the file proves that each Write appends after the last.
        QVERIFY(stream->Write(comment.left(5), &error));
        QVERIFY(stream->Write(comment.mid(5), &error));
        QVERIFY(stream->Close(&error));
        QVERIFY(!stream->Write("more", &error));
        QCOMPARE(error.number, EBADF);
        QCOMPARE(ReadAll(path), comment); // no byte-order mark, nothing added
        // Hidden together with archive leaves the file at 0600, readable by its owner only.
        QVERIFY(fso.SetAttributes(path, AttrArchive | AttrHidden));
        QCOMPARE(ModeOf(path), mode_t(0600));
    }
    // Archive alone gives 0644, and read-only with hidden gives 0400. Hidden removes the read bits
    // of group and others, and read-only removes the owner's write bit.
    QVERIFY(fso.SetAttributes(path, AttrArchive));
    QCOMPARE(ModeOf(path), mode_t(0644));
    QVERIFY(fso.SetAttributes(path, AttrReadOnly | AttrHidden));
    QCOMPARE(ModeOf(path), mode_t(0400));
    QVERIFY(m_prompts.shown.isEmpty());
}

void TestFileSystem::fileExists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("link to a file") << QStringLiteral("link") << true;
    QTest::newRow("dangling link") << QStringLiteral("dangling") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("missing") << QStringLiteral("missing") << false;
    QTest::newRow("empty path") << QString() << false;
}

// FileExists is true only for a regular file, reached through a link if there is one. A dangling
// link, a folder, a missing name and an empty path all give false.
void TestFileSystem::fileExists()
{
    QFETCH(QString, kind);
    QFETCH(bool, exists);
    const QString path = kind.isEmpty() ? QString() : m_dir->filePath(QStringLiteral("x"));
    const QString target = m_dir->filePath(QStringLiteral("target"));
    if (kind == QStringLiteral("file"))
        WriteAll(path, "");
    if (kind == QStringLiteral("link")) {
        WriteAll(target, "");
        QVERIFY(QFile::link(target, path));
    }
    if (kind == QStringLiteral("dangling"))
        QVERIFY(QFile::link(target, path));
    if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(path));
    // Built with default folders, since none of these checks uses a special folder.
    PosixFileSystem fso;
    QCOMPARE(fso.FileExists(path), exists);
}

void TestFileSystem::deleteFile()
{
    PosixFileSystem fso;
    FsoError error;
    QVERIFY(!fso.DeleteFile(m_dir->filePath(QStringLiteral("missing")), &error));
    QCOMPARE(error.number, ENOENT);
    QVERIFY(!error.description.isEmpty());
    // The temporary folder itself is refused with EISDIR instead of being removed.
    QVERIFY(!fso.DeleteFile(m_dir->path(), &error));
    QCOMPARE(error.number, EISDIR);
    // A name with a wildcard is one file, not a pattern.
    const QString a = m_dir->filePath(QStringLiteral("a.mcw"));
    const QString star = m_dir->filePath(QStringLiteral("*.mcw"));
    WriteAll(a, "a");
    WriteAll(star, "b");
    QVERIFY(fso.DeleteFile(star, &error));
    QVERIFY(QFile::exists(a));
    // A link goes, its target stays.
    const QString link = m_dir->filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(a, link));
    QVERIFY(fso.DeleteFile(link, &error));
    QCOMPARE(ReadAll(a), QByteArray("a"));
}

void TestFileSystem::fileVersion()
{
    auto module = MakeModule();
    QVERIFY(module);
    const QString file = m_dir->filePath(QStringLiteral("rar"));
    WriteAll(file, "\x7F"
                   "ELF");
    // A file that exists but holds no version gives an empty text, not nullopt. Only a missing
    // file gives nullopt, with ENOENT in the error.
    QCOMPARE(module->GetFileVersionText(file), std::optional<QString>(QString()));
    FsoError error;
    QCOMPARE(module->GetFileVersionText(m_dir->filePath(QStringLiteral("none")), &error),
             std::nullopt);
    QCOMPARE(error.number, ENOENT);
    QVERIFY(m_prompts.shown.isEmpty()); // the caller handles this one
}

void TestFileSystem::releasedServiceReportsErrors()
{
    auto module = MakeModule();
    QVERIFY(module);
    QVERIFY(module->Fso());
    module->ReleaseFileSystem();
    QVERIFY(!module->Fso());
    // After the release, both calls fail. The folder lookup and the create each show a box, the
    // second with number -1, and no file is made.
    QCOMPARE(module->GetSpecialFolderPath(TemporaryFolder), QString());
    QVERIFY(!module->CreateEmptyTextFile(m_dir->filePath(QStringLiteral("f")), true, false));
    QCOMPARE(m_prompts.shown.size(), 2);
    QCOMPARE(m_prompts.shown[1].title, FsoTitle(-1));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("f"))));
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
