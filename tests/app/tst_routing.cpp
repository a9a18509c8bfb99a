#include "app/routing.h"

#include <QTest>

using namespace app;

namespace
{

// Records every step a route runs, as text: "Open", "Color 3", "Banner", "Status".
class Recorder final : public CommandTarget
{
public:
    QStringList steps;
    void RunCommand(Command command, int argument) override
    {
        static const char* names[] = {"None",  "Open",  "Save", "AddComment", "Exit",
                                      "Color", "Cycle", "Help", "Page",       "About"};
        QString step = QLatin1String(names[int(command)]);
        if (command == Command::ApplyColor)
            step += QLatin1Char(' ') + QString::number(argument);
        steps << step;
    }
    void RotateBanner() override { steps << QStringLiteral("Banner"); }
    void RefreshStatusBar() override { steps << QStringLiteral("Status"); }
};

} // namespace

class TestRouting : public QObject
{
    Q_OBJECT
private slots:
    void entryPoints_data();
    void entryPoints();
    void colorCycle();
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
    Router router(recorder, colorStep);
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
    else
        router.MenuClick(entry);
    QCOMPARE(recorder.steps, expected);
    QCOMPARE(colorStep, entry == u"button" && index == 5 ? 2 : 1);
}

void TestRouting::colorCycle()
{
    Recorder recorder;
    int colorStep = 1;
    Router router(recorder, colorStep);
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

QTEST_GUILESS_MAIN(TestRouting)
#include "tst_routing.moc"
