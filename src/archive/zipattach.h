#pragma once

#include "archive/archiverrun.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace archive
{

// Writes a comment into an archive by the program itself on a thread of its
// own, so that a window stays responsive and a batch writes several archives
// at once: a ZIP archive's through WriteZipComment(), or through another
// writer of the program's (WriteRar5Comment() for a RAR 5 archive). Reports like ArchiverRun:
// finished() once, always after Start() has returned, on the thread that made it; or
// WaitForFinished(). Destroying a job still writing waits for it: an archive is never left
// half-replaced.
class ZipCommentJob final : public QObject
{
    Q_OBJECT
public:
    // The writer: true when written, else false with the message.
    using Write =
        std::function<bool(const QString& archive, const QByteArray& comment, QString* error)>;

    ZipCommentJob(const QString& archive, const QByteArray& comment, QObject* parent = nullptr,
                  Write write = {});
    ~ZipCommentJob() override;

    const QString& Archive() const { return m_archive; }
    void Start();
    bool WaitForFinished(int msecs = -1);
    bool IsFinished() const { return m_finished; }
    // Success, or Refused with the message.
    const ArchiverOutcome& Outcome() const { return m_outcome; }

signals:
    void finished(const archive::ArchiverOutcome& outcome);

private:
    void conclude();

    QString m_archive;
    QByteArray m_comment;
    Write m_write;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_written{false};
    bool m_succeeded = false; // set by the thread before m_written
    QString m_error;          // likewise
    ArchiverOutcome m_outcome;
    bool m_finished = false;
};

} // namespace archive
