/*
 * Checks the main window as a user meets it: the fixed layout of its client area, its focus and
 * tab order, the program icon on every window, the status and toolbar pictures, the menu keys in
 * Russian and Latin keyboard layouts, and the editor's zoom across starts. Each test builds its
 * own kit::Window harness and reaches the window through it. Some tests only show the window and
 * wait until it is exposed, while others call start and check that it succeeded. The zoom test is
 * the one exception to this independence: its three harnesses share one temporary home directory,
 * so each start reads what the previous one left.
 */
#include "app/identity.h"
#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "app/program.h"
#include "app/statuspanel.h"
#include "editor/commenteditor.h"
#include "extras/helpwindow.h"
#include "kit/doubles.h"
#include "kit/window.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using app::MainWindow;

// Groups the window checks; each _data slot supplies the rows that the slot of the same name reads
// with QFETCH.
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
    void programIconShowsThePictureOfTheSizeAskedFor_data();
    void programIconShowsThePictureOfTheSizeAskedFor();
    void tabMovesTheFocusInTabOrder();
    void statusPicturesShowWhole();
    void toolbarButtonsLieInsideTheStrip();
    void titlesAreLeftAsGiven();
    void menuKeysInEitherLayout_data();
    void menuKeysInEitherLayout();
    void menuItemKeysInEitherLayout();
    void zoomKeysAndTheNextStart();
};

// Rectangles are in the coordinates of the 602 by 280 client area. The banner lies inside the
// 48-pixel toolbar strip, and the one-pixel Line1 sits just under it. lblWork lies wholly within
// the editor's rectangle, so the editor covers it while shown.
void TestFrmChief::controlsSitAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("tlbChief") << "tlbChief" << QRect(0, 0, 602, 48);
    QTest::newRow("Line1") << "Line1" << QRect(0, 48, 601, 1);
    QTest::newRow("picChief") << "picChief" << QRect(436, 4, 161, 41);
    QTest::newRow("commentEditor") << "commentEditor" << QRect(4, 52, 593, 209);
    QTest::newRow("lblWork") << "lblWork" << QRect(4, 136, 593, 29);
    QTest::newRow("stbChief") << "stbChief" << QRect(0, 262, 602, 18);
}

// Each control must be a direct child of the client area, so that its geometry is in client
// coordinates.
void TestFrmChief::controlsSitAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* control = window.client()->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), window.client());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(window.client()->size(), QSize(602, 280));
    // The banner is drawn above the toolbar strip.
    const QObjectList& children = window.client()->children();
    // Siblings are painted in child order, so a later index in children() means drawn on top.
    QVERIFY(children.indexOf(window.bannerPicture()) > children.indexOf(window.toolBar()));
}

// The size is pinned by equal minimum and maximum sizes. Resize calls of any shape therefore leave
// it unchanged, and minimising then restoring brings back the same window and client sizes.
void TestFrmChief::sizeIsFixed()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize fixed = window.size();
    QCOMPARE(window.minimumSize(), fixed);
    QCOMPARE(window.maximumSize(), fixed);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    for (const QSize attempt : {QSize(300, 100), QSize(900, 700), QSize(300, 700)}) {
        window.resize(attempt);
        QCOMPARE(window.size(), fixed);
    }
    window.showMinimized();
    window.showNormal();
    QCOMPARE(window.size(), fixed);
    QCOMPARE(window.client()->size(), QSize(602, 280));
}

// After start the editor holds the focus, and title, icon and session are in their initial state,
// with colorStep at 1.
void TestFrmChief::editorHasFocusAtStart()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    QCOMPARE(QApplication::focusWidget(), window.commentEditor());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tintnote"));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.session().colorStep, 1);
}

