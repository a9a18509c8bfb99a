#pragma once

#include <QObject>

namespace platform
{

// Turns Ctrl+C in the console (SIGINT on POSIX systems, the console's
// control handler on Windows) into the signal interrupted(), delivered on the
// event loop of the thread that made the watch. While a watch exists the
// program is not ended by Ctrl+C; it decides itself what to do. One watch at
// a time; the previous handling comes back when it is destroyed.
class InterruptWatch final : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(QObject* parent = nullptr);
    ~InterruptWatch() override;

    // False when the handler could not be installed.
    bool IsActive() const { return m_active; }
    // How many times Ctrl+C came so far.
    int Count() const { return m_count; }

signals:
    void interrupted();

private:
    // Counts and announces one Ctrl+C; called on the watch's own thread.
    Q_INVOKABLE void deliver();

    bool m_active = false;
    int m_count = 0;
    struct Private;
    Private* d = nullptr;
};

} // namespace platform
