// The router over the action table, without a window: every list of entry
// points it checks comes from the table itself.
#include "app/appactions.h"
#include "app/routing.h"
#include "editor/palette.h"

#include <QList>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace app;

namespace
{

// What a route ran: a row of the table (its command), or a refresh.
struct Step {
    const AppAction* row = nullptr;
    QString refresh; // "Banner", "Status"
    friend bool operator==(const Step&, const Step&) = default;
};
Step banner()
{
    return {nullptr, QStringLiteral("Banner")};
}
Step status()
{
    return {nullptr, QStringLiteral("Status")};
}

// Records every step a route runs.
class Recorder final : public CommandTarget
{
public:
    QList<Step> steps;
    void RunCommand(const AppAction& action) override
    {
        QVERIFY(action.command);
        steps << Step{&action, {}};
    }
    void RotateBanner() override { steps << banner(); }
    void RefreshStatusBar() override { steps << status(); }
};

QString name(const Step& step)
{
    if (!step.row)
        return step.refresh;
    if (step.row->menuItem)
        return QLatin1String(step.row->menuItem);
    return QStringLiteral("row %1").arg(step.row - AppActions().data());
}
QString names(const QList<Step>& steps)
{
    QStringList list;
    for (const Step& step : steps)
        list << name(step);
    return list.join(u", ");
}

// The row of the drop-down entry `index`.
const AppAction* dropDownRow(int index)
{
    for (const AppAction& action : AppActions())
        if (action.dropDown == index)
            return &action;
    return nullptr;
}

// The highest Index of the toolbar's buttons and the drop-down's entries.
int lastIndex(int AppAction::*entry)
{
    int last = 0;
    for (const AppAction& action : AppActions())
        last = std::max(last, action.*entry);
    return last;
}

} // namespace

class TestRouting : public QObject
{
    Q_OBJECT
private slots:
    void menuItemsRunTheirRowAlone();
    void buttonsRunTheirRowThenTheBanner();
    void dropDownEntriesRunTheirRowThenBannerAndStatus();
    void editorEvents_data();
    void editorEvents();
    void colorCycle();
    void everyEntryPointHasOneRow();
    void dropDownEntriesFollowThePalette();
    void everyRowHasACommand();
};

// Every row with a menu item or a key of its own: its command, nothing after.
void TestRouting::menuItemsRunTheirRowAlone()
{
    int routed = 0;
    for (const AppAction& action : AppActions()) {
        if (!action.menuItem && !action.hasShortcut())
            continue;
        Recorder recorder;
        int colorStep = 1;
        Router router(AppActions(), recorder, colorStep);
        router.MenuClick(action);
        QCOMPARE(names(recorder.steps), names({Step{&action, {}}}));
        QCOMPARE(colorStep, 1);
        ++routed;
    }
    QVERIFY(routed > 0);
}

// Every toolbar Index up to the last: a button runs its row and changes the
// banner; a gap (a separator) runs nothing; the colour button's face takes
// the next colour of its cycle as a drop-down pick, then changes the banner.
void TestRouting::buttonsRunTheirRowThenTheBanner()
{
    const int last = lastIndex(&AppAction::button);
    QVERIFY(last > 0);
    for (int index = 1; index <= last + 1; ++index) {
        Recorder recorder;
        int colorStep = 1;
        Router router(AppActions(), recorder, colorStep);
        router.ButtonClick(index);
        const AppAction* row = router.FindButton(index);
        QList<Step> expected;
        if (row && row->colorCycle)
            expected = {Step{dropDownRow(2), {}}, banner(), status(), banner()};
        else if (row)
            expected = {Step{row, {}}, banner()};
        QVERIFY2(recorder.steps == expected,
                 qPrintable(QStringLiteral("button %1: %2 instead of %3")
                                .arg(index)
                                .arg(names(recorder.steps), names(expected))));
        QCOMPARE(colorStep, row && row->colorCycle ? 2 : 1);
    }
}

void TestRouting::dropDownEntriesRunTheirRowThenBannerAndStatus()
{
    const int last = lastIndex(&AppAction::dropDown);
    QVERIFY(last > 0);
    for (int index = 1; index <= last + 1; ++index) {
        Recorder recorder;
        int colorStep = 1;
        Router router(AppActions(), recorder, colorStep);
        router.ButtonMenuClick(index);
        QList<Step> expected;
        if (const AppAction* row = dropDownRow(index))
            expected = {Step{row, {}}, banner(), status()};
        QVERIFY2(recorder.steps == expected,
                 qPrintable(QStringLiteral("entry %1: %2 instead of %3")
                                .arg(index)
                                .arg(names(recorder.steps), names(expected))));
        QCOMPARE(colorStep, 1);
    }
}

