// The add-comment command with the real file-system service in a private
// folder of the test, the stand-in archiver on PATH, scripted message boxes and
// file dialog: on a comment document of its own, and in the real main window.
#include "app/mainwindow.h"
#include "app/statuspanel.h"
#include "archive/addcomment.h"
#include "archive/archiveformat.h"
#include "archive/archiverlocator.h"
#include "archive/attachrun.h"
#include "archive/codec/commentencoder.h"
#include "archive/rar5comment.h"
#include "editor/commentdocument.h"
#include "editor/commenteditor.h"
#include "editor/formatting.h"
#include "kit/archives.h"
#include "kit/colors.h"
#include "kit/commands.h"
#include "kit/files.h"
#include "kit/window.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/filesystemservice.h"
#include "platform/qtshell.h"
#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using app::MainWindow;

namespace
{

const QString Refusal = QStringLiteral("Невозможно добавить пустой комментарий!");
const QString Cancelled = QStringLiteral("Операция отменена пользователем!");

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

// The stand-in archiver's switches, cleared for each test, and what it and
// the command leave in the services' folders.
struct StandIn {
    StandIn(const kit::Services& services, bool recording) : m_services(services)
    {
        for (const char* name : {"FAKE_RAR_RECORD", "FAKE_RAR_GATE", "FAKE_RAR_EXIT",
                                 "FAKE_RAR_OUTPUT", "FAKE_RAR_CRASH", "FAKE_RAR_ASK"})
            qunsetenv(name);
        if (recording) {
            QDir().mkpath(record());
            qputenv("FAKE_RAR_RECORD", QFile::encodeName(record()));
        }
    }
    ~StandIn() { qunsetenv("FAKE_RAR_RECORD"); }

    // The one comment file that every attach once shared.
    QString commentFile() const { return m_services.privateFolder() + QStringLiteral("/zv.tmp"); }
    // What is in the private folder now.
    QStringList privateFiles() const
    {
        return QDir(m_services.privateFolder())
            .entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden |
                           QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    // Where the stand-in records what an attach gave it (it then touches no archive).
    QString record() const { return m_services.root.path() + QStringLiteral("/record"); }
    QByteArray recorded(const char* name) const
    {
        return kit::readFile(record() + u'/' + QLatin1String(name));
    }
    // An archive the stand-in takes for its own (a RAR 4 signature, which only
    // the archiver reads) at `path`, its folder made.
    static QString archive(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("Rar!\x1a\x07\x00", 7));
        return path;
    }

private:
    const kit::Services& m_services;
};

// The add-comment command on a comment document of its own, run as the main
// window runs it (its context built by the kit as the window builds it), with
// the stand-in as the archiver found at start-up.
struct Command : kit::Commands, StandIn {
    // `withArchiver` false: no archiver was found at start-up.
    explicit Command(bool withArchiver = true) : StandIn(*this, true)
    {
        if (withArchiver)
            archiverPath = QStringLiteral(FAKE_RAR_DIR "/rar");
    }

    // The start-up's part: the file-system service.
    bool start() { return root.isValid() && fso.CreateFileSystem(); }
    editor::CommentDocument& model() { return document; }
    void type(const QString& typed) { document.cursor().insertText(typed); }
    // Selects and colours with the palette entry `colorIndex`.
    void colour(int start, int length, int colorIndex)
    {
        document.SetSelStart(start);
        document.SetSelLength(length);
        editor::ApplyColor(document, colorIndex);
    }
    void addComments()
    {
        archive::AddCommentContext addComment = context.addComment();
        archive::AddCommentsClick(addComment);
    }
    // Attaches whose archiver has not yet ended.
    int running() const { return tasks.Running(); }
    bool waitForArchiver()
    {
        return QTest::qWaitFor([this] { return running() == 0; }, 20000);
    }
};

// What the window gets in place of the kit's shell and archiver lookup: the
// desktop's shell, and the lookup that finds the stand-in archiver on PATH.
struct RealServices {
    platform::QtShell realShell;
    archive::SystemArchiverLocator systemLocator;
};

// The main window over the kit's services, with the system's archiver lookup.
struct Harness : RealServices, kit::Window, StandIn {
    explicit Harness(bool realProcess, bool recording = true)
        : kit::Window(QString(), realProcess ? &realShell : nullptr, &systemLocator),
          StandIn(*this, recording)
    {
    }
    ~Harness()
    {
        window.reset(); // waits for an archiver still at work
    }

    // Waits until every attach and read-back of the window has ended.
    bool waitForArchiver()
    {
        return QTest::qWaitFor([this] { return window->tasks().Running() == 0; }, 20000);
    }

    // Selects and colours through the colours menu.
    void colour(int start, int length, const char* menuItem)
    {
        model().SetSelStart(start);
        model().SetSelLength(length);
        window->menuItem(QLatin1String(menuItem))->trigger();
    }

