// The start-up sequence of the main window with scripted platform services.
#include "app/frmchief.h"
#include "app/statuspanel.h"
#include "archive/archiverlocator.h"
#include "fakes.h"
#include "platform/mdlfilesystemobjects.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using app::frmChief;

namespace
{

class FixedLocator final : public archive::ArchiverLocator
{
public:
    archive::ArchiverInfo info;
    int calls = 0;
    archive::ArchiverInfo Locate() override
    {
        ++calls;
        return info;
    }
    void ReadVersion(const QString& executable, QObject* context,
                     std::function<void(const QString&)> ready) override
    {
        asked << executable;
        QTimer::singleShot(0, context, [ready] { ready(QStringLiteral("6.24")); });
    }
    QStringList asked;
};

} // namespace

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
    fakes::ScriptedPrompts prompts;
    fakes::RecordingShell shell;
    FixedLocator locator;
    mdlFileSystemObjects::FileSystemObjects fileSystem(
        prompts, [](mdlFileSystemObjects::FsoError* error) {
            *error = {-2147024894, QStringLiteral("Не удается найти указанный файл.")};
            return std::unique_ptr<mdlFileSystemObjects::FileSystem>();
        });
    app::Services services{&prompts, &shell, &locator};
    services.fso = &fileSystem;
    frmChief window(services);
    QVERIFY(!window.Load());
    // Only the error box: no archiver lookup, no question.
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Tintnote: FSO Error -2147024894"));
    QCOMPARE(prompts.shown[0].style, 16);
    QCOMPARE(locator.calls, 0);
}

void TestStartup::archiverFound()
{
    fakes::ScriptedPrompts prompts;
    fakes::RecordingShell shell;
    FixedLocator locator;
    locator.info = {true, QStringLiteral("/opt/rar/rar"), QStringLiteral("7.01")};
    frmChief window({&prompts, &shell, &locator});
    QVERIFY(window.Load());
    QCOMPARE(locator.calls, 1);
    QCOMPARE(window.WinRarExe, QStringLiteral("/opt/rar/rar"));
    QCOMPARE(window.panel(1)->text(),
             QStringLiteral("На компьютере установлен WinRAR версии 7.01"));
    QVERIFY(window.menuItem(QStringLiteral("mnuFile_AddComments"))->isVisible());
    QVERIFY(window.button(3)->isVisible());
    QVERIFY(prompts.shown.isEmpty());
    // The banner shows one of its pictures from the start.
    QCOMPARE(window.picChief()->pixmap().size(), QSize(160, 40));
    QVERIFY(!window.picChief()->toolTip().isEmpty());
}

void TestStartup::versionReadAfterStart()
{
    fakes::ScriptedPrompts prompts;
    fakes::RecordingShell shell;
    FixedLocator locator;
    locator.info = {true, QStringLiteral("/usr/bin/rar"), QString()};
    frmChief window({&prompts, &shell, &locator});
    QVERIFY(window.Load());
    QCOMPARE(locator.asked, QStringList{"/usr/bin/rar"});
    QTRY_COMPARE(window.panel(1)->text(),
                 QStringLiteral("На компьютере установлен WinRAR версии 6.24"));
    QCOMPARE(window.WinRarExe, QStringLiteral("/usr/bin/rar"));
}

void TestStartup::archiverMissing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("yes") << int(platform::AnswerYes)
                         << QStringList{archive::ArchiverDownloadPage()};
    QTest::newRow("no") << int(platform::AnswerNo) << QStringList{};
}

void TestStartup::archiverMissing()
{
    QFETCH(int, answer);
    QFETCH(QStringList, urls);
    fakes::ScriptedPrompts prompts;
    prompts.answers = {answer};
    fakes::RecordingShell shell;
    FixedLocator locator;
    frmChief window({&prompts, &shell, &locator});
    QVERIFY(window.Load());
    // The question comes before the window shows, once.
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown[0].style, 52);
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Tintnote"));
    QCOMPARE(shell.urls, urls);
    QVERIFY(window.WinRarExe.isEmpty());
    QCOMPARE(window.panel(1)->text(), QStringLiteral("Архиватор WinRAR не обнаружен!"));

    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList visibleFileItems;
    const QMenu* fileMenu =
        qobject_cast<QMenu*>(window.findChild<QMenu*>(QStringLiteral("mnuFile")));
    QVERIFY(fileMenu);
    for (QAction* action : fileMenu->actions())
        if (action->isVisible())
            visibleFileItems << action->objectName();
    // Reading an archive's comment needs the archiver too; import and export do not.
    QCOMPARE(visibleFileItems,
             QStringList({"mnuFile_Open", "mnuFile_Line1", "mnuFile_Save", "mnuFile_Line2",
                          "mnuFile_Preview", "mnuFile_Line5", "mnuFile_ImportAnsi",
                          "mnuFile_ExportComment", "mnuFile_Line4", "mnuFile_Exit"}));
    QVERIFY(!window.button(3)->isVisible());
    QCOMPARE(window.tlbChief()->actions().indexOf(window.button(5)), 4);

    // Ctrl+W does nothing: no message, no process.
    QSignalSpy triggered(window.menuItem(QStringLiteral("mnuFile_AddComments")),
                         &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(prompts.shown.size(), 1);
    QVERIFY(shell.started.isEmpty());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
