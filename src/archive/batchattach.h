#pragma once

#include "archive/archiverrun.h"
#include "archive/attachplan.h"
#include "archive/attachrun.h"

#include <QObject>
#include <QString>

#include <vector>

namespace archive
{

// Attaches one comment to many archives, at most `jobs` at a time, in the
// order they were planned: a queue of the plans' runs (PlanAttach, one for
// each archive). A plan that refuses its archive (no archive, a damaged one,
// one that only the missing archiver writes) fails with its message and
// nothing runs for it. What the program writes runs on a thread of its own;
// what the archiver writes is its comment command on `commentFile`, which
// holds the bytes of the RAR plans (the same arguments as the window's
// attach; needed only when some plan has the archiver write).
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

    BatchAttach(std::vector<AttachPlan> plans, const QString& commentFile, int jobs,
                QObject* parent = nullptr);
    // Waits for the running archivers; then removes the comment file when
    // the batch owns it.
    ~BatchAttach() override;

    // The batch removes `commentFile` once its archivers have ended (as it
    // is destroyed): for a caller that does not wait for it, the window.
    void OwnCommentFile() { m_ownsFile = true; }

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

    std::vector<AttachPlan> m_plans;
    QString m_commentFile;
    bool m_ownsFile = false;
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

// What a finished batch did, for a message box: how many archives got the
// comment, then each archive's outcome on a line of its own (a failure as
// its message, naming the archive).
QString BatchSummary(const BatchAttach& batch);

} // namespace archive