// The work label sits under the editor. Hiding the editor is what uncovers it; the label itself is
// never changed.
void TestFrmChief::workLabelShowsOnlyWhileEditorHidden()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* label = window.workLabel();
    const QPoint centre = label->geometry().center();
    // The control of the client area that a point of it shows.
    auto topControlAt = [&window](QPoint point) {
        // childAt returns the deepest widget, such as the editor's viewport. The loop climbs
        // parents until it reaches a direct child of the client area, or null.
        QWidget* widget = window.client()->childAt(point);
        while (widget && widget->parentWidget() != window.client())
            widget = widget->parentWidget();
        return widget;
    };
    QCOMPARE(topControlAt(centre), static_cast<QWidget*>(window.commentEditor()));
    window.commentEditor()->setVisible(false);
    QCOMPARE(topControlAt(centre), static_cast<QWidget*>(label));
    QCOMPARE(label->text(), QStringLiteral("Идет обработка... Пожалуйста подождите..."));
    window.commentEditor()->setVisible(true);
    QCOMPARE(topControlAt(centre), static_cast<QWidget*>(window.commentEditor()));
}

// ProgramIcon must offer seven sizes in this order, each pixmap exactly its size. A message box
// made before SetUpIdentity has no icon, so the application-wide icon comes from that call.
// Afterwards the main window, the help window, parented dialogs and an unparented message box all
// carry the full set.
void TestFrmChief::everyWindowCarriesTheProgramIcon()
{
    const QList<QSize> sizes{{16, 16}, {24, 24},   {32, 32},  {48, 48},
                             {64, 64}, {128, 128}, {256, 256}};
    QCOMPARE(app::ProgramIcon().availableSizes(), sizes);
    for (const QSize& size : sizes)
        QCOMPARE(app::ProgramIcon().pixmap(size).size(), size);

    QMessageBox before;
    QVERIFY(before.windowIcon().isNull());

    app::SetUpIdentity();
    // A reverse-DNS name: dot-separated parts of letters, digits and underscores.
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z][a-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*){2,}$"))
                .match(app::DesktopId())
                .hasMatch());
    // The desktop file name Qt reports must be this same id.
    QCOMPARE(QGuiApplication::desktopFileName(), app::DesktopId());

    kit::Window harness;
    MainWindow& window = *harness;
    kit::RecordingShell shell;
    extras::HelpWindow help(shell);
    QMessageBox box(&window);
    QFileDialog dialog(&window);
    QMessageBox alone;
    for (QWidget* widget : std::initializer_list<QWidget*>{&window, &help, &box, &dialog, &alone})
        QCOMPARE(widget->windowIcon().availableSizes(), sizes);
}

// Each row gives the requested size, the side of the resource file expected to be drawn, and the
// size delivered.
void TestFrmChief::programIconShowsThePictureOfTheSizeAskedFor_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("picture"); // the file's side
    QTest::addColumn<QSize>("shown");
    QTest::newRow("16") << QSize(16, 16) << 16 << QSize(16, 16);
    QTest::newRow("48") << QSize(48, 48) << 48 << QSize(48, 48);
    QTest::newRow("256") << QSize(256, 256) << 256 << QSize(256, 256);
    // A size between files is drawn from the next larger file scaled down: 20 is made from 24.
    QTest::newRow("20, from 24") << QSize(20, 20) << 24 << QSize(20, 20);
    // A non-square request keeps the square shape: 64 by 40 gives 40 by 40, taken from the 64
    // file.
    QTest::newRow("64 x 40, from 64") << QSize(64, 40) << 64 << QSize(40, 40);
    // A request beyond the largest file is not scaled up: 512 yields the 256 picture as it is.
    QTest::newRow("512, the largest") << QSize(512, 512) << 256 << QSize(256, 256);
}

// Both images are converted to premultiplied ARGB so that pixels, not storage formats, are
// compared. The file is scaled with the same smooth, aspect-keeping transformation whenever its
// size differs.
void TestFrmChief::programIconShowsThePictureOfTheSizeAskedFor()
{
    QFETCH(QSize, asked);
    QFETCH(int, picture);
    QFETCH(QSize, shown);
    const QIcon icon = app::ProgramIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.actualSize(asked), shown);
    const QImage image =
        icon.pixmap(asked).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.size(), shown);
    QImage file(QStringLiteral(":/icons/tintnote-%1.png").arg(picture));
    QVERIFY(!file.isNull());
    file = file.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (file.size() != shown)
        file = file.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(image, file);
    // The disabled look differs from the normal one but keeps the size.
    const QImage disabled = icon.pixmap(asked, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), shown);
    QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied) != image);
}

