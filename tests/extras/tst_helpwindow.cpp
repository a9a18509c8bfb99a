/*
 * Tests the help window against the help file the build produced. Each test builds an extras::Help
 * over kit's scripted prompts and recording shell, then calls Start. It then checks either the
 * window, browser and contents tree that appear, or the single notice shown in their place. Web
 * links and started programs are only recorded by the shell, so nothing leaves the test. The
 * default locale is Russian for every test, and one data-driven test swaps it only while Help is
 * built and started.
 */
#include "extras/help.h"
#include "extras/helpbrowser.h"
#include "extras/helpwindow.h"
#include "kit/doubles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

namespace
{

// Help is handed the folder that holds the built help file, not the file itself, so a test can
// point it at another folder.
QString BuiltHelpFolder()
{
    return QFileInfo(QStringLiteral(TINTNOTE_HELP_FILE)).absolutePath();
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheFirstPageMaximisedAndNotModal();
    void linksPicturesAndContentsWork();
    void oneWindowIsReused();
    void helpOfTheInterfaceLanguage_data();
    void helpOfTheInterfaceLanguage();
    void escapeCloses();
    void missingOrBrokenFileGivesAMessage_data();
    void missingOrBrokenFileGivesAMessage();
};

// The interface's language is the program's own unless a test says otherwise.
void TestHelpWindow::initTestCase()
{
    // The compared titles and page texts are the Russian help's, so every test depends on this
    // default being set first.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestHelpWindow::showsTheFirstPageMaximisedAndNotModal()
{
    kit::ScriptedPrompts prompts;
    kit::RecordingShell shell;
    extras::Help help(prompts, shell, BuiltHelpFolder());
    help.Start();

    QVERIFY(prompts.shown.isEmpty());
    extras::HelpWindow* window = help.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(!window->isModal());
    // With this attribute off, closing the help window does not count towards quitting the
    // application.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    // Restored from maximised, it is a window one can read in.
    window->showNormal();
    QVERIFY(window->width() >= 640 && window->height() >= 480);
    QCOMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QVERIFY(window->browser()->toPlainText().contains(
        QStringLiteral("программа для создания цветных текстовых комментариев")));
    QCOMPARE(window->contents()->topLevelItem(0)->text(0),
             QStringLiteral("Tintnote — цветные комментарии к архивам"));
    QVERIFY(shell.started.isEmpty());
}

void TestHelpWindow::linksPicturesAndContentsWork()
{
    kit::ScriptedPrompts prompts;
    kit::RecordingShell shell;
    extras::Help help(prompts, shell, BuiltHelpFolder());
    help.Start();
    extras::HelpBrowser* browser = help.window()->browser();

    // The picture on the first page comes out of the help file.
    const QVariant picture = browser->document()->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("chm:/images/tintnote-48.png")));
    QCOMPARE(picture.value<QImage>().size(), QSize(48, 48));

    // A link of the page, relative as written in it.
    browser->OpenLink(QUrl(QStringLiteral("colors.htm")));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/colors.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Семь цветов комментария")));
    QCOMPARE(help.window()->contents()->currentItem()->text(0),
             QStringLiteral("Семь цветов комментария"));

    // A web link goes to the browser; the page stays.
    browser->OpenLink(QUrl(QStringLiteral("noarchiver.htm")));
    browser->OpenLink(QUrl(QStringLiteral("https://www.rarlab.com/download.htm")));
    QCOMPARE(shell.urls, QStringList{QStringLiteral("https://www.rarlab.com/download.htm")});
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/noarchiver.htm")));

    // Going back lands on colors.htm, skipping nothing, which shows the web link pushed no entry
    // of its own.
    browser->backward();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/colors.htm")));

    // A contents entry shows its page.
    QTreeWidget* tree = help.window()->contents();
    QTreeWidgetItem* keys = nullptr;
    // The whole tree is walked because the entry may sit under another item. If several match, the
    // last one wins.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == QStringLiteral("Сочетания клавиш"))
            keys = *it;
    }
    QVERIFY(keys);
    // Emitting the signal a click would send avoids depending on item geometry or real mouse
    // events.
    emit tree->itemClicked(keys, 0);
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/keys.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Ctrl+W")));
}

