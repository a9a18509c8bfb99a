// The console preview window beside the main window: one instance, the bytes
// the add-comment command writes, following the editor and its caret.
#include "app/consoleview.h"
#include "app/language.h"
#include "app/mainwindow.h"
#include "app/placement.h"
#include "app/previewwindow.h"
#include "archive/codec/consolescreen.h"
#include "editor/commenteditor.h"
#include "editor/encodeineditor.h"
#include "editor/formatting.h"
#include "kit/window.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

using app::MainWindow;
using app::PreviewWindow;

namespace
{

QStringList rowsOf(const archive::ConsoleScreen& screen)
{
    QStringList rows;
    for (int row = 0; row < screen.RowCount(); ++row)
        rows << screen.RowText(row);
    return rows;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
    // The Russian interface: its plural forms and its way with numbers.
    std::unique_ptr<app::Translations> m_russian;
private slots:
    void initTestCase() { m_russian = std::make_unique<app::Translations>(app::Language::Russian); }
    void oneWindowBroughtToFront();
    void placedBeside_data();
    void placedBeside();
    void showsWhatTheArchiveGets();
    void followsTheEditorAfterAPause();
    void marksTheCaretLine();
    void informationLine();
};

void TestPreview::oneWindowBroughtToFront()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    QVERIFY(!window.preview());
    window.ShowPreview();
    PreviewWindow* preview = window.preview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    QCOMPARE(preview->windowTitle(), QStringLiteral("Просмотр комментария"));
    QVERIFY(!preview->isModal());
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(preview, Qt::Key_Escape);
    QVERIFY(!preview->isVisible());
    QVERIFY(window.isVisible());

    // Beside the window, where there is room for it, not over it.
    window.move(window.screen()->availableGeometry().topLeft());
    window.ShowPreview();
    QCOMPARE(window.preview(), preview);
    QVERIFY(preview->isVisible());
    QVERIFY2(!preview->frameGeometry().intersects(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(preview->x())
                            .arg(preview->y())
                            .arg(preview->width())
                            .arg(preview->height())));
    QVERIFY(window.screen()->availableGeometry().contains(preview->frameGeometry()));
}

void TestPreview::placedBeside_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("placed");
    // A 1280 x 900 screen, the gap 8 pixels.
    QTest::newRow("right") << QRect(0, 100, 600, 300) << QSize(600, 400)
                           << QRect(608, 100, 600, 400);
    QTest::newRow("left") << QRect(670, 100, 600, 300) << QSize(600, 400)
                          << QRect(62, 100, 600, 400);
    QTest::newRow("below, lined up")
        << QRect(340, 0, 600, 300) << QSize(680, 500) << QRect(340, 308, 680, 500);
    QTest::newRow("above, kept on the screen")
        << QRect(340, 600, 600, 300) << QSize(1000, 500) << QRect(280, 92, 1000, 500);
    // Centred: no side takes it whole; below, made lower, shows the most.
    QTest::newRow("made smaller") << QRect(338, 285, 604, 330) << QSize(680, 450)
                                  << QRect(338, 623, 680, 277);
    // Room nowhere: on the screen's edge on the side with more room.
    QTest::newRow("no room") << QRect(100, 100, 1080, 700) << QSize(600, 400)
                             << QRect(680, 100, 600, 400);
}

void TestPreview::placedBeside()
{
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QRect, placed);
    QCOMPARE(app::PlaceBeside(main, size, QRect(0, 0, 1280, 900)), placed);
}

