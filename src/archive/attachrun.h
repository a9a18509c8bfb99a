#pragma once

#include "archive/archiverrun.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace archive
{

// One attach of a comment to an archive by the console archiver: the
// archiver's comment command on the attach's own comment file, which is
// removed once the archiver has ended (or when the attach is dropped before
// it starts). Several attaches may run at once; each has its own file.
class AttachRun final : public QObject
{
    Q_OBJECT
public:
    // Takes over `commentFile` (made by CreateRunFile()): it is removed when
    // the archiver has ended, or with this object.
    AttachRun(const QString& archiver, const QString& commentFile, const QString& archive,
              QObject* parent = nullptr);
    // Destroying an attach whose archiver is still busy waits for it to end,
    // then removes the comment file.
    ~AttachRun() override;

    // Writes `comment` into a new comment file in `folder` and makes the
    // attach; null, with `error` set, when the file cannot be written.
    static std::unique_ptr<AttachRun> Create(const QString& archiver, const QString& archive,
                                             const QString& folder, QByteArrayView comment,
                                             QString* error, QObject* parent = nullptr);

    const QString& Archive() const { return m_archive; }
    const QString& CommentFile() const { return m_commentFile; }

    // Starts the archiver; finished() follows, always after Start() returns.
    void Start();
    bool WaitForFinished(int msecs = -1) { return m_run->WaitForFinished(msecs); }
    bool IsFinished() const { return m_run->IsFinished(); }
    const ArchiverOutcome& Outcome() const { return m_run->Outcome(); }

signals:
    // The archiver has ended and the comment file is gone.
    void finished(const archive::ArchiverOutcome& outcome);

private:
    void removeCommentFile();

    QString m_commentFile;
    QString m_archive;
    ArchiverRun* m_run;
};

// The message for an attach that failed: the archive, what happened and the
// archiver's last lines.
QString AttachFailureText(const QString& archive, const ArchiverOutcome& outcome);

} // namespace archive
