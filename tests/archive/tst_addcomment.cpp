// The add-comment command in the real main window: the real file-system
// service in a private folder of the test, the stand-in archiver on PATH,
// scripted message boxes and file dialog.
#include "app/frmchief.h"
#include "archive/archiverlocator.h"
#include "editor/commentdocument.h"
#include "editor/commenteditor.h"
#include "fakes.h"
#include "platform/filesystem.h"
#include "platform/mdldlgbox.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/qtshell.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using app::frmChief;

namespace
{

const QString Refusal = QStringLiteral("Невозможно добавить пустой комментарий!");
const QString Cancelled = QStringLiteral("Операция отменена пользователем!");

// Answers the open dialog from a script; the empty string is a cancel.
class ScriptedFileDialogs final : public mdlDlgBox::FileDialogs
{
public:
    QStringList answers;
    QList<mdlDlgBox::DialogRequest> openRequests;
    int saveRequests = 0;

    QString GetOpenFileName(const mdlDlgBox::DialogRequest& request) override
    {
        openRequests << request;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString GetSaveFileName(const mdlDlgBox::DialogRequest&) override
    {
        ++saveRequests;
        return {};
    }
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Permission bits of a regular file (or, with `folder`, of a real folder), -1
// for anything else.
int fileMode(const QString& path, bool folder = false)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
        (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return -1;
    return int(st.st_mode & 07777);
}

// The main window over real and scripted services, as the program builds it.
struct Harness {
    QTemporaryDir root;
    fakes::ScriptedPrompts prompts;
    fakes::RecordingShell recordingShell;
    platform::QtShell realShell;
    ScriptedFileDialogs fileDialogs;
    mdlDlgBox::DlgBox dialogs{fileDialogs};
    archive::SystemArchiverLocator locator;
    mdlFileSystemObjects::FileSystemObjects fso;
    std::unique_ptr<frmChief> window;

    explicit Harness(bool realProcess)
        : fso(prompts, [this](mdlFileSystemObjects::FsoError*) {
              mdlFileSystemObjects::PosixFolders folders;
              folders.tempDirectory = root.path();
              folders.programsDirectory = QStringLiteral("/usr/bin");
              return std::make_unique<mdlFileSystemObjects::PosixFileSystem>(folders);
          })
    {
        app::Services services;
        services.prompts = &prompts;
        services.shell = realProcess ? static_cast<platform::Shell*>(&realShell) : &recordingShell;
        services.archiverLocator = &locator;
        services.fso = &fso;
        services.dialogs = &dialogs;
        window = std::make_unique<frmChief>(services);
    }

    bool start()
    {
        if (!root.isValid() || !window->Load())
            return false;
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }

    editor::CommentDocument& model() { return window->rtbChief()->model(); }
    QString privateFolder() const
    {
        return root.path() + QStringLiteral("/tintnote-") + QString::number(::geteuid());
    }
    QString commentFile() const { return privateFolder() + QStringLiteral("/zv.tmp"); }

    // Types as a user would: one key event per character, Return for a line break.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            if (ch == u'\n')
                QTest::keyClick(window->rtbChief(), Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, window->rtbChief(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }

    // Selects and colours through the colours menu.
    void colour(int start, int length, const char* menuItem)
    {
        model().SetSelStart(start);
        model().SetSelLength(length);
        window->menuItem(QLatin1String(menuItem))->trigger();
    }

    void addComments() { QTest::keyClick(window->rtbChief(), Qt::Key_W, Qt::ControlModifier); }
};

} // namespace

class TestAddComment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void archiverGetsCommentAndArchive_data();
    void archiverGetsCommentAndArchive();
    void triggers_data();
    void triggers();
    void blankTextIsAComment_data();
    void blankTextIsAComment();
    void cancelKeepsNewComment_data();
    void cancelKeepsNewComment();
    void commentFileCannotBeWritten_data();
    void commentFileCannotBeWritten();
    void archiverCannotStart_data();
    void archiverCannotStart();
    void oversizeCommentAsksFirst_data();
    void oversizeCommentAsksFirst();
};

void TestAddComment::initTestCase()
{
    // The stand-in is the only archiver the locator can find.
    qputenv("PATH", QByteArray(FAKE_RAR_DIR) + ':' + qgetenv("PATH"));
}

void TestAddComment::archiverGetsCommentAndArchive_data()
{
    // The dialog's answer and the path the archiver must get; %R is a folder
    // of the test.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("archive");
    const auto row = [](const char* name, const QString& path) {
        QTest::newRow(name) << path << path;
    };
    row("spaces", "%R/my archives/backup 2024.rar");
    row("cyrillic", "%R/Архивы/Отчёт за май.rar");
    row("quotes", "%R/it's \"quoted\".rar");
    row("dollar", "%R/$HOME $(id) `id`.rar");
    row("leading dash", "%R/-zevil.rar");
    // A bare name is taken in the current folder, never as a switch.
    QTest::newRow("bare name with a leading dash")
        << "-zevil.rar" << QDir::currentPath() + "/-zevil.rar";
}

void TestAddComment::archiverGetsCommentAndArchive()
{
    QFETCH(QString, answer);
    QFETCH(QString, archive);
    Harness h(true);
    QVERIFY(h.start());
    QCOMPARE(h.window->WinRarExe, QStringLiteral(FAKE_RAR_DIR "/rar"));
    const QString record = h.root.filePath(QStringLiteral("record"));
    QVERIFY(QDir().mkpath(record));
    qputenv("FAKE_RAR_RECORD", QFile::encodeName(record));
    const QString archivePath = QString(archive).replace(QStringLiteral("%R"), h.root.path());
    h.fileDialogs.answers = {QString(answer).replace(QStringLiteral("%R"), h.root.path())};

    // "Я a", a line break, "ё": Я red, " a" in the editor's default grey,
    // the break and ё yellow.
    h.type(QStringLiteral("Я a\nё"));
    h.colour(0, 1, "mnuEdit_Red");
    h.colour(3, 3, "mnuEdit_Yellow");
    const QString text = h.model().Text();
    QCOMPARE(text, QStringLiteral("Я a\r\nё"));
    const auto runs = h.model().ColorRuns();

    h.addComments();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record + QStringLiteral("/done")), 10000);

