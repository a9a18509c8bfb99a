/*
 * Checks frmChief's fixed form: where each named control sits in the 602 × 280 client area, that
 * the window cannot be resized, that the editor has the focus at start, that the work label is
 * seen only while the editor is hidden, and that the program icon reaches every kind of top-level
 * window. Each test builds its own frmChief from an empty argument; those that read geometry show
 * it and wait until it is exposed, since layout settles only then.
 */
#include "app/frmchief.h"
#include "app/identity.h"
#include "app/statuspanel.h"
#include "editor/commenteditor.h"
#include "extras/helpwindow.h"
#include "fakes.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using app::frmChief;

class TestFrmChief : public QObject
{
    Q_OBJECT
private slots:
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void sizeIsFixed();
    void editorHasFocusAtStart();
    void workLabelShowsOnlyWhileEditorHidden();
    void everyWindowCarriesTheProgramIcon();
};

void TestFrmChief::controlsSitAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Client coordinates: Line1 sits at y 48, just under the 48-high toolbar; rtbChief covers y 52
    // to 260; stbChief starts at 262 and its 18 pixels end at 280, the client height.
    QTest::newRow("tlbChief") << "tlbChief" << QRect(0, 0, 602, 48);
    QTest::newRow("Line1") << "Line1" << QRect(0, 48, 601, 1);
    QTest::newRow("picChief") << "picChief" << QRect(436, 4, 161, 41);
    QTest::newRow("rtbChief") << "rtbChief" << QRect(4, 52, 593, 209);
    // lblWork's rectangle lies inside rtbChief's (y 136 to 164 within 52 to 260), so while the
    // editor is shown it covers the label.
    QTest::newRow("lblWork") << "lblWork" << QRect(4, 136, 593, 29);
    QTest::newRow("stbChief") << "stbChief" << QRect(0, 262, 602, 18);
}

void TestFrmChief::controlsSitAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    frmChief window({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* control = window.client()->findChild<QWidget*>(name);
    QVERIFY(control);
    // Each control must be a direct child of the client area, not nested in another control.
    QCOMPARE(control->parentWidget(), window.client());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(window.client()->size(), QSize(602, 280));
    // The banner is drawn above the toolbar strip.
    const QObjectList& children = window.client()->children();
    // children() is in stacking order and later children are painted above earlier ones, so the
    // banner must come after the toolbar.
    QVERIFY(children.indexOf(window.picChief()) > children.indexOf(window.tlbChief()));
}

void TestFrmChief::sizeIsFixed()
{
    frmChief window({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize fixed = window.size();
    QCOMPARE(window.minimumSize(), fixed);
    QCOMPARE(window.maximumSize(), fixed);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Smaller, larger and mixed sizes are each tried; none may change the window.
    for (const QSize attempt : {QSize(300, 100), QSize(900, 700), QSize(300, 700)}) {
        window.resize(attempt);
        QCOMPARE(window.size(), fixed);
    }
    // Minimising and restoring must also bring back the same outer and client sizes.
    window.showMinimized();
    window.showNormal();
    QCOMPARE(window.size(), fixed);
    QCOMPARE(window.client()->size(), QSize(602, 280));
}

void TestFrmChief::editorHasFocusAtStart()
{
    frmChief window({});
    // Load() must succeed before showing; the focus can only be checked once the window is active,
    // hence qWaitForWindowActive rather than exposure.
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.rtbChief());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tintnote"));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.ColorStep, 1);
}

void TestFrmChief::workLabelShowsOnlyWhileEditorHidden()
{
    frmChief window({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* label = window.lblWork();
    const QPoint centre = label->geometry().center();
    // The control of the client area that a point of it shows.
    auto topControlAt = [&window](QPoint point) {
        // childAt returns the deepest widget, such as a viewport inside the editor, so the loop
        // climbs to the direct child of the client area.
        QWidget* widget = window.client()->childAt(point);
        while (widget && widget->parentWidget() != window.client())
            widget = widget->parentWidget();
        return widget;
    };
    QCOMPARE(topControlAt(centre), static_cast<QWidget*>(window.rtbChief()));
    // Hiding the editor uncovers the label at the same point; showing it again covers the label
    // once more.
    window.rtbChief()->setVisible(false);
    QCOMPARE(topControlAt(centre), static_cast<QWidget*>(label));
    QCOMPARE(label->text(), QStringLiteral("Идет обработка... Пожалуйста подождите..."));
    window.rtbChief()->setVisible(true);
    QCOMPARE(topControlAt(centre), static_cast<QWidget*>(window.rtbChief()));
}

void TestFrmChief::everyWindowCarriesTheProgramIcon()
{
    const QList<QSize> sizes{{16, 16}, {24, 24},   {32, 32},  {48, 48},
                             {64, 64}, {128, 128}, {256, 256}};
    // ProgramIcon offers exactly these seven sizes, in this order, and each pixmap comes out at
    // exactly the size asked for.
    QCOMPARE(app::ProgramIcon().availableSizes(), sizes);
    for (const QSize& size : sizes)
        QCOMPARE(app::ProgramIcon().pixmap(size).size(), size);

    QMessageBox before;
    // A message box made before SetUpIdentity has no icon, so the icons found at the end follow
    // from SetUpIdentity.
    QVERIFY(before.windowIcon().isNull());

    app::SetUpIdentity();
    // A reverse-DNS name: dot-separated parts of letters, digits and underscores.
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z][a-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*){2,}$"))
                .match(app::DesktopId())
                .hasMatch());
    // The desktop file name is set to the same id.
    QCOMPARE(QGuiApplication::desktopFileName(), app::DesktopId());

    frmChief window({});
    fakes::RecordingShell shell;
    extras::HelpWindow help(shell);
    QMessageBox box(&window);
    QFileDialog dialog(&window);
    QMessageBox alone;
    // The main form, the help window, a parented message box and file dialog, and a parentless
    // message box must all carry every one of the seven sizes.
    for (QWidget* widget : std::initializer_list<QWidget*>{&window, &help, &box, &dialog, &alone})
        QCOMPARE(widget->windowIcon().availableSizes(), sizes);
}

QTEST_MAIN(TestFrmChief)
#include "tst_frmchief.moc"
