#pragma once

#include <QObject>

namespace platform
{

// Turns Ctrl+C in the console (SIGINT on POSIX systems, the console's
// control handler on Windows) and, on POSIX systems, the requests to end the
// program (SIGTERM, and SIGHUP when its terminal goes away) into the signal
// interrupted(), delivered on the event loop of the thread that made the
// watch. While a watch exists the program is not ended by them; it decides
// itself what to do. A signal the program was started with ignored (a batch
// started in the background by a script) stays ignored. One watch at a time;
// the previous handling comes back when it is destroyed.
class InterruptWatch final : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(QObject* parent = nullptr);
    ~InterruptWatch() override;

    // False when the handler could not be installed.
    bool IsActive() const { return m_active; }
    // How many times Ctrl+C (or a request to end) came so far.
    int Count() const { return m_count; }
    // The exit status of a program that ends because of the last of them:
    // 128 and the signal's number (130 for Ctrl+C).
    int ExitStatus() const { return 128 + m_signal; }

signals:
    void interrupted();

private:
    // Counts and announces one signal; called on the watch's own thread.
    Q_INVOKABLE void deliver(int signal);

    bool m_active = false;
    int m_count = 0;
    int m_signal = 2; // SIGINT
    struct Private;
    Private* d = nullptr;
};

} // namespace platform
