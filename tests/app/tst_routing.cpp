#include "app/appactions.h"
#include "app/routing.h"
#include "editor/palette.h"

#include <QHash>
#include <QTest>

using namespace app;

namespace
{

// Records every step a route runs, as text: "Open", "Color 3", "Banner", "Status".
// A command is named by the row it runs.
class Recorder final : public CommandTarget
{
public:
    QStringList steps;
    void RunCommand(const AppAction& action) override
    {
        static const QHash<QString, QString> names{{"mnuFile_Open", "Open"},
                                                   {"mnuFile_Save", "Save"},
                                                   {"mnuFile_AddComments", "AddComment"},
                                                   {"mnuFile_Exit", "Exit"},
                                                   {"mnuFile_Preview", "Preview"},
                                                   {"mnuHelp_Start", "Help"},
                                                   {"mnuHelp_Support", "Page"},
                                                   {"mnuHelp_About", "About"}};
        QVERIFY(action.command);
        if (action.colorIndex != 0)
            steps << QStringLiteral("Color %1").arg(action.colorIndex);
        else
            steps << names.value(QLatin1String(action.menuItem), QStringLiteral("?"));
    }
    void RotateBanner() override { steps << QStringLiteral("Banner"); }
    void RefreshStatusBar() override { steps << QStringLiteral("Status"); }
};

// The rows that have the entry point.
QList<const AppAction*> rowsOf(const QString& menuItem)
{
    QList<const AppAction*> rows;
    for (const AppAction& action : AppActions())
        if (action.menuItem && menuItem == QLatin1String(action.menuItem))
            rows << &action;
    return rows;
}
QList<const AppAction*> rowsOf(int AppAction::*entry, int index)
{
    QList<const AppAction*> rows;
    for (const AppAction& action : AppActions())
        if (action.*entry == index)
            rows << &action;
    return rows;
}

} // namespace

class TestRouting : public QObject
{
    Q_OBJECT
private slots:
    void entryPoints_data();
    void entryPoints();
    void colorCycle();
    void everyEntryPointHasOneRow_data();
    void everyEntryPointHasOneRow();
    void everyRowHasACommand();
};

void TestRouting::entryPoints_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char* name, const char* entry, int index, QStringList expected) {
        QTest::newRow(name) << QString::fromLatin1(entry) << index << expected;
    };
    const QString b = QStringLiteral("Banner"), s = QStringLiteral("Status");
    row("menu open", "mnuFile_Open", 0, {"Open"});
    row("menu save", "mnuFile_Save", 0, {"Save"});
    row("menu add", "mnuFile_AddComments", 0, {"AddComment"});
    row("menu exit", "mnuFile_Exit", 0, {"Exit"});
    row("menu preview", "mnuFile_Preview", 0, {"Preview"});
    row("menu white", "mnuEdit_White", 0, {"Color 1"});
    row("menu yellow", "mnuEdit_Yellow", 0, {"Color 3"});
    row("menu blue", "mnuEdit_Blue", 0, {"Color 7"});
    row("menu help", "mnuHelp_Start", 0, {"Help"});
    row("menu page", "mnuHelp_Support", 0, {"Page"});
    row("menu about", "mnuHelp_About", 0, {"About"});
    row("menu separator", "mnuFile_Line1", 0, {});
    row("button 1", "button", 1, {"Open", b});
    row("button 2", "button", 2, {"Save", b});
    row("button 3", "button", 3, {"AddComment", b});
    row("button 4 separator", "button", 4, {});
    row("button 5 face", "button", 5, {"Color 2", b, s, b});
    row("button 6 separator", "button", 6, {});
    row("button 7", "button", 7, {"Help", b});
    row("button 8", "button", 8, {"Page", b});
    row("button 9", "button", 9, {"About", b});
    row("drop-down 4", "dropdown", 4, {"Color 4", b, s});
    row("drop-down 8 (none)", "dropdown", 8, {});
    row("editor key up", "keyup", 0, {s});
    row("editor change", "change", 0, {s});
    row("editor click", "click", 0, {b, s});
}

void TestRouting::entryPoints()
{
    QFETCH(QString, entry);
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    Recorder recorder;
    int colorStep = 1;
    Router router(AppActions(), recorder, colorStep);
    if (entry == u"button")
        router.ButtonClick(index);
    else if (entry == u"dropdown")
        router.ButtonMenuClick(index);
    else if (entry == u"keyup")
        router.EditorKeyUp();
    else if (entry == u"change")
        router.EditorChange();
    else if (entry == u"click")
        router.EditorClick();
    else if (const QList<const AppAction*> rows = rowsOf(entry); !rows.isEmpty())
        router.MenuClick(*rows.first());
    QCOMPARE(recorder.steps, expected);
    QCOMPARE(colorStep, entry == u"button" && index == 5 ? 2 : 1);
}

