// Menus, toolbar and status bar of the main window, driven as a user would.
#include "app/mainwindow.h"
#include "app/statuspanel.h"
#include "editor/commenteditor.h"
#include "editor/commentlimits.h"
#include "editor/palette.h"
#include "editor/pastelimits.h"
#include "kit/colors.h"
#include "kit/window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using app::MainWindow;

using kit::color::Green;
using kit::color::Red;
using kit::color::White;
using kit::color::Yellow;

// Each test slot builds its own kit::Window harness, so no window state, undo history or colour
// cycle carries from one test to the next.
class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void menuBar_data();
    void menuBar();
    void toolbar();
    void shortcutsRunOnlyTheirCommand();
    void redoAnswersCtrlY_data();
    void redoAnswersCtrlY();
    void colorButtonFaceAndDropDown();
    void statusBar();
    void typingStopsAtTheLongestLine();
};

void TestCommands::menuBar_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items"); // name|caption|shortcut
    // Rows list a menu's actions in menu order, separators included, as name|caption|shortcut; a
    // separator reads like "mnuFile_Line1||", so one list comparison checks captions, keys, order
    // and count together.
    QTest::newRow("file") << "&Файл"
                          << QStringList{"mnuFile_Open|О&ткрыть комментарий|Ctrl+O",
                                         "mnuFile_Line1||",
                                         "mnuFile_Save|&Сохранить комментарий|Ctrl+S",
                                         "mnuFile_Line2||",
                                         "mnuFile_Preview|&Просмотр в консоли|F9",
                                         "mnuFile_Line5||",
                                         "mnuFile_AddComments|&Добавить комментарий в архив|Ctrl+W",
                                         "mnuFile_Line3||",
                                         "mnuFile_OpenArchiveComment|Открыть комментарий "
                                         "архива...|Ctrl+Shift+O",
                                         "mnuFile_ImportAnsi|Импорт ANSI...|",
                                         "mnuFile_ExportComment|Экспорт комментария...|",
                                         "mnuFile_Line4||",
                                         "mnuFile_Recent|П&оследние файлы|",
                                         "mnuFile_Line6||",
                                         "mnuFile_Exit|&Выход|Ctrl+Q"};
    // The colour menu has no separators: seven colours on the consecutive keys F2 to F8, in the
    // same order the toolbar's drop-down uses.
    QTest::newRow("colours") << "&Цвета"
                             << QStringList{
                                    "mnuEdit_White|&Белый|F2",    "mnuEdit_Red|&Красный|F3",
                                    "mnuEdit_Yellow|&Желтый|F4",  "mnuEdit_Green|&Зеленый|F5",
                                    "mnuEdit_DarkBlue|&Синий|F6", "mnuEdit_Violet|&Фиолетовый|F7",
                                    "mnuEdit_Blue|&Голубой|F8"};
    QTest::newRow("help") << "&Помощь"
                          << QStringList{"mnuHelp_Start|&Вызов справки|F1", "mnuHelp_Line1||",
                                         "mnuHelp_Support|&Страница программы в интернете|",
                                         "mnuHelp_Line2||", "mnuHelp_About|&О программе...|"};
}

void TestCommands::menuBar()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    kit::Window harness;
    MainWindow& window = *harness;
    // Looks up the menu by its caption, accelerator mark included; if no caption matches, found
    // stays null and the QVERIFY below fails.
    QMenu* found = nullptr;
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == menu)
            found = action->menu();
    QVERIFY(found);
    QStringList actual;
    for (QAction* action : found->actions()) {
        // Separators count as items here too, so they must also be visible, enabled and unchecked.
        QVERIFY(action->isVisible() && action->isEnabled() && !action->isChecked());
        // PortableText gives "Ctrl+O" whatever the platform or locale, matching the data; an
        // action without a key gives an empty string, which leaves the trailing bar.
        actual << action->objectName() + u'|' + action->text() + u'|' +
                      action->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(actual, items);
}