    QList<QByteArray> args = readFile(record + QStringLiteral("/args")).split('\0');
    QCOMPARE(args.takeLast(), QByteArray()); // each argument ends in a NUL
    QCOMPARE(args, (QList<QByteArray>{"C", "-z" + QFile::encodeName(h.commentFile()),
                                      QFile::encodeName(archivePath)}));
    // ESC[4C, red ESC[1;31m + Я (UTF-8 D0 AF); the grey after red repeats the
    // red sequence; yellow ESC[1;33m at the break, which comes out once as
    // CR LF ESC[4C; ё (UTF-8 D1 91); the reset ESC[0m after the last letter.
    const QByteArray expected = QByteArray::fromHex("1b5b3443"
                                                    "1b5b313b33316d"
                                                    "d0af"
                                                    "1b5b313b33316d"
                                                    "2061"
                                                    "1b5b313b33336d"
                                                    "0d0a1b5b3443"
                                                    "d191"
                                                    "1b5b306d");
    QCOMPARE(readFile(record + QStringLiteral("/comment")), expected);
    QCOMPARE(readFile(h.commentFile()), expected); // left in place for the archiver

    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(h.fileDialogs.openRequests.size(), 1);
    const mdlDlgBox::DialogRequest& request = h.fileDialogs.openRequests[0];
    QCOMPARE(request.filter, QStringLiteral("Архивы RAR (*.rar)|*.rar"));
    QVERIFY(request.fileName.isEmpty());
    QVERIFY(request.title.isEmpty());
    QCOMPARE(request.owner.data(), h.window.get());
    QVERIFY(h.dialogs.DialogFile().isEmpty());
    QCOMPARE(fileMode(h.commentFile()), 0600);
    QCOMPARE(fileMode(h.privateFolder(), true), 0700);
    QVERIFY(h.window->rtbChief()->isVisible());
    QCOMPARE(h.model().Text(), text);
    QVERIFY(h.model().ColorRuns() == runs);
    QCOMPARE(h.model().SelStart(), text.size());
    QCOMPARE(h.model().SelLength(), 0);
}

