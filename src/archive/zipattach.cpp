/*
 * Runs one comment write on a thread of its own and reports back on the job's thread. The worker
 * stores its result, then sets m_written with release order. conclude() is reached either from the
 * queued call the worker posts or from WaitForFinished's polling; the first emits finished(), and
 * the other returns early on m_finished.
 */
#include "archive/zipattach.h"

#include "archive/zipcomment.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <functional>

namespace archive
{

namespace
{

// A thread that runs one piece of work.
class WorkThread final : public QThread
{
public:
    explicit WorkThread(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};

} // namespace

ZipCommentJob::ZipCommentJob(const QString& archive, const QByteArray& comment, QObject* parent,
                             Write write)
    : QObject(parent), m_archive(archive), m_comment(comment), m_write(std::move(write))
{
    // Without a writer given, the ZIP writer is used.
    if (!m_write)
        m_write = [](const QString& path, const QByteArray& bytes, QString* error) {
            return WriteZipComment(path, bytes, error);
        };
    // Lets the outcome travel through queued signal connections.
    qRegisterMetaType<archive::ArchiverOutcome>();
}

ZipCommentJob::~ZipCommentJob()
{
    if (m_thread)
        m_thread->wait();
}

void ZipCommentJob::Start()
{
    Q_ASSERT(!m_thread);
    m_thread = std::make_unique<WorkThread>([this] {
        QString error;
        m_succeeded = m_write(m_archive, m_comment, &error);
        m_error = error;
        m_written.store(true, std::memory_order_release);
        // This queued call runs only when the job's event loop turns, so finished() never fires
        // inside Start().
        QMetaObject::invokeMethod(this, &ZipCommentJob::conclude, Qt::QueuedConnection);
    });
    m_thread->start();
}

bool ZipCommentJob::WaitForFinished(int msecs)
{
    if (m_finished)
        return true;
    if (!m_thread)
        return false;
    const QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    while (!m_written.load(std::memory_order_acquire)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    conclude();
    return true;
}

void ZipCommentJob::conclude()
{
    if (m_finished || !m_written.load(std::memory_order_acquire))
        return;
    // m_written is set at the end of the thread's work, so this wait is short.
    m_thread->wait();
    if (m_succeeded) {
        m_outcome.kind = ArchiverOutcome::Kind::Success;
    } else {
        m_outcome.kind = ArchiverOutcome::Kind::Refused;
        m_outcome.error = m_error;
    }
    m_finished = true;
    emit finished(m_outcome);
}

} // namespace archive
