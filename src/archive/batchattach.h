#pragma once

#include "archive/archiverrun.h"
#include "archive/attachrun.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace archive
{

// Attaches one comment to many archives, at most `jobs` at a time, in the
// order the archives were given. Each archive's format is told first: a
// missing file, one that is no archive or a damaged one fails with its
// message and nothing runs for it. A RAR archive gets the archiver's comment
// command on `commentFile` (the same arguments as the window's attach), or,
// for a RAR 5 archive without the archiver (`archiver` empty) or as
// SetWriterChoice() says, the bytes of `commentFile` written by the program
// itself; a ZIP archive gets `zipComment`, written by the program. The
// program's writers run on threads of their own. The RAR archives that only
// the missing archiver could take fail, saying why.
//
// Needs the event loop of the thread that made it. Stop() starts no more
// archivers; the running ones are left to finish, and finished() follows
// when the last of them has ended. Destroying a batch waits for the running
// archivers: none is ever killed halfway through writing an archive.
class BatchAttach final : public QObject
{
    Q_OBJECT
public:
    enum class State { Waiting, Running, Done, NotStarted };
    struct Entry {
        QString archive; // as it was given
        State state = State::Waiting;
        ArchiverOutcome outcome; // once Done
    };

    BatchAttach(const QString& archiver, const QString& commentFile, const QByteArray& zipComment,
                const QStringList& archives, int jobs, QObject* parent = nullptr);
    ~BatchAttach() override;

    // Who writes the RAR 5 archives (before Start()); Automatic by default.
    void SetWriterChoice(WriterChoice choice) { m_choice = choice; }

    // Starts the first archivers. Called once.
    void Start();
    // Starts no more archivers; those that have not started are NotStarted
    // once the batch has finished.
    void Stop();
    // Stops and waits no longer for the running archivers: they finish on
    // their own (never killed), and the batch reports nothing more of them.
    // ZIP comments being written (inside this process) are still waited for,
    // and finished() follows them.
    void Abandon();

    bool IsFinished() const { return m_finished; }
    bool IsStopped() const { return m_stopped; }
    int Jobs() const { return m_jobs; }
    int Count() const { return int(m_entries.size()); }
    const Entry& At(int index) const { return m_entries[std::size_t(index)]; }
    int Running() const { return m_running; }
    int Succeeded() const { return m_succeeded; }
    int Failed() const { return m_failed; }
    // Archivers left running by Abandon() (never a ZIP comment's writing).
    int Abandoned() const { return m_abandoned; }
    int NotStartedCount() const;

signals:
    void archiveStarted(int index);
    void archiveFinished(int index);
    // Every archive is done, or the batch was stopped and the archivers that
    // were running have ended.
    void finished();

private:
    bool startNext();
    void onFinished(int index, QObject* run, const ArchiverOutcome& outcome);
    void finish();

    QString m_archiver;
    QString m_commentFile;
    QByteArray m_zipComment;
    QByteArray m_rarComment; // the bytes of m_commentFile, once read
    WriterChoice m_choice = WriterChoice::Automatic;
    int m_jobs;
    std::vector<Entry> m_entries;
    int m_next = 0;
    int m_running = 0;
    int m_succeeded = 0;
    int m_failed = 0;
    int m_abandoned = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_finished = false;
};

} // namespace archive