void TestAddComment::triggers_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("text");
    for (const char* trigger : {"menu", "Ctrl+W", "button 3"}) {
        QTest::addRow("%s, empty", trigger) << trigger << "";
        QTest::addRow("%s, text", trigger) << trigger << "x";
        // Come in from a file, say: the comment leaves them all out.
        QTest::addRow("%s, control characters only", trigger)
            << trigger << QString::fromUtf16(u"\x1b\x07\u202E\x9b\uFFFC");
    }
}

// Menu item, shortcut and toolbar button run the same command with the same
// empty check; only the button changes the banner, after the command.
void TestAddComment::triggers()
{
    QFETCH(QString, trigger);
    QFETCH(QString, text);
    Harness h(false);
    QVERIFY(h.start());
    h.fileDialogs.answers = {h.root.filePath(QStringLiteral("a.rar"))};
    if (text.startsWith(QChar(0x1b)))
        QTextCursor(h.model().document()).insertText(text);
    else
        h.type(text);
    const bool refused = text.isEmpty() || text.startsWith(QChar(0x1b));
    QList<qsizetype> seenAtRotation; // messages and starts when the banner changed
    QObject::connect(h.window.get(), &frmChief::bannerRotated, h.window.get(), [&] {
        seenAtRotation << h.prompts.shown.size() + h.recordingShell.started.size();
    });

    if (trigger == u"menu")
        h.window->menuItem(QStringLiteral("mnuFile_AddComments"))->trigger();
    else if (trigger == u"Ctrl+W")
        h.addComments();
    else
        h.window->button(3)->trigger();

    if (refused) {
        QCOMPARE(h.prompts.shown.size(), 1);
        QCOMPARE(h.prompts.shown[0].prompt, Refusal);
        QCOMPARE(h.prompts.shown[0].style, 48);
        QCOMPARE(h.prompts.shown[0].title, QStringLiteral("Tintnote"));
        QVERIFY(h.fileDialogs.openRequests.isEmpty());
        QVERIFY(h.recordingShell.started.isEmpty());
        QVERIFY(!QFileInfo::exists(h.commentFile()));
    } else {
        QVERIFY(h.prompts.shown.isEmpty());
        QCOMPARE(h.fileDialogs.openRequests.size(), 1);
        QCOMPARE(h.recordingShell.started.size(), 1);
    }
    QCOMPARE(seenAtRotation, trigger == u"button 3" ? QList<qsizetype>{1} : QList<qsizetype>{});
}

void TestAddComment::blankTextIsAComment_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("spaces") << "   " << QByteArray::fromHex("1b5b3443202020");
    // Each break: CR LF and the next line's indent ESC[4C.
    QTest::newRow("line breaks") << "\n\n"
                                 << QByteArray::fromHex("1b5b3443"
                                                        "0d0a1b5b3443"
                                                        "0d0a1b5b3443");
}

void TestAddComment::blankTextIsAComment()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    Harness h(false);
    QVERIFY(h.start());
    const QString archive = h.root.filePath(QStringLiteral("a.rar"));
    h.fileDialogs.answers = {archive};
    h.type(typed);
    h.addComments();
    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(readFile(h.commentFile()), bytes);
    QCOMPARE(h.recordingShell.started,
             (QList<QStringList>{{h.window->WinRarExe, QStringLiteral("C"),
                                  QStringLiteral("-z") + h.commentFile(), archive}}));
}

