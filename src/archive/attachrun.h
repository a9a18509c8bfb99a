#pragma once

#include "archive/archiveformat.h"
#include "archive/archiverrun.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <memory>

namespace archive
{

class ZipCommentJob;

// One attach of a comment to an archive: the console archiver's comment
// command on the attach's own comment file, which is removed once the
// archiver has ended (or when the attach is dropped before it starts); or the
// comment written by the program itself on a thread of its own, a ZIP
// archive's or a RAR 5 archive's. Several attaches may run at once; each has its own file.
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

    // The attach of `comment` (UTF-8) to the ZIP archive `archive`.
    static std::unique_ptr<AttachRun> ForZip(const QString& archive, const QByteArray& comment,
                                             QObject* parent = nullptr);
    // The attach of `comment` (the archiver's bytes) to the RAR 5 archive
    // `archive` by the program's own writer.
    static std::unique_ptr<AttachRun> ForRar5(const QString& archive, const QByteArray& comment,
                                              QObject* parent = nullptr);

    // Writes `comment` into a new comment file in `folder` and makes the
    // attach; null, with `error` set, when the file cannot be written.
    static std::unique_ptr<AttachRun> Create(const QString& archiver, const QString& archive,
                                             const QString& folder, QByteArrayView comment,
                                             QString* error, QObject* parent = nullptr);

    const QString& Archive() const { return m_archive; }
    const QString& CommentFile() const { return m_commentFile; }

    // Starts the archiver; finished() follows, always after Start() returns.
    void Start();
    bool WaitForFinished(int msecs = -1);
    bool IsFinished() const;
    const ArchiverOutcome& Outcome() const;

signals:
    // The archiver has ended and the comment file is gone.
    void finished(const archive::ArchiverOutcome& outcome);

private:
    AttachRun(const QString& archive, ZipCommentJob* job, QObject* parent);
    void removeCommentFile();

    QString m_commentFile;
    QString m_archive;
    ArchiverRun* m_run = nullptr;   // RAR
    ZipCommentJob* m_zip = nullptr; // written by the program
};

// The message for an attach that failed: the archive, what happened and the
// archiver's last lines (a refused attach's message is whole already).
QString AttachFailureText(const QString& archive, const ArchiverOutcome& outcome);

} // namespace archive
