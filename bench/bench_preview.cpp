// The console preview on a 256 KiB comment (a colour change every 8
// characters, a line break every 64), in one run:
//  1. rendering the preview (read the comment, encode, convert, terminal
//     engine, information line, cells laid out and painted once) against the
//     encoder alone (EncodeComment + ConvertToOem), goal <= 10x;
//  2. one keystroke in the main window's editor (key press and release: the
//     insertion, the status-bar refresh and the preview scheduled, with the
//     preview open) on the 256 KiB comment against a 1 KiB one, goal <= 1.5x.
// Prints medians; exits 1 only when the preview shows nothing.

#include "app/consoleview.h"
#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "kit/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextCursor>

#include "benchcomment.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Fills the editor with the benchmarks' comment (benchcomment.h).
void fill(editor::CommentEditor& commentEditor, int lines)
{
    commentEditor.clear();
    FillBenchComment(*commentEditor.document(), lines);
}

std::vector<double> timesNs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()));
    }
    std::sort(times.begin(), times.end());
    return times;
}

double median(const std::vector<double>& sorted)
{
    return sorted[sorted.size() / 2];
}

void row(const char* what, double ns)
{
    std::printf("  %-58s %10.3f ms\n", what, ns / 1e6);
}

// Median time of one keystroke (a letter typed in the middle of the text,
// then taken back with Backspace, so the comment keeps its size), with the
// events it posts handled.
double keystrokeNs(app::MainWindow& window, int rounds)
{
    editor::CommentEditor* commentEditor = window.commentEditor();
    QTextCursor middle(commentEditor->document());
    middle.setPosition(commentEditor->document()->characterCount() / 2);
    commentEditor->setTextCursor(middle);
    QCoreApplication::processEvents();
    auto stroke = [&](Qt::Key key) {
        QTest::keyClick(commentEditor, key, Qt::NoModifier);
        QCoreApplication::sendPostedEvents();
    };
    for (int i = 0; i < 5; ++i) { // warm up
        stroke(Qt::Key_A);
        stroke(Qt::Key_Backspace);
    }
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        stroke(Qt::Key_A);
        times.push_back(double(timer.nsecsElapsed()));
        timer.start();
        stroke(Qt::Key_Backspace);
        times.push_back(double(timer.nsecsElapsed()));
    }
    std::sort(times.begin(), times.end());
    return median(times);
}

// Median time of what the window itself runs for one keystroke: the status
// bar refreshed for the change and for the key's release, the preview
// scheduled and the caret's line marked.
double handlersNs(app::MainWindow& window, int rounds)
{
    app::PreviewWindow* preview = window.preview();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        window.RefreshStatusBar(); // Change
        preview->scheduleRender();
        preview->markCaretLine();
        window.RefreshStatusBar(); // KeyUp
        times.push_back(double(timer.nsecsElapsed()));
    }
    std::sort(times.begin(), times.end());
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The window over the test kit's services: nothing of the user's is restored.
    kit::Window harness;
    app::MainWindow& window = *harness;
    window.Load();
    window.show();
    editor::CommentEditor* commentEditor = window.commentEditor();
    const int lines = 4096; // 4096 x 64 = 262144 characters
    fill(*commentEditor, lines);
    editor::NormalizeFont(commentEditor->model());
    window.ShowPreview();
    app::PreviewWindow* preview = window.preview();
    QCoreApplication::processEvents();

    // 1. Render against the encoder.
    editor::CommentDocument& model = commentEditor->model();
    // The encoder and the preview run by turns, so that both meet the same
    // load of the shared machine.
    QByteArray bytes;
    QImage canvas(preview->view()->viewport()->size(), QImage::Format_RGB32);
    const int visibleRows = canvas.height() / preview->view()->cellSize().height() + 1;
    std::vector<double> encoder, render, ratios;
    QElapsedTimer timer;
    for (int i = 0; i < 21; ++i) {
        timer.start();
        bytes = archive::ConvertToOem(archive::EncodeComment(model));
        encoder.push_back(double(timer.nsecsElapsed()));
        timer.start();
        preview->Render();
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), Qt::black);
        preview->view()->paintRows(painter, 0, visibleRows);
        painter.end();
        render.push_back(double(timer.nsecsElapsed()));
        ratios.push_back(render.back() / encoder.back());
    }
    std::sort(encoder.begin(), encoder.end());
    std::sort(render.begin(), render.end());
    std::sort(ratios.begin(), ratios.end());
    const auto paint = timesNs(21, [&] {
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), Qt::black);
        preview->view()->paintRows(painter, 0, visibleRows);
    });
    const int rows = preview->screen().RowCount();

    std::printf("Console preview, %d characters (%d lines), %lld bytes, %d console rows\n",
                model.TextLength(), lines, static_cast<long long>(bytes.size()), rows);
    std::printf("  (min / median / max of 21 runs)\n");
    auto spread = [](const char* what, const std::vector<double>& t) {
        std::printf("  %-46s %8.2f / %8.2f / %8.2f ms\n", what, t.front() / 1e6, median(t) / 1e6,
                    t.back() / 1e6);
    };
    spread("encoder: EncodeComment + ConvertToOem", encoder);
    spread("preview: Render + paint of one screenful", render);
    spread("  of which the paint", paint);
    std::printf("  ratio preview / encoder, run by turns: median %.2fx, fastest runs %.2fx "
                "(goal <= 10x)\n",
                median(ratios), render.front() / encoder.front());

    // 2. A keystroke with a 256 KiB comment against a 1 KiB one, preview open.
    const int rounds = 101;
    const double big = keystrokeNs(window, rounds);
    const double bigHandlers = handlersNs(window, 1001);
    const bool scheduled = preview->isRenderPending();
    preview->Render();
    fill(*commentEditor, 16); // 16 x 64 = 1024 characters
    editor::NormalizeFont(commentEditor->model());
    preview->Render();
    QCoreApplication::processEvents();
    const double small = keystrokeNs(window, rounds);
    const double smallHandlers = handlersNs(window, 1001);
    std::printf("\nKeystroke (key press and release, posted events handled), median of %d\n",
                2 * rounds);
    row("256 KiB comment, preview open", big);
    row("1 KiB comment, preview open", small);
    std::printf("  ratio                                      %8.2fx (goal <= 1.5x)\n",
                big / small);
    std::printf("  preview scheduled by the keystrokes: %s\n", scheduled ? "yes" : "NO");
    std::printf("Of which the window's own work per keystroke (status bar twice, preview "
                "scheduled, caret line marked), median of 1001\n");
    row("256 KiB comment", bigHandlers);
    row("1 KiB comment", smallHandlers);
    std::printf("  ratio                                      %8.2fx (goal <= 2x)\n",
                bigHandlers / smallHandlers);
    return rows > lines && scheduled ? 0 : 1;
}