void TestAddComment::cancelKeepsNewComment_data()
{
    QTest::addColumn<QString>("earlier"); // what is at zv.tmp before the command
    QTest::newRow("nothing") << "";
    QTest::newRow("hidden file") << "hidden";
    QTest::newRow("hidden read-only file") << "read-only";
    QTest::newRow("link to a file elsewhere") << "link";
}

void TestAddComment::cancelKeepsNewComment()
{
    QFETCH(QString, earlier);
    Harness h(false);
    QVERIFY(h.start());
    const QString elsewhere = h.root.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray old = "an older and much longer comment";
    if (!earlier.isEmpty()) {
        QVERIFY(QDir().mkpath(h.privateFolder()));
        QVERIFY(QFile::setPermissions(h.privateFolder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile file(earlier == u"link" ? elsewhere : h.commentFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        if (earlier == u"link")
            QVERIFY(QFile::link(elsewhere, h.commentFile()));
        else
            QVERIFY(file.setPermissions(
                earlier == u"read-only" ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner));
    }
    h.type(QStringLiteral("ok"));
    h.addComments(); // the dialog has no answer: cancelled

    QCOMPARE(h.prompts.prompts(), QStringList{Cancelled});
    QCOMPARE(h.prompts.shown[0].style, 48);
    QCOMPARE(h.prompts.shown[0].title, QStringLiteral("Tintnote"));
    QCOMPARE(h.fileDialogs.openRequests.size(), 1);
    QVERIFY(h.recordingShell.started.isEmpty());
    QVERIFY(h.dialogs.DialogFile().isEmpty());
    QCOMPARE(readFile(h.commentFile()), QByteArray("\x1b[4Cok"));
    QCOMPARE(fileMode(h.commentFile()), 0600);
    if (earlier == u"link")
        QCOMPARE(readFile(elsewhere), old);
    QVERIFY(h.window->rtbChief()->isVisible());
    QCOMPARE(h.model().Text(), QStringLiteral("ok"));
}

void TestAddComment::commentFileCannotBeWritten_data()
{
    // Expected boxes as style|title|text; %Z is zv.tmp's path, %F its folder.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QStringList>("boxes");
    const QString eisdir = qt_error_string(EISDIR);
    QTest::newRow("folder at the file's path")
        << "folder"
        << QStringList{"16|Tintnote: FSO Error " + QString::number(EISDIR) + '|' + eisdir,
                       "16|Tintnote|Не удалось записать файл комментария \"%Z\".\r\n" + eisdir};
    QTest::newRow("dangling link at the file's path")
        << "dangling link"
        << QStringList{"16|Tintnote: FSO Error " + QString::number(ELOOP) +
                           "|Файл %Z является символической ссылкой; запись в него отменена.",
                       "16|Tintnote|Не удалось записать файл комментария \"%Z\".\r\nФайл %Z "
                       "является символической ссылкой; запись в него отменена."};
    QTest::newRow("temporary folder open to others")
        << "open folder"
        << QStringList{"16|Tintnote: FSO Error " + QString::number(EACCES) +
                       "|Временная папка %F доступна другим пользователям; папка не используется."};
}

// Nothing is started, no dialog shown, the editor is back and unchanged.
void TestAddComment::commentFileCannotBeWritten()
{
    QFETCH(QString, obstacle);
    QFETCH(QStringList, boxes);
    Harness h(false);
    QVERIFY(h.start());
    h.fileDialogs.answers = {h.root.filePath(QStringLiteral("a.rar"))};
    QVERIFY(QDir().mkpath(h.privateFolder()));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(
        h.privateFolder(),
        obstacle == u"open folder" ? ownerOnly | QFile::ReadOther | QFile::ExeOther : ownerOnly));
    if (obstacle == u"folder")
        QVERIFY(QDir().mkdir(h.commentFile()));
    else if (obstacle == u"dangling link")
        QVERIFY(QFile::link(h.root.filePath(QStringLiteral("nowhere")), h.commentFile()));

    h.type(QStringLiteral("Мой текст"));
    h.colour(0, 3, "mnuEdit_Green");
    const auto runs = h.model().ColorRuns();
    h.addComments();

    QStringList shown;
    for (const fakes::ScriptedPrompts::Shown& box : h.prompts.shown)
        shown << QString::number(box.style) + u'|' + box.title + u'|' + box.prompt;
    for (QString& box : boxes)
        box.replace(QStringLiteral("%Z"), h.commentFile())
            .replace(QStringLiteral("%F"), h.privateFolder());
    QCOMPARE(shown, boxes);
    QVERIFY(h.fileDialogs.openRequests.isEmpty());
    QVERIFY(h.recordingShell.started.isEmpty());
    QVERIFY(!QFileInfo::exists(h.root.filePath(QStringLiteral("nowhere"))));
    QVERIFY(h.window->rtbChief()->isVisible());
    QCOMPARE(h.model().Text(), QStringLiteral("Мой текст"));
    QVERIFY(h.model().ColorRuns() == runs);
}

void TestAddComment::archiverCannotStart_data()
{
    QTest::addColumn<bool>("realProcess");
    QTest::newRow("start refused") << false;
    QTest::newRow("archiver gone since start-up") << true;
}

void TestAddComment::archiverCannotStart()
{
    QFETCH(bool, realProcess);
    Harness h(realProcess);
    // A copy of the stand-in that is found at start-up and removed afterwards.
    const QString bin = h.root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::copy(QStringLiteral(FAKE_RAR_DIR "/rar"), bin + QStringLiteral("/rar")));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    const bool started = h.start();
    qputenv("PATH", path);
    QVERIFY(started);
    QCOMPARE(h.window->WinRarExe, bin + QStringLiteral("/rar"));
    if (realProcess)
        QVERIFY(QFile::remove(h.window->WinRarExe));
    else
        h.recordingShell.startSucceeds = false;
    h.fileDialogs.answers = {h.root.filePath(QStringLiteral("a.rar"))};
    h.type(QStringLiteral("x"));
    h.addComments();

    QCOMPARE(h.prompts.prompts(),
             QStringList{"Не удалось запустить архиватор \"" + h.window->WinRarExe + "\"."});
    QCOMPARE(h.prompts.shown[0].style, 16);
    QCOMPARE(h.prompts.shown[0].title, QStringLiteral("Tintnote"));
    QVERIFY(h.dialogs.DialogFile().isEmpty());
    QCOMPARE(readFile(h.commentFile()), QByteArray("\x1b[4Cx"));
    QCOMPARE(h.model().Text(), QStringLiteral("x"));
}

void TestAddComment::oversizeCommentAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no: nothing is written") << int(platform::AnswerNo);
    QTest::newRow("yes: attached all the same") << int(platform::AnswerYes);
}

// A comment larger than the archive holds is asked about before anything is
// written or any dialog is shown, with No as the default answer.
void TestAddComment::oversizeCommentAsksFirst()
{
    QFETCH(int, answer);
    Harness h(false);
    QVERIFY(h.start());
    const QString archive = h.root.filePath(QStringLiteral("a.rar"));
    h.fileDialogs.answers = {archive};
    h.prompts.answers = {answer};
    h.window->rtbChief()->setPlainText(QString(256 * 1024, u'x'));
    h.addComments();

    QCOMPARE(h.prompts.shown.size(), 1);
    QCOMPARE(h.prompts.shown[0].style, 48 | 4 | 256);
    QVERIFY(h.prompts.shown[0].prompt.contains(QStringLiteral("RAR 5")));
    const bool attached = answer == platform::AnswerYes;
    QCOMPARE(h.fileDialogs.openRequests.size(), attached ? 1 : 0);
    QCOMPARE(QFile::exists(h.commentFile()), attached);
    QCOMPARE(h.recordingShell.started.size(), attached ? 1 : 0);
    if (attached)
        QCOMPARE(readFile(h.commentFile()).size(), 4 + 256 * 1024);
}

QTEST_MAIN(TestAddComment)
#include "tst_addcomment.moc"
