// The start-up sequence of the main window with scripted platform services.
#include "app/mainwindow.h"
#include "app/statuspanel.h"
#include "archive/archiverlocator.h"
#include "archive/detection.h"
#include "kit/window.h"
#include "platform/filesystemservice.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using app::MainWindow;

// Each test builds a kit::Window and sets its scripted parts (file-system factory, locator answer,
// prompt answers) before taking the window with *h. It then calls Load() and reads what the
// prompts, locator, shell and status panel recorded.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void noFileSystemEndsBeforeTheWindow();
    void archiverFound();
    void versionReadAfterStart();
    void archiverMissing_data();
    void archiverMissing();
};

void TestStartup::noFileSystemEndsBeforeTheWindow()
{
    kit::Window h;
    // The factory reports an error code and message through its out-parameter and returns no file
    // system, so Load() must fail.
    h.makeFileSystem = [](platform::FsoError* error) {
        *error = {-2147024894, QStringLiteral("Не удается найти указанный файл.")};
        return std::unique_ptr<platform::FileSystem>();
    };
    MainWindow& window = *h;
    kit::ScriptedPrompts& prompts = h.prompts;
    const kit::FixedLocator& locator = h.locator;
    QVERIFY(!window.Load());
    // Only the error box: no archiver lookup, no question.
    QCOMPARE(prompts.shown.size(), 1);
    // The error box's title carries the code the factory reported.
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Tintnote: FSO Error -2147024894"));
    QCOMPARE(prompts.shown[0].style, kit::box::Error);
    // No locator call shows that start-up stops before looking for the archiver.
    QCOMPARE(locator.calls, 0);
}

void TestStartup::archiverFound()
{
    kit::Window h;
    // A found archiver: its path goes to the session and its version into the first status panel.
    h.locator.info = {true, QStringLiteral("/opt/rar/rar"), QStringLiteral("7.01")};
    MainWindow& window = *h;
    const kit::ScriptedPrompts& prompts = h.prompts;
    const kit::FixedLocator& locator = h.locator;
    QVERIFY(window.Load());
    QCOMPARE(locator.calls, 1);
    QCOMPARE(window.session().archiverPath, QStringLiteral("/opt/rar/rar"));
    QCOMPARE(window.panel(1)->text(), archive::FoundArchiverText(QStringLiteral("7.01")));
    QVERIFY(window.menuItem(QStringLiteral("mnuFile_AddComments"))->isVisible());
    QVERIFY(window.button(3)->isVisible());
    QVERIFY(prompts.shown.isEmpty());
    // The banner shows one of its pictures from the start.
    QCOMPARE(window.bannerPicture()->pixmap().size(), QSize(160, 40));
    QVERIFY(!window.bannerPicture()->toolTip().isEmpty());
}

void TestStartup::versionReadAfterStart()
{
    kit::Window h;
    // Found, but with an empty version. The path is handed on to be asked, and QTRY_COMPARE polls
    // until the panel shows 6.24.
    h.locator.info = {true, QStringLiteral("/usr/bin/rar"), QString()};
    MainWindow& window = *h;
    const kit::FixedLocator& locator = h.locator;
    QVERIFY(window.Load());
    QCOMPARE(locator.asked, QStringList{"/usr/bin/rar"});
    QTRY_COMPARE(window.panel(1)->text(), archive::FoundArchiverText(QStringLiteral("6.24")));
    QCOMPARE(window.session().archiverPath, QStringLiteral("/usr/bin/rar"));
}

void TestStartup::archiverMissing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("urls");
    // Yes opens the download page once through the shell; no opens nothing.
    QTest::newRow("yes") << int(platform::AnswerYes)
                         << QStringList{archive::ArchiverDownloadPage()};
    QTest::newRow("no") << int(platform::AnswerNo) << QStringList{};
}

void TestStartup::archiverMissing()
{
    QFETCH(int, answer);
    QFETCH(QStringList, urls);
    kit::Window h;
    // The single answer goes to the missing-archiver question, and default locator info means
    // nothing found.
    h.prompts.answers = {answer};
    h.locator.info = {}; // nothing found
    MainWindow& window = *h;
    const kit::ScriptedPrompts& prompts = h.prompts;
    const kit::RecordingShell& shell = h.shell;
    QVERIFY(window.Load());
    // The question comes before the window shows, once.
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown[0].style, kit::box::Question);
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Tintnote"));
    QCOMPARE(shell.urls, urls);
    QVERIFY(window.session().archiverPath.isEmpty());
    QCOMPARE(window.panel(1)->text(), archive::MissingArchiverText());
    QVERIFY(prompts.shown[0].prompt.contains(QStringLiteral("архивы ZIP")));

    // The window must be active so that the key click below reaches it.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList visibleFileItems;
    const QMenu* fileMenu =
        qobject_cast<QMenu*>(window.findChild<QMenu*>(QStringLiteral("mnuFile")));
    QVERIFY(fileMenu);
    // Collects the object names of the visible File actions, in menu order.
    for (QAction* action : fileMenu->actions())
        if (action->isVisible())
            visibleFileItems << action->objectName();
    // Without the archiver ZIP archives take comments, and ZIP and RAR 5
    // archives give theirs: every command stays.
    QCOMPARE(
        visibleFileItems,
        QStringList({"mnuFile_Open", "mnuFile_Line1", "mnuFile_Save", "mnuFile_Line2",
                     "mnuFile_Preview", "mnuFile_Line5", "mnuFile_AddComments", "mnuFile_Line3",
                     "mnuFile_OpenArchiveComment", "mnuFile_ImportAnsi", "mnuFile_ExportComment",
                     "mnuFile_Line4", "mnuFile_Recent", "mnuFile_Line6", "mnuFile_Exit"}));
    QVERIFY(window.button(3)->isVisible());

    // Ctrl+W runs the command: the empty comment is refused.
    QSignalSpy triggered(window.menuItem(QStringLiteral("mnuFile_AddComments")),
                         &QAction::triggered);
    // Ctrl+W triggers the add-comments action once. The empty document brings a second prompt with
    // the refusal, and the shell starts nothing.
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(prompts.shown.size(), 2);
    QCOMPARE(prompts.shown[1].prompt, QStringLiteral("Невозможно добавить пустой комментарий!"));
    QVERIFY(shell.started.isEmpty());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
