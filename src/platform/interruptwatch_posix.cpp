#include "platform/interruptwatch.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The signals a watch turns into interrupted(): Ctrl+C, and the requests to
// end the program.
constexpr std::array WatchedSignals{SIGINT, SIGTERM, SIGHUP};

// The self-pipe: the signal handler may only write to it; the event loop
// reads it. Each byte is the number of a signal that came.
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    // Nothing can be done about a full pipe: bytes are waiting already.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

struct InterruptWatch::Private {
    // The handling each watched signal had before, and whether the watch
    // installed its own.
    struct sigaction previous[WatchedSignals.size()] = {};
    bool installed[WatchedSignals.size()] = {};
    QSocketNotifier* notifier = nullptr;
};

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent), d(new Private)
{
    if (g_pipe[0] >= 0)
        return; // another watch holds the handler
    if (::pipe(g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    sigset_t unblock;
    sigemptyset(&unblock);
    for (std::size_t i = 0; i < WatchedSignals.size(); ++i) {
        const int signal = WatchedSignals[i];
        struct sigaction current {
        };
        // Started with the signal ignored: it stays ignored.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, &d->previous[i]) != 0)
            continue;
        d->installed[i] = true;
        sigaddset(&unblock, signal);
    }
    // A signal mask inherited from the parent may hold the signals back.
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    d->notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        ssize_t got = 0;
        while ((got = ::read(g_pipe[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < got; ++i)
                deliver(int(uchar(bytes[i])));
    });
    m_active = true;
}

InterruptWatch::~InterruptWatch()
{
    if (m_active) {
        for (std::size_t i = 0; i < WatchedSignals.size(); ++i)
            if (d->installed[i])
                ::sigaction(WatchedSignals[i], &d->previous[i], nullptr);
        delete d->notifier;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
    delete d;
}

void InterruptWatch::deliver(int signal)
{
    ++m_count;
    m_signal = signal;
    emit interrupted();
}

} // namespace platform