void TestRouting::editorEvents_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("key up") << "keyup" << QStringList{"Status"};
    QTest::newRow("change") << "change" << QStringList{"Status"};
    QTest::newRow("click") << "click" << QStringList{"Banner", "Status"};
}

void TestRouting::editorEvents()
{
    QFETCH(QString, event);
    QFETCH(QStringList, expected);
    Recorder recorder;
    int colorStep = 1;
    Router router(AppActions(), recorder, colorStep);
    if (event == u"keyup")
        router.EditorKeyUp();
    else if (event == u"change")
        router.EditorChange();
    else
        router.EditorClick();
    QCOMPARE(names(recorder.steps), expected.join(u", "));
    QCOMPARE(colorStep, 1);
}

void TestRouting::colorCycle()
{
    Recorder recorder;
    int colorStep = 1;
    Router router(AppActions(), recorder, colorStep);
    int face = 0;
    for (const AppAction& action : AppActions())
        if (action.colorCycle)
            face = action.button;
    QVERIFY(face != 0);
    QList<int> applied;
    for (int press = 0; press < 8; ++press) {
        if (press == 2)
            router.ButtonMenuClick(4); // a pick between presses leaves the cycle alone
        recorder.steps.clear();
        router.ButtonClick(face);
        QVERIFY(recorder.steps.first().row);
        applied << recorder.steps.first().row->colorIndex;
    }
    QCOMPARE(applied, QList<int>({2, 3, 4, 5, 6, 7, 1, 2}));
    QCOMPARE(colorStep, 2);
}

// Menu items, separators, keys, buttons and drop-down entries, as the table
// names them: each belongs to exactly one row, and no name is used twice.
void TestRouting::everyEntryPointHasOneRow()
{
    QSet<QString> names;
    QSet<int> keys;
    QSet<int> buttons;
    QSet<int> dropDowns;
    int recentLists = 0;
    int fileDrops = 0;
    for (const AppAction& action : AppActions()) {
        recentLists += action.recentList;
        fileDrops += action.fileDrop;
        for (const char* name : {action.menuItem, action.lineAfter}) {
            if (!name)
                continue;
            QVERIFY2(!names.contains(QLatin1String(name)), name);
            names.insert(QLatin1String(name));
        }
        if (action.hasShortcut()) {
            QVERIFY(!keys.contains(action.shortcut.toCombined()));
            keys.insert(action.shortcut.toCombined());
        }
        if (action.button != 0) {
            QVERIFY(!buttons.contains(action.button));
            buttons.insert(action.button);
        }
        if (action.dropDown != 0) {
            QVERIFY(!dropDowns.contains(action.dropDown));
            dropDowns.insert(action.dropDown);
        }
    }
    QCOMPARE(recentLists, 1);
    QCOMPARE(fileDrops, 1);
    // The toolbar has a separator between groups of buttons, never two in a
    // row, and none at either end.
    const int lastButton = lastIndex(&AppAction::button);
    QVERIFY(buttons.contains(1));
    for (int index = 1; index < lastButton; ++index)
        QVERIFY2(buttons.contains(index) || buttons.contains(index + 1),
                 qPrintable(QString::number(index)));
}

// Drop-down entry n applies palette entry n, like the colour menu's item n;
// every palette entry has one.
void TestRouting::dropDownEntriesFollowThePalette()
{
    for (int index = 1; index <= editor::PaletteSize; ++index) {
        const AppAction* row = dropDownRow(index);
        QVERIFY2(row, qPrintable(QString::number(index)));
        QCOMPARE(row->colorIndex, index);
        QCOMPARE(QLatin1String(row->menuItem), QLatin1String(editor::PaletteAt(index).MenuItem));
    }
    QCOMPARE(lastIndex(&AppAction::dropDown), editor::PaletteSize);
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
        QVERIFY2(action.menuItem || action.button || action.dropDown || action.hasShortcut() ||
                     action.fileDrop,
                 qPrintable(row));
        // The Recent list is a menu item's; a drop has no other entry point.
        QVERIFY2(!action.recentList || action.menuItem, qPrintable(row));
        QVERIFY2(!action.fileDrop || (!action.menuItem && !action.button && !action.dropDown &&
                                      !action.hasShortcut()),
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