// Two letters are typed first so that the final check can show no Tab reached the text. Forward
// Tab visits toolbar, status strip and banner, then returns to the editor.
void TestFrmChief::tabMovesTheFocusInTabOrder()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    QTest::keyClicks(window.commentEditor(), "ab");
    const QList<QWidget*> order{window.toolBar(), window.statusStrip(), window.bannerPicture(),
                                window.commentEditor()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // i runs from 2 down to -1. Backtab from the editor gives order[2], the banner, then the
    // status strip, then the toolbar, and at -1 it wraps to order.back(), the editor.
    for (qsizetype i = order.size() - 2; i >= -1; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), i >= 0 ? order[i] : order.back());
    }
    // No tab character was typed on the way.
    QCOMPARE(window.commentEditor()->model().Text(), QStringLiteral("ab"));
}

// For panels 1 to 3, the label showing a pixmap is found and the area its picture covers is worked
// out. That area is centred in the label at the pixmap's device-independent size, so high-DPI
// pixmaps count in logical pixels, then mapped to panel coordinates. It must lie within the
// panel's contents rect, and the panel within the 18-pixel bar.
void TestFrmChief::statusPicturesShowWhole()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    const QRect bar = window.statusStrip()->rect();
    QCOMPARE(bar.height(), 18);
    for (int index = 1; index <= 3; ++index) {
        app::StatusPanel* panel = window.panel(index);
        const QList<QLabel*> labels = panel->findChildren<QLabel*>();
        const QLabel* picture = nullptr;
        // If several labels carry a pixmap, the last one found is used.
        for (const QLabel* label : labels)
            if (!label->pixmap().isNull())
                picture = label;
        QVERIFY2(picture, qPrintable(QString::number(index)));
        // The picture's pixels lie inside the panel's frame, inside the bar.
        const QSize size = picture->pixmap().deviceIndependentSize().toSize();
        QRect shown(QPoint(0, 0), size);
        shown.moveCenter(picture->rect().center());
        shown = QRect(picture->mapTo(panel, shown.topLeft()), size);
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        QVERIFY2(panel->contentsRect().contains(shown),
                 qPrintable(QStringLiteral("panel %1: %2 not in %3")
                                .arg(index)
                                .arg(text(shown), text(panel->contentsRect()))));
        const QRect panelInBar(panel->mapTo(window.statusStrip(), QPoint(0, 0)), panel->size());
        QVERIFY(bar.contains(panelInBar));
    }
}

// Actions 1 to 9 are looked up, skipping separators and actions with no widget. That leaves
// exactly seven buttons, each at least 47 by 40 and wholly inside the toolbar's rect.
void TestFrmChief::toolbarButtonsLieInsideTheStrip()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Their hover frame is drawn along their edges: all of it must show.
    int buttons = 0;
    for (int index = 1; index <= 9; ++index) {
        QWidget* button = window.toolBar()->widgetForAction(window.button(index));
        if (!button || window.button(index)->isSeparator())
            continue;
        ++buttons;
        QVERIFY2(window.toolBar()->rect().contains(button->geometry()),
                 qPrintable(QString::number(index)));
        QVERIFY(button->width() >= 47 && button->height() >= 40);
    }
    QCOMPARE(buttons, 7);
}

