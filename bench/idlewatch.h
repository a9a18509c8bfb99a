#pragma once
// The idle measurement both idle windows share (bench_idle's program and
// bench_plain_editor): the processor time a window takes over a number of
// seconds of doing nothing, the caret blinking in its editor.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace bench
{

// Processor time of this process so far, user and system, all threads.
inline double cpuMs()
{
    struct rusage usage {
    };
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Counts the paints of a widget: the caret's blinks repaint the editor's viewport.
class PaintCounter final : public QObject
{
public:
    using QObject::QObject;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop with `editor` shown: the idle time starts a second
// after its first paint, when its text has been laid out and shown, and
// lasts `seconds`. Prints the processor time of the idle part, the editor's
// paints in it, `length` and whether the editor had the focus, on one line
// for bench_idle to read. Returns what the event loop returned.
inline int RunIdle(QAbstractScrollArea& editor, int seconds, int length)
{
    PaintCounter counter;
    editor.viewport()->installEventFilter(&counter);
    double before = 0;
    int paintsBefore = 0;
    bool focused = false;
    QTimer firstPaint;
    firstPaint.setInterval(20);
    QObject::connect(&firstPaint, &QTimer::timeout, &editor, [&] {
        if (counter.paints == 0)
            return;
        firstPaint.stop();
        QTimer::singleShot(1000, &editor, [&] {
            before = cpuMs();
            paintsBefore = counter.paints;
            focused = editor.hasFocus();
            QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
        });
    });
    firstPaint.start();
    const int result = QCoreApplication::exec();
    const double used = cpuMs() - before;
    std::printf("%.1f %d %d %d\n", used, counter.paints - paintsBefore, length, focused ? 1 : 0);
    return result;
}

} // namespace bench