void TestHelpWindow::oneWindowIsReused()
{
    kit::ScriptedPrompts prompts;
    kit::RecordingShell shell;
    extras::Help help(prompts, shell, BuiltHelpFolder());
    help.Start();
    extras::HelpWindow* first = help.window();
    // The page is moved away from index.htm so the second Start can be seen to leave an open
    // window's page alone.
    help.window()->ShowPage(QStringLiteral("/files.htm"));
    help.Start();
    QCOMPARE(help.window(), first);
    // Still open: the page the user was reading stays.
    QCOMPARE(first->browser()->source(), QUrl(QStringLiteral("chm:/files.htm")));

    // Once closed, Start shows the same object again, but back at the first page.
    first->close();
    help.Start();
    QCOMPARE(help.window(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->browser()->source(), QUrl(QStringLiteral("chm:/index.htm")));
}

void TestHelpWindow::helpOfTheInterfaceLanguage_data()
{
    QTest::addColumn<QLocale>("locale"); // the interface's, made the default one
    QTest::addColumn<QString>("first");  // the first entry of the contents
    QTest::addColumn<QString>("text");   // on the first page
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                             << QStringLiteral("Tintnote — цветные комментарии к архивам")
                             << QStringLiteral(
                                    "цветных текстовых комментариев к архивам RAR и ZIP");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                             << QStringLiteral("Tintnote: coloured comments for archives")
                             << QStringLiteral("writes coloured text comments for RAR and ZIP");
}

// F1 opens the help of the interface's language.
void TestHelpWindow::helpOfTheInterfaceLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, first);
    QFETCH(QString, text);
    // A default-constructed QLocale copies the current default. It is restored right after Start,
    // before any check can fail, so later tests keep Russian.
    const QLocale before;
    QLocale::setDefault(locale);
    kit::ScriptedPrompts prompts;
    kit::RecordingShell shell;
    extras::Help help(prompts, shell, BuiltHelpFolder());
    help.Start();
    QLocale::setDefault(before);

    QVERIFY(prompts.shown.isEmpty());
    QCOMPARE(help.window()->contents()->topLevelItem(0)->text(0), first);
    QVERIFY2(help.window()->browser()->toPlainText().contains(text),
             qPrintable(help.window()->browser()->toPlainText()));
}

void TestHelpWindow::escapeCloses()
{
    kit::ScriptedPrompts prompts;
    kit::RecordingShell shell;
    extras::Help help(prompts, shell, BuiltHelpFolder());
    help.Start();
    // Waiting for exposure lets the key press reach a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(help.window()));
    QTest::keyClick(help.window()->browser(), Qt::Key_Escape);
    QVERIFY(!help.window()->isVisible());
}

void TestHelpWindow::missingOrBrokenFileGivesAMessage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("не найден");
    // Two kilobytes of one repeated byte do not form a CHM file.
    QTest::newRow("broken") << QByteArray(2048, '\x5a') << QStringLiteral("повреждён");
    // A copy of the real help file with one byte changed never reaches the
    // CHM library (mutated copies crashed inside it).
    QFile built(QStringLiteral(TINTNOTE_HELP_FILE));
    // If the built file cannot be read, the one-byte "x" keeps the index below in range: a size of
    // 1 gives index 0.
    QByteArray mutated = built.open(QIODevice::ReadOnly) ? built.readAll() : QByteArray("x");
    // The lowest bit of the byte one third in is flipped; for example, in a 3000-byte file that is
    // byte 1000.
    mutated[mutated.size() / 3] = char(mutated[mutated.size() / 3] ^ 0x01);
    QTest::newRow("one byte changed") << mutated << QStringLiteral("повреждён");
}

void TestHelpWindow::missingOrBrokenFileGivesAMessage()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Empty content writes no file at all, which is the "missing" row.
    if (!content.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("pallix.chm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    kit::ScriptedPrompts prompts;
    kit::RecordingShell shell;
    // Help looks in the temporary folder, where the only possible file is pallix.chm, so the
    // notice must name that file.
    extras::Help help(prompts, shell, dir.path());
    help.Start();

    QCOMPARE(prompts.shown.size(), 1);
    QVERIFY2(prompts.shown[0].prompt.contains(says), qPrintable(prompts.shown[0].prompt));
    QVERIFY(prompts.shown[0].prompt.contains(QStringLiteral("pallix.chm")));
    QCOMPARE(prompts.shown[0].style, kit::box::Notice);
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Tintnote"));
    // After a failure the window may never have been made, so either no window or a hidden one
    // passes.
    QVERIFY(!help.window() || !help.window()->isVisible());
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
