#pragma once

#include "archive/archiverrun.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace archive
{

// The archiver's arguments that write an archive's comment into a file:
// "cw -y <archive> <file>" (-y: replace the file without asking).
QStringList ReadBackArguments(const QString& archive, const QString& file);

// What reading an archive's comment gave.
struct ReadBack {
    enum class Status {
        Comment,        // `bytes` holds the comment
        NoComment,      // the archive has none
        ArchiveMissing, // no file at the archive's path
        ArchiveUnreadable,
        NotArchive,     // no archive, or a damaged one: `error` is the message
        NeedsArchiver,  // only the RAR archiver reads it, and it is missing: `error` says why
        NeedsPassword,  // the archive's headers are encrypted
        ArchiverFailed, // see `outcome`
        TooLarge,       // larger than an archive comment can be
        FileError,      // the private file could not be made or read; see `error`
    };
    Status status = Status::FileError;
    QByteArray bytes;
    ArchiverOutcome outcome;
    QString error;
    // Comment: what the reader noticed of the bytes (a RAR 5 comment that is
    // not valid UTF-8, which the archiver shows only up to the first invalid
    // byte); empty when nothing.
    QString note;

    // The message for every status but Comment, naming the archive.
    QString Message(const QString& archive) const;
};

// What reading an archive's comment takes, told from the archive opened
// once: a missing file, one that is no archive or a damaged one is refused;
// a ZIP comment is read from its end record and a stored RAR 5 comment from
// the archive's headers, without the archiver. The others (RAR 4, a
// compressed comment, a later volume) need the console archiver's run.
struct ReadPlan {
    QString archive;
    bool needsArchiver = false;
    QString reason;  // needsArchiver: why only the archiver reads it
    ReadBack result; // otherwise: what was read, or why nothing was
};
ReadPlan PlanRead(const QString& archive);

// Reads an archive's comment as its ReadPlan says: where the archiver is
// needed, through the console archiver, when there is one (`archiver` empty:
// there is none): its write-comment command into a new private file in
// `folder`, which is read and removed once the archiver has ended; the
// folder is used for nothing else. Works like ArchiverRun: finished() once,
// after Start() has returned, or WaitForFinished().
class CommentReadBack final : public QObject
{
    Q_OBJECT
public:
    // Plans the read when it starts.
    CommentReadBack(const QString& archiver, const QString& archive, const QString& folder,
                    QObject* parent = nullptr);
    // Carries out `plan`, made already.
    CommentReadBack(ReadPlan plan, const QString& archiver, const QString& folder,
                    QObject* parent = nullptr);
    // Waits for a busy archiver, then removes the private file.
    ~CommentReadBack() override;

    const QString& Archive() const { return m_archive; }
    void Start();
    bool WaitForFinished(int msecs = -1);
    bool IsFinished() const { return m_finished; }
    const ReadBack& Result() const { return m_result; }
    // Waits no longer for a busy archiver (see ArchiverRun::Abandon). Its
    // private file stays for the archiver to write; the next start removes
    // it.
    void Abandon();

signals:
    void finished(const archive::ReadBack& result);

private:
    void conclude(const ArchiverOutcome& outcome);
    void settle(ReadBack::Status status, const QString& error = {});
    void removeFile();

    QString m_archiver;
    QString m_archive;
    QString m_folder;
    QString m_file;
    ArchiverRun* m_run = nullptr;
    std::optional<ReadPlan> m_plan;
    ReadBack m_result;
    bool m_finished = false;
};

// Reads an archive's comment and waits for it: the plain form of
// CommentReadBack, for callers without an event loop of their own.
ReadBack ReadArchiveComment(const QString& archiver, const QString& archive, const QString& folder);

} // namespace archive

Q_DECLARE_METATYPE(archive::ReadBack)
