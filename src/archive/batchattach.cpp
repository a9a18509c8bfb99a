/*
 * Works through a queue of attach plans in plan order, with at most m_jobs running at once.
 * Start() fills the free slots through startNext(). Each run's finished signal comes back to
 * onFinished(), which records the outcome and fills the slots again. finish() reports once, when
 * nothing runs any more. m_running counts the runs in flight; Stop() and Abandon() set m_stopped
 * so that startNext() starts nothing new. Entries still Waiting at the end become NotStarted.
 */
#include "archive/batchattach.h"

#include "platform/filenames.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::BatchAttach".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::BatchAttach)
};

} // namespace

BatchAttach::BatchAttach(std::vector<AttachPlan> plans, const QString& commentFile, int jobs,
                         QObject* parent)
    : QObject(parent), m_plans(std::move(plans)), m_commentFile(commentFile),
      m_jobs(std::max(jobs, 1))
{
    m_entries.reserve(m_plans.size());
    for (const AttachPlan& plan : m_plans)
        m_entries.push_back({plan.given, State::Waiting, {}});
}

BatchAttach::~BatchAttach()
{
    // The runs are children: each waits for its archiver as it is destroyed,
    // before the file they read goes.
    m_stopped = true;
    if (m_ownsFile && !m_commentFile.isEmpty()) {
        // Deleting the ArchiverRun children blocks until each archiver has ended. If any run was
        // abandoned, its archiver may still read the file, so the file is kept.
        qDeleteAll(findChildren<ArchiverRun*>(Qt::FindDirectChildrenOnly));
        if (m_abandoned == 0)
            QFile::remove(m_commentFile);
    }
}

void BatchAttach::Start()
{
    Q_ASSERT(!m_started);
    if (m_started)
        return;
    m_started = true;
    // startNext() returns true both for a started run and for a refused plan, which it has already
    // finished. Example with jobs 2 and the first plan refused: running goes 1 then 0, then plans
    // 2 and 3 start, and running 2 ends the loop.
    while (m_running < m_jobs && startNext()) {
    }
    // With no plans, or only refused ones, no run will ever report, so finishing happens here.
    if (m_running == 0)
        finish();
}

void BatchAttach::Stop()
{
    m_stopped = true;
    // While runs are in flight, the last onFinished() finishes the batch instead.
    if (m_started && m_running == 0)
        finish();
}

void BatchAttach::Abandon()
{
    m_stopped = true;
    // Only the archivers are let go: a ZIP comment is written inside this
    // process, which cannot end before it, so it is waited for and counted.
    int abandoned = 0;
    for (ArchiverRun* run : findChildren<ArchiverRun*>(Qt::FindDirectChildrenOnly))
        if (!run->IsFinished()) {
            run->Abandon();
            ++abandoned;
        }
    m_abandoned += abandoned;
    // Abandoned runs never report, so they leave the running count here; their entries stay
    // Running.
    m_running -= abandoned;
    if (m_started && m_running == 0)
        finish();
}

int BatchAttach::NotStartedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
        return entry.state == State::NotStarted || entry.state == State::Waiting;
    }));
}

bool BatchAttach::startNext()
{
    while (!m_stopped && m_next < Count()) {
        // m_next moves on first, so no plan is taken twice.
        const int index = m_next++;
        Entry& entry = m_entries[std::size_t(index)];
        const AttachPlan& plan = m_plans[std::size_t(index)];
        entry.state = State::Running;
        ++m_running;
        emit archiveStarted(index);
        if (!plan.IsRun()) {
            ArchiverOutcome outcome;
            outcome.kind = ArchiverOutcome::Kind::Refused;
            outcome.error = plan.message;
            // onFinished() with a null run records the refusal and returns without filling slots;
            // the caller's loop goes on.
            onFinished(index, nullptr, outcome);
            return true;
        }
        if (plan.writer == AttachPlan::Writer::Program) {
            // The program's writer never uses the folder, so none is given. Ownership passes from
            // the unique pointer to this batch as its parent.
            AttachRun* job = MakeAttachRun(plan, QString(), nullptr).release();
            job->setParent(this);
            connect(job, &AttachRun::finished, this,
                    [this, index, job](const ArchiverOutcome& outcome) {
                        onFinished(index, job, outcome);
                    });
            job->Start();
        } else {
            // Every archiver run reads the one shared comment file.
            auto* run = new ArchiverRun(plan.archiverPath,
                                        ArchiverArguments(m_commentFile, plan.archive), this);
            connect(run, &ArchiverRun::finished, this,
                    [this, index, run](const ArchiverOutcome& outcome) {
                        onFinished(index, run, outcome);
                    });
            run->Start();
        }
        return true;
    }
    return false;
}

void BatchAttach::onFinished(int index, QObject* run, const ArchiverOutcome& outcome)
{
    Entry& entry = m_entries[std::size_t(index)];
    entry.state = State::Done;
    entry.outcome = outcome;
    --m_running;
    if (outcome.Succeeded())
        ++m_succeeded;
    else
        ++m_failed;
    if (run)
        run->deleteLater();
    emit archiveFinished(index);
    // A refused archive ends inside startNext(), which goes on by itself.
    if (!run)
        return;
    // Fills the freed slot, and any more that are free.
    while (m_running < m_jobs && startNext()) {
    }
    if (m_running == 0)
        finish();
}

void BatchAttach::finish()
{
    // Stop(), Abandon() and the last onFinished() may each get here; finished() is emitted only
    // once.
    if (m_finished)
        return;
    m_finished = true;
    for (Entry& entry : m_entries)
        if (entry.state == State::Waiting)
            entry.state = State::NotStarted;
    emit finished();
}

QString BatchSummary(const BatchAttach& batch)
{
    const int count = batch.Count();
    // %n takes `count` and picks the plural form; the two arg() calls then fill %1 with the
    // successes and %3 with the failures.
    QString text = batch.Failed() == 0
                       ? Text::tr("Готово: комментарий добавлен ко всем архивам (%1).").arg(count)
                       : Text::tr("Готово с ошибками: комментарий добавлен к %1 из %n архива, "
                                  "ошибок: %3.",
                                  nullptr, count)
                             .arg(batch.Succeeded())
                             .arg(batch.Failed());
    QStringList lines;
    for (int index = 0; index < count; ++index) {
        const BatchAttach::Entry& entry = batch.At(index);
        // Any entry that is not Done (Waiting, Running or NotStarted) is listed as not started.
        if (entry.state != BatchAttach::State::Done)
            lines << Text::tr("\"%1\": не начато.").arg(platform::ShownName(entry.archive));
        else if (entry.outcome.Succeeded())
            lines << Text::tr("\"%1\": комментарий добавлен.")
                         .arg(platform::ShownName(entry.archive));
        else
            lines << AttachFailureText(entry.archive, entry.outcome);
    }
    return text + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
}

} // namespace archive
