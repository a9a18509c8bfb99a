#include "platform/interruptwatch.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <csignal>
#include <windows.h>

namespace platform
{

namespace
{

// The watch that receives Ctrl+C. The console calls its control handler on a
// thread of its own, so the handler only queues a call to the watch's thread.
std::atomic<InterruptWatch*> g_watch{nullptr};

BOOL WINAPI onConsoleControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE; // closing the console, logging off: the default handling
    InterruptWatch* watch = g_watch.load();
    if (!watch)
        return FALSE;
    QMetaObject::invokeMethod(watch, "deliver", Qt::QueuedConnection, Q_ARG(int, SIGINT));
    return TRUE;
}

} // namespace

struct InterruptWatch::Private {
};

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent)
{
    InterruptWatch* none = nullptr;
    if (!g_watch.compare_exchange_strong(none, this))
        return; // another watch holds the handler
    if (!SetConsoleCtrlHandler(onConsoleControl, TRUE)) {
        g_watch.store(nullptr);
        return;
    }
    m_active = true;
}

InterruptWatch::~InterruptWatch()
{
    if (m_active) {
        SetConsoleCtrlHandler(onConsoleControl, FALSE);
        g_watch.store(nullptr);
    }
}

void InterruptWatch::deliver(int signal)
{
    ++m_count;
    m_signal = signal;
    emit interrupted();
}

} // namespace platform