void TestFrmChief::titlesAreLeftAsGiven()
{
    // The window system appends a display name that is set to every title not
    // ending with it ("О программе... — Tintnote"); the program sets none, so
    // Qt's own fallback, the application name, is all there is.
    app::NameApplication();
    // With no display name set, Qt returns the application name, so both must equal the lower-case
    // name.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("tintnote"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// The menus answer the key of their letter whichever keyboard layout is on,
// and F10; Alt with a letter never types into the comment.
void TestFrmChief::menuKeysInEitherLayout_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // what the key types in the layout that is on
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu"); // the menu that opens, "" for none
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+Ф, Russian layout") << 0x424 << "ф" << alt << "mnuFile";
    QTest::newRow("Alt+A, the same key in the Latin layout")
        << int(Qt::Key_A) << "a" << alt << "mnuFile";
    QTest::newRow("Alt+W: Ц") << int(Qt::Key_W) << "w" << alt << "mnuEdit";
    // Shift together with Alt still matches the menu's letter.
    QTest::newRow("Alt+Shift+G: П")
        << int(Qt::Key_G) << "G" << int(Qt::AltModifier | Qt::ShiftModifier) << "mnuHelp";
    // Letters that belong to no menu in either layout open nothing.
    QTest::newRow("Alt+F: no menu's letter") << int(Qt::Key_F) << "f" << alt << "";
    QTest::newRow("Alt+C: no menu's letter") << int(Qt::Key_C) << "c" << alt << "";
    // F10 opens the first menu without any modifier.
    QTest::newRow("F10") << int(Qt::Key_F10) << "" << 0 << "mnuFile";
}

// An "x" is typed first; the text staying "x" shows the Alt key typed nothing. The key is sent
// with its text, so the window may match by code or by character. An opened popup is closed before
// the harness goes away.
void TestFrmChief::menuKeysInEitherLayout()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    harness.type(QStringLiteral("x"));
    QTest::sendKeyEvent(QTest::Click, window.commentEditor(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(harness.model().Text(), QStringLiteral("x"));
    QWidget* popup = QApplication::activePopupWidget();
    if (menu.isEmpty()) {
        QVERIFY(!popup);
        return;
    }
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), menu);
    popup->close();
}

// In an open menu the key of an item's letter chooses it in either layout.
void TestFrmChief::menuItemKeysInEitherLayout()
{
    kit::Window harness;
    QVERIFY(harness.start());
    MainWindow& window = *harness;
    // The menu is opened through setActiveAction; its popup appears asynchronously, hence
    // QTRY_COMPARE.
    auto* file = window.menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    // "&Просмотр в консоли": П is on the key of G.
    window.menuBar()->setActiveAction(file->menuAction());
    QTRY_COMPARE(QApplication::activePopupWidget(), file);
    // A plain g, with no Alt, chooses the item; the preview then shows and the menu closes.
    QTest::sendKeyEvent(QTest::Click, file, Qt::Key_G, QStringLiteral("g"), Qt::NoModifier);
    QTRY_VERIFY(window.preview() && window.preview()->isVisible());
    QVERIFY(!file->isVisible());
}

// Ctrl++, Ctrl+- and Ctrl+0 zoom the editor's view; the next start comes
// back at the zoom the last one left.
void TestFrmChief::zoomKeysAndTheNextStart()
{
    // Three harnesses in turn use the same home path. The first two live in their own blocks, so
    // each is destroyed before the next starts. The steps seen are 100, 110, 125: Ctrl+= acts like
    // Ctrl++, and Ctrl+- steps back to 110.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    {
        kit::Window harness(home.path());
        QVERIFY(harness.start());
        editor::CommentEditor* edit = harness->commentEditor();
        QCOMPARE(edit->Zoom(), 100);
        QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(edit->Zoom(), 110);
        QTest::keyClick(edit, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(edit->Zoom(), 125);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(edit->Zoom(), 110);
        QVERIFY(harness.model().Text().isEmpty()); // no key typed into the comment
    }
    {
        kit::Window harness(home.path());
        QVERIFY(harness.start());
        editor::CommentEditor* edit = harness->commentEditor();
        // The second start comes back at 110. Ctrl+0 resets to 100, and the third start shows the
        // reset was kept as well.
        QCOMPARE(edit->Zoom(), 110);
        QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(edit->Zoom(), 100);
    }
    kit::Window harness(home.path());
    QVERIFY(harness.start());
    QCOMPARE(harness->commentEditor()->Zoom(), 100);
}

// QTEST_MAIN builds a full QApplication, which the widget tests need.
QTEST_MAIN(TestFrmChief)
#include "tst_mainwindow.moc"