void TestCommands::toolbar()
{
    kit::Window harness;
    MainWindow& window = *harness;
    // Indexed like button(1..9) minus one; the empty entries stand at the separator slots 4 and 6.
    const QStringList toolTips{"Открыть комментарий [Ctrl+\u041E]",
                               "Сохранить комментарий [Ctrl+S]",
                               "Добавить комментарий в архив [Ctrl+W]",
                               "",
                               "Выбор цвета",
                               "",
                               "Вызов справки [F1]",
                               "Страница программы в интернете",
                               "О программе..."};
    QCOMPARE(window.toolBar()->actions().size(), 9);
    // button() counts from 1 while the toolbar's action list counts from 0, hence index - 1 in
    // both lookups below.
    for (int index = 1; index <= 9; ++index) {
        QAction* button = window.button(index);
        QCOMPARE(button->isSeparator(), index == 4 || index == 6);
        QCOMPARE(button->toolTip().isEmpty() ? QString() : button->toolTip(), toolTips[index - 1]);
        QCOMPARE(window.toolBar()->actions().at(index - 1), button);
    }
    QStringList entries;
    for (QAction* entry : window.colorDropDown()->actions())
        entries << entry->text();
    QCOMPARE(entries, QStringList({"Белый", "Красный", "Желтый", "Зеленый", "Синий", "Фиолетовый",
                                   "Голубой"}));
    // Hiding button 3 leaves every Index where it was.
    window.button(3)->setVisible(false);
    // setVisible(false) keeps the action in the toolbar's list, so both the button's name and the
    // position of button 9 (index 8) stay as they were.
    QCOMPARE(window.button(5)->objectName(), QStringLiteral("Button5"));
    QCOMPARE(window.toolBar()->actions().indexOf(window.button(9)), 8);
}

void TestCommands::shortcutsRunOnlyTheirCommand()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    // Typing leaves the comment changed, which is why closing the window further down raises the
    // save question.
    kit::typeText(window.commentEditor(), "abc");
    editor::CommentDocument& model = window.commentEditor()->model();
    // Selecting all three characters makes the colour commands apply to them; the menu's Green and
    // F4's yellow both land on this selection.
    model.SetSelStart(0);
    model.SetSelLength(3);
    QSignalSpy banner(&window, &MainWindow::bannerRotated);
    const QString statusBefore = window.panel(3)->text();
    window.menuItem("mnuEdit_Green")->trigger();
    QCOMPARE(model.SelColor(), std::optional<editor::ColorValue>(Green));
    QCOMPARE(window.panel(3)->text(), statusBefore); // the command itself refreshes nothing
    // F4 from the editor: the key's release reaches the editor, whose KeyUp
    // brings the status bar up to date; the banner stays.
    QTest::keyClick(window.commentEditor(), Qt::Key_F4);
    // F4 is the yellow item's key, as the colour menu's data shows.
    QCOMPARE(model.SelColor(), std::optional<editor::ColorValue>(Yellow));
    // Status panels hold their text after two leading spaces; panel 3 shows the selection's colour
    // name.
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Желтый"));
    QCOMPARE(banner.count(), 0);
    // Ctrl+Q closes the window, once the changed comment is given up.
    harness.prompts.answers << platform::AnswerNo;
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    // Exactly one question is asked before the window closes.
    QCOMPARE(harness.prompts.prompts(), QStringList{"Сохранить изменения в комментарии?"});
    QVERIFY(!window.isVisible());
}

void TestCommands::redoAnswersCtrlY_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("fromToolbar"); // the focus on the toolbar, not in the editor
    QTest::newRow("Ctrl+Y") << false << false;
    QTest::newRow("Ctrl+Y, focus on the toolbar") << false << true;
    // Ctrl+Shift+Z is tried only from the editor; the toolbar row checks that Ctrl+Y works with
    // the focus outside the editor.
    QTest::newRow("Ctrl+Shift+Z") << true << false;
}

void TestCommands::redoAnswersCtrlY()
{
    QFETCH(bool, shift);
    QFETCH(bool, fromToolbar);
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    kit::typeText(window.commentEditor(), "abc");
    const editor::CommentDocument& model = window.commentEditor()->model();
    // A single Ctrl+Z takes back all three typed characters, leaving the text empty.
    QTest::keyClick(window.commentEditor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(model.Text(), QString());
    QWidget* target = window.commentEditor();
    // With the focus on the toolbar the key goes to the toolbar, not the editor, so the redo has
    // to be caught there for the text to come back.
    if (fromToolbar) {
        window.toolBar()->setFocus(Qt::TabFocusReason);
        target = window.toolBar();
    }
    if (shift)
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(model.Text(), QStringLiteral("abc"));
}

void TestCommands::colorButtonFaceAndDropDown()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    QSignalSpy banner(&window, &MainWindow::bannerRotated);
    editor::CommentDocument& model = window.commentEditor()->model();

    // Starting from step 1, the first click gives red and sets colorStep to 2; the spy counts two
    // banner rotations for this one click.
    window.colorButton()->click(); // first press after start: red
    QCOMPARE(window.session().colorStep, 2);
    QCOMPARE(model.SelColor(), std::optional<editor::ColorValue>(Red));
    QCOMPARE(banner.count(), 2);
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Красный"));
    QCOMPARE(window.statusSwatch(), 2);

    // Index 3 of the drop-down is green, by the list checked in the toolbar test: white, red,
    // yellow, green.
    window.colorDropDown()->actions().at(3)->trigger(); // "Зеленый"
    QCOMPARE(model.SelColor(), std::optional<editor::ColorValue>(Green));
    QCOMPARE(banner.count(), 3);
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Зеленый"));
    // Choosing from the drop-down leaves colorStep at 2, so the next button click goes on from red
    // to yellow, not from green.
    QCOMPARE(window.session().colorStep, 2);

    window.colorButton()->click(); // goes on from the cycle: yellow
    QCOMPARE(window.session().colorStep, 3);
    QCOMPARE(model.SelColor(), std::optional<editor::ColorValue>(Yellow));
}