void TestRouting::colorCycle()
{
    Recorder recorder;
    int colorStep = 1;
    Router router(AppActions(), recorder, colorStep);
    QStringList applied;
    for (int press = 0; press < 8; ++press) {
        if (press == 2)
            router.ButtonMenuClick(4); // a pick between presses leaves the cycle alone
        recorder.steps.clear();
        router.ButtonClick(5);
        applied << recorder.steps.first();
    }
    QCOMPARE(applied, QStringList({"Color 2", "Color 3", "Color 4", "Color 5", "Color 6", "Color 7",
                                   "Color 1", "Color 2"}));
    QCOMPARE(colorStep, 2);
}

void TestRouting::everyEntryPointHasOneRow_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("dropDown");
    QTest::addColumn<int>("rows");
    for (const char* item :
         {"mnuFile_Open", "mnuFile_Save", "mnuFile_Preview", "mnuFile_AddComments", "mnuFile_Exit",
          "mnuEdit_White", "mnuEdit_Red", "mnuEdit_Yellow", "mnuEdit_Green", "mnuEdit_DarkBlue",
          "mnuEdit_Violet", "mnuEdit_Blue", "mnuHelp_Start", "mnuHelp_Support", "mnuHelp_About"})
        QTest::newRow(item) << QString::fromLatin1(item) << 0 << 0 << 1;
    for (const char* line : {"mnuFile_Line1", "mnuFile_Line2", "mnuFile_Line3", "mnuFile_Line4",
                             "mnuFile_Line5", "mnuHelp_Line1", "mnuHelp_Line2"})
        QTest::newRow(line) << QString::fromLatin1(line) << 0 << 0 << 0;
    for (int index = 1; index <= 9; ++index)
        QTest::addRow("button %d", index)
            << QString() << index << 0 << (index == 4 || index == 6 ? 0 : 1);
    for (int index = 1; index <= 7; ++index)
        QTest::addRow("drop-down %d", index) << QString() << 0 << index << 1;
}

void TestRouting::everyEntryPointHasOneRow()
{
    QFETCH(QString, menuItem);
    QFETCH(int, button);
    QFETCH(int, dropDown);
    QFETCH(int, rows);
    if (!menuItem.isEmpty()) {
        QCOMPARE(rowsOf(menuItem).size(), rows);
        // A separator is no row, but exactly one row puts it after its item.
        int lines = 0;
        for (const AppAction& action : AppActions())
            lines += action.lineAfter && menuItem == QLatin1String(action.lineAfter);
        QCOMPARE(lines, 1 - rows);
    } else if (button != 0) {
        QCOMPARE(rowsOf(&AppAction::button, button).size(), rows);
    } else {
        const QList<const AppAction*> found = rowsOf(&AppAction::dropDown, dropDown);
        QCOMPARE(found.size(), rows);
        // Drop-down entry n applies palette entry n, like the colour menu's item n.
        QCOMPARE(found.first()->colorIndex, dropDown);
        QCOMPARE(QLatin1String(found.first()->menuItem),
                 QLatin1String(editor::PaletteAt(dropDown).MenuItem));
    }
}

void TestRouting::everyRowHasACommand()
{
    QList<Menu> menus;
    for (const AppMenu& menu : AppMenus())
        menus << menu.menu;
    QCOMPARE(menus.size(), 3);
    int cycles = 0;
    for (const AppAction& action : AppActions()) {
        const QString row = QLatin1String(action.menuItem ? action.menuItem : "") +
                            QStringLiteral(" button %1").arg(action.button);
        // Exactly one of a command and the colour cycle, reached from somewhere.
        QVERIFY2((action.command != nullptr) != action.colorCycle, qPrintable(row));
        QVERIFY2(action.menuItem || action.button || action.dropDown || action.hasShortcut(),
                 qPrintable(row));
        cycles += action.colorCycle;
        if (action.menuItem) {
            QVERIFY2(menus.contains(action.menu), qPrintable(row));
            QVERIFY2(action.caption && *action.caption, qPrintable(row));
        } else {
            // A shortcut without a menu item is a key of the window alone.
            QVERIFY2(!action.caption && !action.lineAfter, qPrintable(row));
        }
        QCOMPARE(action.picture != nullptr, action.button != 0);
        QCOMPARE(action.toolTip != nullptr, action.button != 0);
        QCOMPARE(action.dropDown != 0, action.colorIndex != 0);
    }
    QCOMPARE(cycles, 1);
}

QTEST_GUILESS_MAIN(TestRouting)
#include "tst_routing.moc"