void TestPreview::showsWhatTheArchiveGets()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    editor::CommentEditor* commentEditor = window.commentEditor();
    kit::typeText(commentEditor, QStringLiteral("Привет ╔═╗\nsecond"));
    auto& model = commentEditor->model();
    model.SetSelStart(0);
    model.SetSelLength(6);
    editor::ApplyColor(model, 3);
    window.ShowPreview();
    PreviewWindow* preview = window.preview();

    // The same cells as the bytes the add-comment command writes, printed.
    archive::ConsoleScreen expected;
    expected.Print(editor::EncodeCommentInEditor(*commentEditor),
                   platform::codepage::CommentCodePage());
    QCOMPARE(rowsOf(preview->screen()), rowsOf(expected));
    QCOMPARE(rowsOf(preview->screen()),
             (QStringList{QStringLiteral("    Привет ╔═╗"), QStringLiteral("    second")}));
    for (int column = 0; column < 12; ++column)
        QCOMPARE(preview->screen().Cell(0, column), expected.Cell(0, column));
    QCOMPARE(int(preview->screen().Cell(0, 4).foreground), 11); // bright yellow

    // The plain form, as a ZIP archive gets it without escape sequences: no
    // indent, the console's own colour.
    preview->plainBox()->setChecked(true);
    QCOMPARE(rowsOf(preview->screen()),
             (QStringList{QStringLiteral("Привет ╔═╗"), QStringLiteral("second")}));
    QCOMPARE(int(preview->screen().Cell(0, 0).foreground), 7);
    preview->plainBox()->setChecked(false);
    QCOMPARE(rowsOf(preview->screen()), rowsOf(expected));
}

void TestPreview::followsTheEditorAfterAPause()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    window.ShowPreview();
    PreviewWindow* preview = window.preview();
    QSignalSpy rendered(preview, &PreviewWindow::rendered);
    kit::typeText(window.commentEditor(), QStringLiteral("abc"));
    // Typing only schedules: the three keys give one render, after the pause.
    QVERIFY(preview->isRenderPending());
    QCOMPARE(rendered.count(), 0);
    QVERIFY(rendered.wait(5000));
    QCOMPARE(rendered.count(), 1);
    QCOMPARE(preview->screen().RowText(0), QStringLiteral("    abc"));

    // A colour change alone is a change of the preview too.
    auto& model = window.commentEditor()->model();
    model.SetSelStart(0);
    model.SetSelLength(1);
    editor::ApplyColor(model, 2);
    QVERIFY(rendered.wait(5000));
    QCOMPARE(int(preview->screen().Cell(0, 4).foreground), 9);

    // A closed preview is not drawn, and is up to date when it opens again.
    preview->close();
    kit::typeText(window.commentEditor(), QStringLiteral("z"));
    QTest::qWait(2 * PreviewWindow::IdleDelayMs);
    QCOMPARE(rendered.count(), 2);
    window.ShowPreview();
    QCOMPARE(rendered.count(), 3);
    QCOMPARE(preview->screen().RowText(0), QStringLiteral("    zbc"));
}

void TestPreview::marksTheCaretLine()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    // Line 1 is 200 characters: three console rows.
    kit::typeText(window.commentEditor(),
                  QStringLiteral("first\n") + QString(200, u'x') + QStringLiteral("\nthird"));
    window.ShowPreview();
    app::ConsoleView* view = window.preview()->view();
    QCOMPARE(view->firstMarkedRow(), 4); // the caret is at the end, on "third"
    QCOMPARE(view->markedRowCount(), 1);

    QTextCursor cursor(window.commentEditor()->document()->findBlockByNumber(1));
    window.commentEditor()->setTextCursor(cursor);
    QCOMPARE(view->firstMarkedRow(), 1);
    QCOMPARE(view->markedRowCount(), 3);
    cursor.setPosition(2);
    window.commentEditor()->setTextCursor(cursor);
    QCOMPARE(view->firstMarkedRow(), 0);
    QCOMPARE(view->markedRowCount(), 1);

    // A smaller window still shows the marked line whole.
    window.commentEditor()->moveCursor(QTextCursor::End);
    window.preview()->resize(window.preview()->width(), 3 * view->cellSize().height() + 40);
    QTRY_VERIFY(view->viewport()->height() < 4 * view->cellSize().height());
    const int shownRows = view->viewport()->height() / view->cellSize().height();
    QVERIFY(view->verticalScrollBar()->value() + shownRows > view->firstMarkedRow());
}

void TestPreview::informationLine()
{
    kit::Window harness;
    MainWindow& window = *harness;
    window.show();
    kit::typeText(window.commentEditor(), QStringLiteral("ab\n") + QString(80, u'y'));
    window.ShowPreview();
    const QString line = window.preview()->informationLine()->text();
    // 4 + 2, CR LF, 4 + 80 bytes; two lines, the second 84 columns wide.
    // Against both formats' limits.
    QVERIFY2(line.contains(QStringLiteral("Размер: 92 байт (RAR 5: до 262")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("ZIP: до 65")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("строк: 2")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("84 столбца (больше 80")), qPrintable(line));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