void TestCommands::statusBar()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    editor::CommentEditor* edit = window.commentEditor();
    editor::CommentDocument& model = edit->model();
    // Start: empty editor in the default grey, which has no palette entry.
    QCOMPARE(window.panel(2)->text(), QStringLiteral("  0"));
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  "));
    QCOMPARE(window.statusSwatch(), 1);

    kit::typeText(edit, "ab\nc"); // key releases refresh the status bar
    // The newline counts as CR plus LF, so "ab\nc" gives 1 + 1 + 2 + 1 = 5.
    QCOMPARE(window.panel(2)->text(), QStringLiteral("  5"));

    model.SetSelStart(0);
    model.SetSelLength(1);
    // Paints "a" (position 0) red and "c" (position 4, after the two-character line break) green,
    // leaving b and the break grey.
    model.SetSelColor(Red);
    model.SetSelStart(4);
    model.SetSelLength(1);
    model.SetSelColor(Green);
    model.SetSelStart(1); // caret just after the red a
    // The model setters are not followed by any refresh here, so the status bar is brought up to
    // date by hand before each check.
    window.RefreshStatusBar();
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Красный"));
    QCOMPARE(window.statusSwatch(), 2);

    model.SetSelLength(4); // b, CR, LF in grey and the green c: mixed
    window.RefreshStatusBar();
    // A mixed selection keeps the last colour name in panel 3 but drops the swatch back to 1.
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Красный"));
    QCOMPARE(window.statusSwatch(), 1);

    model.SetSelStart(0);
    model.SetSelLength(5);
    model.SetSelColor(White);
    window.RefreshStatusBar();
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Белый"));
    // White shows its name, but its swatch is 1, the same as the default grey and a mixed
    // selection.
    QCOMPARE(window.statusSwatch(), 1);

    // Clicking in the editor changes the banner, then refreshes.
    QSignalSpy banner(&window, &MainWindow::bannerRotated);
    // A click near the viewport's top-left corner rotates the banner once; the refresh that
    // follows still names white.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(banner.count(), 1);
    QCOMPARE(window.panel(3)->text(), QStringLiteral("  Белый"));
}

// A key that would make a line longer than a line may be is refused, and the
// window says why, once; the line stays as it was.
void TestCommands::typingStopsAtTheLongestLine()
{
    kit::Window harness;
    QVERIFY(harness.start());
    editor::CommentEditor& editor = *harness->commentEditor();
    // Fills the only line to one character short of MaxCommentLineLength, then puts the caret at
    // its end.
    editor.setPlainText(QString(editor::MaxCommentLineLength - 1, u'a'));
    editor.moveCursor(QTextCursor::End);
    // "b" fills the line to the limit and "c" is refused, so the length is the maximum and the
    // text ends in b.
    harness.type(QStringLiteral("bc"));
    QCOMPARE(editor.toPlainText().size(), editor::MaxCommentLineLength);
    QVERIFY(editor.toPlainText().endsWith(u'b'));
    QCOMPARE(harness.prompts.prompts(), QStringList{editor::LineTooLongNote()});
    // The single prompt is the line-too-long note, shown as a notice.
    QCOMPARE(harness.prompts.shown.first().style, int(platform::MsgNotice));
    // A new line takes the text.
    harness.type(QStringLiteral("\nc"));
    QCOMPARE(editor.toPlainText().section(u'\n', 1), QStringLiteral("c"));
    // After the line break "c" goes onto the new line, and no second message is shown.
    QCOMPARE(harness.prompts.shown.size(), 1);
}

// QTEST_MAIN gives the widget tests their QApplication; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
