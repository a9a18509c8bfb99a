#include "platform/interruptwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The self-pipe: the signal handler may only write to it; the event loop
// reads it.
int g_pipe[2] = {-1, -1};

extern "C" void onSigint(int)
{
    const int saved = errno;
    const char byte = 1;
    // Nothing can be done about a full pipe: a byte is waiting already.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

struct InterruptWatch::Private {
    struct sigaction previous {
    };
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
    struct sigaction action {
    };
    action.sa_handler = onSigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGINT, &action, &d->previous) != 0) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    // A signal mask inherited from the parent may hold SIGINT back.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    ::pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    d->notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        int count = 0;
        ssize_t got = 0;
        while ((got = ::read(g_pipe[0], bytes, sizeof bytes)) > 0)
            count += int(got);
        for (int i = 0; i < count; ++i)
            deliver();
    });
    m_active = true;
}

InterruptWatch::~InterruptWatch()
{
    if (m_active) {
        ::sigaction(SIGINT, &d->previous, nullptr);
        delete d->notifier;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
    delete d;
}

void InterruptWatch::deliver()
{
    ++m_count;
    emit interrupted();
}

} // namespace platform