    void addComments() { QTest::keyClick(window->commentEditor(), Qt::Key_W, Qt::ControlModifier); }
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
    void cancelInTheWindow();
    void commentFileCannotBeWritten_data();
    void commentFileCannotBeWritten();
    void archiverFails_data();
    void archiverFails();
    void openTemporaryFolderIsNotUsed();
    void archiverCannotStart();
    void overlappingAttaches_data();
    void overlappingAttaches();
    void leftoversRemovedAtStart();
    void openArchiveComment_data();
    void openArchiveComment();
    void oversizeCommentAsksFirst_data();
    void oversizeCommentAsksFirst();
    void noArchiveIsNamedFirst_data();
    void noArchiveIsNamedFirst();
    void zipWithoutArchiver();
    void zipSizeQuestion();
    void plainZipQuestion_data();
    void plainZipQuestion();
    void rarNeedsArchiver_data();
    void rarNeedsArchiver();
    void rar5WithoutArchiver_data();
    void rar5WithoutArchiver();
    void severalArchivesAtOnce();
};

void TestAddComment::initTestCase()
{
    // The stand-in is the only archiver the locator can find.
    qputenv("PATH", QByteArray(FAKE_RAR_DIR) + ':' + qgetenv("PATH"));
    // Numbers as the Russian interface writes them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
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
    QCOMPARE(h.window->session().archiverPath, QStringLiteral(FAKE_RAR_DIR "/rar"));
    const QString record = h.record();
    const QString archivePath = QString(archive).replace(QStringLiteral("%R"), h.root.path());
    h.fileDialogs.answers = {QString(answer).replace(QStringLiteral("%R"), h.root.path())};
    StandIn::archive(archivePath);

    // "Я a", a line break, "ё": Я red, " a" in the editor's default grey,
    // the break and ё yellow.
    h.type(QStringLiteral("Я a\nё"));
    h.colour(0, 1, "mnuEdit_Red");
    h.colour(3, 3, "mnuEdit_Yellow");
    const QString text = h.model().Text();
    QCOMPARE(text, QStringLiteral("Я a\r\nё"));
    const auto runs = h.model().ColorRuns();

    h.addComments();
    const QString name = QFileInfo(archivePath).fileName();
    QCOMPARE(h.window->panel(1)->text(), "Добавляется комментарий в архив " + name + "...");
    QVERIFY(h.waitForArchiver());
    QVERIFY(QFile::exists(record + QStringLiteral("/done")));
    QCOMPARE(h.window->panel(1)->text(), "Комментарий добавлен в архив " + name + ".");

    QList<QByteArray> args = kit::readFile(record + QStringLiteral("/args")).split('\0');
    QCOMPARE(args.takeLast(), QByteArray()); // each argument ends in a NUL
    QCOMPARE(args.size(), 3);
    QCOMPARE(args[0], QByteArray("C"));
    // A comment file of this attach's own in the private folder.
    const QRegularExpression ownFile("^-z" + QRegularExpression::escape(h.privateFolder()) +
                                     "/zv-[0-9]+-[0-9a-f]{16}\\.tmp$");
    QVERIFY2(ownFile.match(QString::fromUtf8(args[1])).hasMatch(), args[1].constData());
    QCOMPARE(args[2], QFile::encodeName(archivePath));
    // ESC[4C, red ESC[1;31m + Я (UTF-8 D0 AF); the uncoloured text after red
    // follows the reset ESC[0m; yellow ESC[1;33m at the break, which comes out
    // once as CR LF ESC[4C; ё (UTF-8 D1 91); the reset after the last letter.
    const QByteArray expected = QByteArray::fromHex("1b5b3443"
                                                    "1b5b313b33316d"
                                                    "d0af"
                                                    "1b5b306d"
                                                    "2061"
                                                    "1b5b313b33336d"
                                                    "0d0a1b5b3443"
                                                    "d191"
                                                    "1b5b306d");
    QCOMPARE(kit::readFile(record + QStringLiteral("/comment")), expected);
    QCOMPARE(h.privateFiles(), QStringList()); // removed once the archiver has ended

    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(h.fileDialogs.openRequests().size(), 1);
    const platform::DialogRequest request = h.fileDialogs.openRequests()[0];
    QCOMPARE(request.filter, archive::ArchiveDialogFilter());
    QCOMPARE(request.filter, QStringLiteral("Архивы (*.rar *.zip)|*.rar;*.zip|Архивы RAR "
                                            "(*.rar)|*.rar|Архивы ZIP (*.zip)|*.zip|Все файлы "
                                            "(*.*)|*.*"));
    QVERIFY(request.fileName.isEmpty());
    QVERIFY(request.title.isEmpty());
    QCOMPARE(request.owner.data(), h.window.get());
    QVERIFY(h.dialogs.DialogFile().isEmpty());
    QCOMPARE(fileMode(h.privateFolder(), true), 0700);
    QVERIFY(h.window->commentEditor()->isVisible());
    QCOMPARE(h.model().Text(), text);
    QVERIFY(h.model().ColorRuns() == runs);
    QCOMPARE(h.model().SelStart(), text.size());
    QCOMPARE(h.model().SelLength(), 0);
    if (!answer.contains(QStringLiteral("%R")))
        QFile::remove(archivePath);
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
    h.fileDialogs.answers = {StandIn::archive(h.root.filePath(QStringLiteral("a.rar")))};
    if (text.startsWith(QChar(0x1b)))
        QTextCursor(h.model().document()).insertText(text);
    else
        h.type(text);
    const bool refused = text.isEmpty() || text.startsWith(QChar(0x1b));
    QList<qsizetype> seenAtRotation; // messages and attaches when the banner changed
    QObject::connect(h.window.get(), &MainWindow::bannerRotated, h.window.get(), [&] {
        seenAtRotation << h.prompts.shown.size() + h.window->tasks().Running();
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
        QCOMPARE(h.prompts.shown[0].style, kit::box::Notice);
        QCOMPARE(h.prompts.shown[0].title, QStringLiteral("Tintnote"));
        QVERIFY(h.fileDialogs.openRequests().isEmpty());
        QCOMPARE(h.window->tasks().Running(), 0);
        QCOMPARE(h.privateFiles(), QStringList());
    } else {
        QVERIFY(h.prompts.shown.isEmpty());
        QCOMPARE(h.fileDialogs.openRequests().size(), 1);
        QCOMPARE(h.window->tasks().Running(), 1);
        QVERIFY(h.waitForArchiver());
        QVERIFY(QFile::exists(h.record() + QStringLiteral("/done")));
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
    Command h;
    QVERIFY(h.start());
    const QString archive = StandIn::archive(h.root.filePath(QStringLiteral("a.rar")));
    h.fileDialogs.answers = {archive};
    h.type(typed);
    h.addComments();
    QVERIFY(h.waitForArchiver());
    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(h.recorded("comment"), bytes);
    QCOMPARE(h.recorded("args").split('\0').value(2), QFile::encodeName(archive));
}

void TestAddComment::cancelKeepsNewComment_data()
{
    QTest::addColumn<QString>("earlier"); // what is at zv.tmp before the command
    QTest::newRow("nothing") << "";
    QTest::newRow("hidden file") << "hidden";
    QTest::newRow("hidden read-only file") << "read-only";
    QTest::newRow("link to a file elsewhere") << "link";
    QTest::newRow("folder") << "folder";
}

// A cancelled choice leaves no comment file of its own behind, and touches
// nothing an earlier version of the program left at the old shared name.
void TestAddComment::cancelKeepsNewComment()
{
    QFETCH(QString, earlier);
    Command h;
    QVERIFY(h.start());
    const QString elsewhere = h.root.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray old = "an older and much longer comment";
    QVERIFY(QDir().mkpath(h.privateFolder()));
    if (earlier == u"folder") {
        QVERIFY(QDir().mkdir(h.commentFile()));
    } else if (!earlier.isEmpty()) {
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
    const QStringList before = h.privateFiles();
    h.type(QStringLiteral("ok"));
    h.addComments(); // the dialog has no answer: cancelled

    QCOMPARE(h.prompts.prompts(), QStringList{Cancelled});
    QCOMPARE(h.prompts.shown[0].style, kit::box::Notice);
    QCOMPARE(h.prompts.shown[0].title, QStringLiteral("Tintnote"));
    QCOMPARE(h.fileDialogs.openRequests().size(), 1);
    QCOMPARE(h.running(), 0);
    QVERIFY(h.dialogs.DialogFile().isEmpty());
    QCOMPARE(h.privateFiles(), before);
    if (earlier == u"link")
        QCOMPARE(kit::readFile(elsewhere), old);
    else if (!earlier.isEmpty() && earlier != u"folder")
        QCOMPARE(kit::readFile(h.commentFile()), old);
    QCOMPARE(h.model().Text(), QStringLiteral("ok"));
}

// In the window: the editor, hidden while the comment was read, is back with
// its text and the focus.
void TestAddComment::cancelInTheWindow()
{
    Harness h(false);
    QVERIFY(h.start());
    h.type(QStringLiteral("ok"));
    h.addComments(); // the dialog has no answer: cancelled
    QCOMPARE(h.prompts.prompts(), QStringList{Cancelled});
    QCOMPARE(h.window->tasks().Running(), 0);
    QCOMPARE(h.privateFiles(), QStringList());
    QVERIFY(h.window->commentEditor()->isVisible());
    QCOMPARE(QApplication::focusWidget(), h.window->commentEditor());
    QCOMPARE(h.model().Text(), QStringLiteral("ok"));
}

void TestAddComment::commentFileCannotBeWritten_data()
{
    // Expected boxes as style|title|text; %F is the private folder.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("temporary folder not writable")
        << "read-only folder"
        << QStringList{"16|Tintnote|Не удалось записать файл комментария.\r\nНе удалось записать "
                       "файл \"%F/zv-"};
}

// A temporary folder open to others is not used: the comment goes through a
// fresh private folder beside it, without a message.
void TestAddComment::openTemporaryFolderIsNotUsed()
{
    Command h;
    QVERIFY(h.start());
    h.fileDialogs.answers = {StandIn::archive(h.root.filePath(QStringLiteral("a.rar")))};
    QVERIFY(QDir().mkpath(h.privateFolder()));
    QVERIFY(QFile::setPermissions(h.privateFolder(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther));
    h.type(QStringLiteral("Мой текст"));
    h.addComments();
    QVERIFY(h.waitForArchiver());
    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(h.recorded("comment"), QByteArray("\x1b[4CМой текст"));
    const QString zArgument = QFile::decodeName(h.recorded("args").split('\0').value(1));
    QVERIFY2(zArgument.startsWith(QStringLiteral("-z")), qPrintable(zArgument));
    const QString folder = QFileInfo(zArgument.mid(2)).absolutePath();
    QVERIFY(folder != h.privateFolder());
    QCOMPARE(QFileInfo(folder).absolutePath(), h.root.path());
    QCOMPARE(fileMode(folder, true), 0700);
    QVERIFY(QDir(h.privateFolder()).isEmpty());
}

// Nothing is started, the editor is back and unchanged.
void TestAddComment::commentFileCannotBeWritten()
{
    QFETCH(QString, obstacle);
    QFETCH(QStringList, boxes);
    if (obstacle == u"read-only folder" && ::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    Command h;
    QVERIFY(h.start());
    h.fileDialogs.answers = {StandIn::archive(h.root.filePath(QStringLiteral("a.rar")))};
    QVERIFY(QDir().mkpath(h.privateFolder()));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(
        h.privateFolder(), obstacle == u"open folder"
                               ? ownerOnly | QFile::ReadOther | QFile::ExeOther
                           : obstacle == u"read-only folder" ? QFile::ReadOwner | QFile::ExeOwner
                                                             : ownerOnly));

    h.type(QStringLiteral("Мой текст"));
    h.colour(0, 3, 4); // green
    const auto runs = h.model().ColorRuns();
    h.addComments();
    QFile::setPermissions(h.privateFolder(), ownerOnly);

    QStringList shown;
    for (const kit::ScriptedPrompts::Shown& box : h.prompts.shown)
        shown << QString::number(box.style) + u'|' + box.title + u'|' + box.prompt;
    QCOMPARE(shown.size(), boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString expected = QString(boxes[i]).replace(QStringLiteral("%F"), h.privateFolder());
        QVERIFY2(shown[i].startsWith(expected), qPrintable(shown[i]));
    }
    QCOMPARE(h.fileDialogs.openRequests().size(), 1);
    QCOMPARE(h.running(), 0);
    QCOMPARE(h.privateFiles(), QStringList());
    QCOMPARE(h.model().Text(), QStringLiteral("Мой текст"));
    QVERIFY(h.model().ColorRuns() == runs);
}

void TestAddComment::archiverFails_data()
{
    // How the stand-in behaves, and the message's lines after the first.
    QTest::addColumn<QByteArrayList>("environment");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("not an archive")
        << QByteArrayList{"FAKE_RAR_EXIT=2", "FAKE_RAR_OUTPUT=|%A is not RAR archive"}
        << "Архиватор завершился с кодом 2: критическая ошибка.\r\n\r\nВывод "
           "архиватора:\r\n%A is not RAR archive";
    QTest::newRow("locked") << QByteArrayList{"FAKE_RAR_EXIT=4"}
                            << "Архиватор завершился с кодом 4: архив заблокирован.";
    QTest::newRow("asks for a password")
        << QByteArrayList{"FAKE_RAR_ASK=1"}
        << "Архиватор завершился с кодом 255: прервано пользователем.\r\n\r\nВывод "
           "архиватора:\r\nEnter password (will not be echoed) for the archive:\r\nProgram "
           "aborted";
    QTest::newRow("crash") << QByteArrayList{"FAKE_RAR_CRASH=1"}
                           << "Архиватор аварийно завершился.";
}

// A failed attach names the archive, what the archiver's exit means and its
// last lines; the panel goes back to the version, the comment file is gone.
void TestAddComment::archiverFails()
{
    QFETCH(QByteArrayList, environment);
    QFETCH(QString, explanation);
    Harness h(false, false);
    QVERIFY(h.start());
    // The version the archiver's banner gives comes a moment after start-up.
    QTRY_VERIFY(h.window->panel(1)->text().endsWith(QStringLiteral("7.01")));
    const QString archive = StandIn::archive(h.root.filePath(QStringLiteral("a b.rar")));
    for (const QByteArray& setting : environment) {
        const qsizetype equals = setting.indexOf('=');
        qputenv(setting.left(equals).constData(),
                setting.mid(equals + 1).replace("%A", QFile::encodeName(archive)));
    }
    const QString version = h.window->panel(1)->text();
    h.fileDialogs.answers = {archive};
    h.type(QStringLiteral("x"));
    h.addComments();
    QVERIFY(h.waitForArchiver());
    QCOMPARE(h.prompts.prompts(),
             QStringList{"Не удалось добавить комментарий в архив \"" + archive + "\".\r\n" +
                         QString(explanation).replace(QStringLiteral("%A"), archive)});
    QCOMPARE(h.prompts.shown[0].style, kit::box::Error);
    QCOMPARE(h.window->panel(1)->text(), version);
    QCOMPARE(h.privateFiles(), QStringList());
    QCOMPARE(h.model().Text(), QStringLiteral("x"));
}

void TestAddComment::archiverCannotStart()
{
    Harness h(true);
    // A copy of the stand-in that is found at start-up and removed afterwards.
    const QString bin = h.root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::copy(QStringLiteral(FAKE_RAR_DIR "/rar"), bin + QStringLiteral("/rar")));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    const bool started = h.start();
    qputenv("PATH", path);
    QVERIFY(started);
    QCOMPARE(h.window->session().archiverPath, bin + QStringLiteral("/rar"));
    QVERIFY(QFile::remove(h.window->session().archiverPath));
    const QString archive = StandIn::archive(h.root.filePath(QStringLiteral("a.rar")));
    h.fileDialogs.answers = {archive};
    h.type(QStringLiteral("x"));
    h.addComments();
    QVERIFY(h.waitForArchiver());

    QCOMPARE(h.prompts.shown.size(), 1);
    QVERIFY2(h.prompts.shown[0].prompt.startsWith("Не удалось добавить комментарий в архив \"" +
                                                  archive +
                                                  "\".\r\nНе удалось запустить архиватор: "),
             qPrintable(h.prompts.shown[0].prompt));
    QCOMPARE(h.prompts.shown[0].style, kit::box::Error);
    QCOMPARE(h.prompts.shown[0].title, QStringLiteral("Tintnote"));
    QVERIFY(h.dialogs.DialogFile().isEmpty());
    QCOMPARE(h.privateFiles(), QStringList());
    QCOMPARE(h.model().Text(), QStringLiteral("x"));
}

// Two attaches at once, the first still busy when the second starts: each
// archive gets its own comment; the panel names the latest archive while any
// runs; the window closing meanwhile leaves the archivers to finish.
void TestAddComment::overlappingAttaches_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("both reported") << false;
    QTest::newRow("window closed meanwhile") << true;
}

void TestAddComment::overlappingAttaches()
{
    QFETCH(bool, closeWindow);
    Harness h(false, false);
    QVERIFY(h.start());
    const QString gate = h.root.filePath(QStringLiteral("gate"));
    qputenv("FAKE_RAR_GATE", QFile::encodeName(gate));
    const QByteArray signature("Rar!\x1a\x07\x00", 7);
    const QString a = h.root.filePath(QStringLiteral("a.rar"));
    const QString b = h.root.filePath(QStringLiteral("b.rar"));
    for (const QString& archive : {a, b}) {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(signature);
    }
    h.fileDialogs.answers = {a, b};
    h.type(QStringLiteral("first"));
    h.addComments();
    h.window->commentEditor()->setPlainText(QStringLiteral("second"));
    h.addComments();
    QCOMPARE(h.window->tasks().Running(), 2);
    QCOMPARE(h.window->panel(1)->text(),
             QStringLiteral("Добавляется комментарий в архив b.rar..."));
    const QStringList files = h.privateFiles();
    QCOMPARE(files.size(), 2);
    for (const QString& name : files)
        QCOMPARE(fileMode(h.privateFolder() + u'/' + name), 0600);

    QFile(gate).open(QIODevice::WriteOnly);
    if (closeWindow) {
        h.window->close();
        h.window.reset(); // waits for both
    } else {
        QVERIFY(h.waitForArchiver());
        QVERIFY(h.prompts.shown.isEmpty());
        QVERIFY(
            h.window->panel(1)->text().startsWith(QStringLiteral("Комментарий добавлен в архив ")));
    }
    QCOMPARE(kit::readFile(a), signature + "\x1b[4Cfirst");
    QCOMPARE(kit::readFile(b), signature + "\x1b[4Csecond");
    QCOMPARE(h.privateFiles(), QStringList());
}

// Start-up removes comment files that earlier runs of the program left.
void TestAddComment::leftoversRemovedAtStart()
{
    Harness h(false);
    QVERIFY(QDir().mkpath(h.privateFolder()));
    QVERIFY(QFile::setPermissions(h.privateFolder(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    QVERIFY(ended.waitForFinished());
    for (const QString& name :
         {QStringLiteral("zv.tmp"), QStringLiteral("zv-%1-0123.tmp").arg(ended.processId()),
          QStringLiteral("keep.txt")}) {
        QFile file(h.privateFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(h.start());
    QCOMPARE(h.privateFiles(), QStringList{"keep.txt"});
}

void TestAddComment::openArchiveComment_data()
{
    QTest::addColumn<QByteArray>("archive"); // content; "<cancel>": the dialog is cancelled
    QTest::addColumn<QString>("text");       // the editor's afterwards
    QTest::addColumn<QStringList>("boxes");  // style|text, %A the archive's path
    // The answer to the question before the typed text is replaced.
    QTest::addColumn<int>("answer");
    const QByteArray signature("Rar!\x1a\x07\x00", 7);
    const QByteArray coloured =
        signature + "\x1b[4C\x1b[1;31m\xd0\xaf\r\n\x1b[4C\x1b[1;33mb\x1b[0m";
    const QString question = QStringLiteral("51|Сохранить изменения в комментарии?");
    QTest::newRow("coloured comment, typing given up")
        << coloured << QStringLiteral("Я\r\nb") << QStringList{question} << int(platform::AnswerNo);
    QTest::newRow("coloured comment, typing kept")
        << coloured << QStringLiteral("before") << QStringList{question}
        << int(platform::AnswerCancel);
    QTest::newRow("no comment") << signature << "before"
                                << QStringList{"48|В архиве нет комментария."}
                                << int(platform::AnswerOk);
    // Told before any archiver starts.
    QTest::newRow("not an archive")
        << QByteArray("plain") << "before"
        << QStringList{"16|Файл \"%A\" не архив RAR или ZIP: нет подписи RAR в начале и записи "
                       "конца каталога ZIP в конце; файл начинается с байтов 70 6C 61 69 6E."}
        << int(platform::AnswerOk);
    QTest::newRow("damaged RAR 5")
        << QByteArray("Rar!\x1a\x07\x01\x00\x01\x02\x03\x04\x05", 13) << "before"
        << QStringList{"16|Архив RAR 5 \"%A\" повреждён: заголовок по смещению 8 выходит за "
                       "конец файла."}
        << int(platform::AnswerOk);
    QTest::newRow("cancelled") << QByteArray("<cancel>") << "before"
                               << QStringList{"48|Загрузка отменена пользователем!"}
                               << int(platform::AnswerOk);
}

// Ctrl+Shift+O: the archive's comment, read back by the archiver in the
// background, replaces the comment once the typed text is given up (saved or
// not); anything else leaves the editor as it was.
void TestAddComment::openArchiveComment()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, text);
    QFETCH(QStringList, boxes);
    QFETCH(int, answer);
    Harness h(false, false);
    QVERIFY(h.start());
    QTRY_VERIFY(h.window->panel(1)->text().endsWith(QStringLiteral("7.01")));
    const QString version = h.window->panel(1)->text();
    const QString path = h.root.filePath(QStringLiteral("Архив.rar"));
    if (archive != "<cancel>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(archive);
        h.fileDialogs.answers = {path};
    }
    h.type(QStringLiteral("before"));
    h.prompts.answers = {answer};
    QTest::keyClick(h.window->commentEditor(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    if (archive != "<cancel>")
        QCOMPARE(h.window->panel(1)->text(),
                 QStringLiteral("Читается комментарий архива Архив.rar..."));
    QVERIFY(h.waitForArchiver());

    QCOMPARE(h.fileDialogs.openRequests().size(), 1);
    QCOMPARE(h.fileDialogs.openRequests()[0].filter, archive::ArchiveDialogFilter());
    QStringList shown;
    for (const kit::ScriptedPrompts::Shown& box : h.prompts.shown)
        shown << QString::number(box.style) + u'|' + box.prompt;
    for (QString& box : boxes)
        box.replace(QStringLiteral("%A"), path);
    QCOMPARE(shown, boxes);
    QCOMPARE(h.model().Text(), text);
    if (text != u"before") {
        const auto runs = h.model().ColorRuns();
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(runs[0].color, kit::color::Red);    // Я and the line break
        QCOMPARE(runs[1].color, kit::color::Yellow); // b
        QCOMPARE(h.window->panel(2)->text().trimmed(), QString::number(text.size()));
    }
    QCOMPARE(h.window->panel(1)->text(), version);
    QCOMPARE(h.privateFiles(), QStringList());
}

void TestAddComment::oversizeCommentAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no: nothing is written") << int(platform::AnswerNo);
    QTest::newRow("yes: attached all the same") << int(platform::AnswerYes);
}

// A comment larger than the chosen archive holds is asked about before
// anything is written, with No as the default answer.
void TestAddComment::oversizeCommentAsksFirst()
{
    QFETCH(int, answer);
    Command h;
    QVERIFY(h.start());
    const QString archive = StandIn::archive(h.root.filePath(QStringLiteral("a.rar")));
    h.fileDialogs.answers = {archive};
    h.prompts.answers = {answer};
    h.text.setPlainText(QString(256 * 1024, u'x'));
    h.addComments();

    QCOMPARE(h.prompts.shown.size(), 1);
    QCOMPARE(h.prompts.shown[0].style, kit::box::QuestionNoByDefault);
    // The stand-in's archives are RAR 4 ones, with the RAR limit.
    QVERIFY2(h.prompts.shown[0].prompt.contains(QStringLiteral("архив RAR 4 вмещает")),
             qPrintable(h.prompts.shown[0].prompt));
    const bool attached = answer == platform::AnswerYes;
    QCOMPARE(h.fileDialogs.openRequests().size(), 1);
    QCOMPARE(h.running(), attached ? 1 : 0);
    QVERIFY(h.waitForArchiver());
    QCOMPARE(QFile::exists(h.record() + QStringLiteral("/done")), attached);
    if (attached)
        QCOMPARE(h.recorded("comment").size(), 4 + 256 * 1024);
}

void TestAddComment::noArchiveIsNamedFirst_data()
{
    QTest::addColumn<QByteArray>("content"); // "<missing>", "<folder>" or the file's bytes
    QTest::addColumn<QString>("message");    // %A the archive's path
    QTest::newRow("no such file") << QByteArray("<missing>") << "Архив \"%A\" не найден.";
    QTest::newRow("a folder") << QByteArray("<folder>") << "\"%A\" не архив: это папка.";
    QTest::newRow("a text file")
        << QByteArray("not an archive\n")
        << "Файл \"%A\" не архив RAR или ZIP: нет подписи RAR в начале и записи конца каталога "
           "ZIP в конце; файл начинается с байтов 6E 6F 74 20 61 6E 20 61.";
    QTest::newRow("a ZIP archive cut short")
        << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)
        << "Архив ZIP \"%A\" повреждён: файл начинается как архив ZIP, но записи конца "
           "каталога в конце нет (архив обрезан?).";
}

// A name that is no archive is named in a message, and no archiver starts:
// attaching to a name that does not exist once reported success.
void TestAddComment::noArchiveIsNamedFirst()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Command h;
    QVERIFY(h.start());
    const QString path = h.root.filePath(QStringLiteral("Архив.rar"));
    if (content == "<folder>")
        QVERIFY(QDir().mkpath(path));
    else if (content != "<missing>")
        QVERIFY(kit::writeFile(path, content));
    h.fileDialogs.answers = {path};
    h.type(QStringLiteral("x"));
    h.addComments();
    QCOMPARE(h.prompts.prompts(),
             QStringList{QString(message).replace(QStringLiteral("%A"), path)});
    QCOMPARE(h.prompts.shown[0].style, kit::box::Error);
    QCOMPARE(h.running(), 0);
    QVERIFY(!QFile::exists(h.record() + QStringLiteral("/args")));
    QCOMPARE(h.privateFiles(), QStringList());
    if (content != "<missing>" && content != "<folder>")
        QCOMPARE(kit::readFile(path), content);
}

// A ZIP archive takes the comment without any archiver, in UTF-8, as Python's
// zipfile reads it.
void TestAddComment::zipWithoutArchiver()
{
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    Command h(false);
    QVERIFY(h.start());
    kit::writeFile(h.root.filePath(QStringLiteral("file.txt")), "data\n");
    const QString zip = h.root.filePath(QStringLiteral("Архив.zip"));
    QVERIFY(kit::run(QStringLiteral("zip"), {QStringLiteral("-q"), zip, QStringLiteral("file.txt")},
                     {}, h.root.path())
                .ok());
    h.fileDialogs.answers = {zip};
    settings::SetZipPlain(h.settings, false); // answered before: with the colour codes
    h.type(QStringLiteral("Я a"));
    h.colour(0, 1, 2); // red
    h.addComments();
    QCOMPARE(h.running(), 1);
    QVERIFY(h.waitForArchiver());
    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(h.tasks.PanelText(), QStringLiteral("Комментарий добавлен в архив Архив.zip."));
    QVERIFY(!QFile::exists(h.record() + QStringLiteral("/args"))); // no archiver ran
    const QByteArray expected = archive::EncodeComment(h.document).toUtf8();
    QVERIFY(expected.contains("\xd0\xaf"));
    QCOMPARE(QByteArray::fromHex(
                 kit::zipEntries(zip).value(QStringLiteral("comment")).toString().toLatin1()),
             expected);
    QCOMPARE(h.privateFiles(), QStringList());
}

// The size question asks against the chosen archive's limit: 65 535 bytes
// for ZIP, where RAR 5 would hold the comment.
void TestAddComment::zipSizeQuestion()
{
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    Command h;
    QVERIFY(h.start());
    kit::writeFile(h.root.filePath(QStringLiteral("file.txt")), "data\n");
    const QString zip = h.root.filePath(QStringLiteral("a.zip"));
    QVERIFY(kit::run(QStringLiteral("zip"), {QStringLiteral("-q"), zip, QStringLiteral("file.txt")},
                     {}, h.root.path())
                .ok());
    const QByteArray before = kit::readFile(zip);
    h.fileDialogs.answers = {zip};
    h.prompts.answers = {platform::AnswerNo};
    h.text.setPlainText(QString(70000, u'x'));
    h.addComments();
    QCOMPARE(h.prompts.shown.size(), 1);
    QCOMPARE(h.prompts.shown[0].style, kit::box::QuestionNoByDefault);
    QVERIFY2(h.prompts.shown[0].prompt.contains(
                 QStringLiteral("архив ZIP вмещает комментарий не больше %1 байт")
                     .arg(QLocale(QLocale::Russian, QLocale::Russia).toString(65535))),
             qPrintable(h.prompts.shown[0].prompt));
    QCOMPARE(h.running(), 0);
    QCOMPARE(kit::readFile(zip), before);
}

void TestAddComment::plainZipQuestion_data()
{
    QTest::addColumn<int>("kept");      // the answer kept before: -1 none, 0 codes, 1 plain
    QTest::addColumn<bool>("coloured"); // the comment has a colour
    QTest::addColumn<int>("answer");    // to the question, when it is asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("written"); // -1 nothing, 0 with codes, 1 plain
    QTest::addColumn<int>("keptAfter");
    const int yes = platform::AnswerYes, no = platform::AnswerNo, cancel = platform::AnswerCancel;
    QTest::newRow("first coloured comment, yes: plain, kept")
        << -1 << true << yes << true << 1 << 1;
    QTest::newRow("no: with the codes, kept") << -1 << true << no << true << 0 << 0;
    QTest::newRow("cancel: nothing written or kept") << -1 << true << cancel << true << -1 << -1;
    QTest::newRow("plain kept: not asked again") << 1 << true << no << false << 1 << 1;
    QTest::newRow("codes kept: not asked again") << 0 << true << yes << false << 0 << 0;
    QTest::newRow("no colour: not asked") << -1 << false << yes << false << 0 << -1;
    QTest::newRow("no colour, plain kept: plain") << 1 << false << no << false << 1 << 1;
}

// ZIP tools show escape sequences as text: before the first coloured comment
// goes to a ZIP archive the user chooses, once, whether it goes without them.
void TestAddComment::plainZipQuestion()
{
    QFETCH(int, kept);
    QFETCH(bool, coloured);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, written);
    QFETCH(int, keptAfter);
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    Command h(false);
    QVERIFY(h.start());
    kit::writeFile(h.root.filePath(QStringLiteral("file.txt")), "data\n");
    const QString zip = h.root.filePath(QStringLiteral("a.zip"));
    QVERIFY(kit::run(QStringLiteral("zip"), {QStringLiteral("-q"), zip, QStringLiteral("file.txt")},
                     {}, h.root.path())
                .ok());
    const QByteArray before = kit::readFile(zip);
    if (kept >= 0)
        settings::SetZipPlain(h.settings, kept == 1);
    h.fileDialogs.answers = {zip};
    h.prompts.answers = {answer};
    h.type(QStringLiteral("Я red\nline"));
    if (coloured)
        h.colour(0, 5, 2); // red
    h.addComments();
    QCOMPARE(h.prompts.prompts(), asked ? QStringList{archive::PlainZipQuestion()} : QStringList());
    if (asked) {
        QCOMPARE(h.prompts.shown[0].style, kit::box::QuestionCancel);
        QCOMPARE(h.prompts.shown[0].buttons, (QStringList{QStringLiteral("Без кодов цвета"),
                                                          QStringLiteral("С кодами цвета")}));
    }
    QVERIFY(h.waitForArchiver());
    QCOMPARE(settings::ZipPlain(h.settings), keptAfter);
    if (written < 0) {
        QCOMPARE(kit::readFile(zip), before);
        return;
    }
    const QByteArray comment = QByteArray::fromHex(
        kit::zipEntries(zip).value(QStringLiteral("comment")).toString().toLatin1());
    if (written == 1) {
        QCOMPARE(comment, QByteArray("\xd0\xaf red\r\nline"));
        // What Info-ZIP's unzip shows: the text, and no escape shown as "^[".
        const kit::Ran shown = kit::run(QStringLiteral("unzip"), {QStringLiteral("-z"), zip});
        QVERIFY(shown.ok());
        QVERIFY2(shown.out.contains("line") && !shown.out.contains("^["), shown.out.constData());
    } else {
        QCOMPARE(comment, archive::EncodeComment(h.document).toUtf8());
        QVERIFY(comment.startsWith("\x1b[4C"));
    }
}

void TestAddComment::rarNeedsArchiver_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("yes: the download page")
        << int(platform::AnswerYes) << QStringList{archive::ArchiverDownloadPage()};
    QTest::newRow("no") << int(platform::AnswerNo) << QStringList{};
}

// Without the archiver a RAR archive is refused with the detection's offer.
void TestAddComment::rarNeedsArchiver()
{
    QFETCH(int, answer);
    QFETCH(QStringList, urls);
    Command h(false);
    QVERIFY(h.start());
    h.fileDialogs.answers = {StandIn::archive(h.root.filePath(QStringLiteral("a.rar")))};
    h.prompts.answers = {answer};
    h.type(QStringLiteral("x"));
    h.addComments();
    QCOMPARE(h.prompts.prompts(), QStringList{archive::ArchiverNeededQuestion("RAR 4")});
    QCOMPARE(h.prompts.shown[0].style, kit::box::Question);
    QCOMPARE(h.shell.urls, urls);
    QCOMPARE(h.running(), 0);
    QCOMPARE(h.privateFiles(), QStringList());
}

void TestAddComment::rar5WithoutArchiver_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason"); // why the program does not write it
    QTest::newRow("stored comment replaced") << "rar5-crc.rar" << true << QString();
    QTest::newRow("solid, without a comment") << "rar5-solid.rar" << true << QString();
    QTest::newRow("encrypted headers")
        << "rar5-hpsw.rar" << false << QStringLiteral("заголовки архива зашифрованы");
    QTest::newRow("recovery record")
        << "rar5-vols.part1.rar" << false << QStringLiteral("запись для восстановления");
}

// Without the archiver the program writes a RAR 5 archive's comment itself;
// the archives it does not take are refused with the reason and the offer of
// the archiver.
void TestAddComment::rar5WithoutArchiver()
{
    QFETCH(QString, source);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    Command h(false);
    QVERIFY(h.start());
    const QString rar = h.root.filePath(QStringLiteral("Архив.rar"));
    QVERIFY(QFile::copy(kit::rarFixtures() + u'/' + source, rar));
    QVERIFY(QFile::setPermissions(rar, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = kit::readFile(rar);
    h.fileDialogs.answers = {rar};
    h.prompts.answers = {platform::AnswerNo};
    h.type(QStringLiteral("Я a"));
    h.colour(0, 1, 2); // red
    h.addComments();
    QVERIFY(h.waitForArchiver());
    QVERIFY(!QFile::exists(h.record() + QStringLiteral("/args"))); // no archiver ran
    QCOMPARE(h.privateFiles(), QStringList());
    if (!written) {
        QCOMPARE(h.prompts.shown.size(), 1);
        QVERIFY2(h.prompts.shown[0].prompt.contains(reason), qPrintable(h.prompts.shown[0].prompt));
        QCOMPARE(kit::readFile(rar), before);
        return;
    }
    QVERIFY(h.prompts.shown.isEmpty());
    QCOMPARE(h.tasks.PanelText(), QStringLiteral("Комментарий добавлен в архив Архив.rar."));
    QFile file(rar);
    QVERIFY(file.open(QIODevice::ReadOnly));
    archive::FileSource read(file);
    QCOMPARE(archive::ReadRar5Comment(read).bytes,
             archive::ConvertToOem(archive::EncodeComment(h.document)));
}

// Several archives chosen at once: the question is asked once, each ZIP
// archive gets the comment, and one summary names every archive's outcome.
void TestAddComment::severalArchivesAtOnce()
{
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    Command h(false);
    QVERIFY(h.start());
    h.host.shown = true; // the summary is shown while the window is
    kit::writeFile(h.root.filePath(QStringLiteral("file.txt")), "data\n");
    const QStringList zips{h.root.filePath(QStringLiteral("a.zip")),
                           h.root.filePath(QStringLiteral("b.zip"))};
    for (const QString& zip : zips)
        QVERIFY(kit::run(QStringLiteral("zip"),
                         {QStringLiteral("-q"), zip, QStringLiteral("file.txt")}, {}, h.root.path())
                    .ok());
    const QString notArchive = h.root.filePath(QStringLiteral("notes.txt"));
    kit::writeFile(notArchive, "not an archive\n");
    h.fileDialogs.answers = {zips.join(u'\n') + u'\n' + notArchive};
    h.prompts.answers = {platform::AnswerNo}; // with the colour codes
    h.type(QStringLiteral("Я red\nline"));
    h.colour(0, 5, 2); // red
    h.addComments();
    QVERIFY(h.waitForArchiver());

    QCOMPARE(h.fileDialogs.kinds, QStringLiteral("O"));
    const QStringList prompts = h.prompts.prompts();
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(prompts[0], archive::PlainZipQuestion());
    const QString summary = prompts[1];
    QCOMPARE(h.prompts.shown[1].style, kit::box::Error);
    QVERIFY2(summary.startsWith(QStringLiteral("Готово с ошибками: комментарий добавлен к 2 из 3")),
             qPrintable(summary));
    for (const QString& zip : zips) {
        QVERIFY2(summary.contains(QStringLiteral("\"%1\": комментарий добавлен.").arg(zip)),
                 qPrintable(summary));
        // As Python's zipfile reads it.
        const QJsonObject read = kit::zipEntries(zip);
        QCOMPARE(QByteArray::fromHex(read.value(QStringLiteral("comment")).toString().toLatin1()),
                 archive::EncodeComment(h.document).toUtf8());
    }
    QVERIFY2(summary.contains(QStringLiteral("Файл \"%1\" не архив RAR или ZIP").arg(notArchive)),
             qPrintable(summary));
    QCOMPARE(kit::readFile(notArchive), QByteArray("not an archive\n"));
    QCOMPARE(h.privateFiles(), QStringList());
}

QTEST_MAIN(TestAddComment)
#include "tst_addcomment.moc"
