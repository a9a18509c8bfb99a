#include "archive/batchattach.h"

#include "archive/addcomment.h"

#include <QFileInfo>

#include <algorithm>

namespace archive
{

BatchAttach::BatchAttach(const QString& archiver, const QString& commentFile,
                         const QStringList& archives, int jobs, QObject* parent)
    : QObject(parent), m_archiver(archiver), m_commentFile(commentFile), m_jobs(std::max(jobs, 1))
{
    m_entries.reserve(std::size_t(archives.size()));
    for (const QString& archive : archives)
        m_entries.push_back({archive, State::Waiting, {}});
}

BatchAttach::~BatchAttach()
{
    // The runs are children: each waits for its archiver as it is destroyed.
    m_stopped = true;
}

void BatchAttach::Start()
{
    Q_ASSERT(!m_started);
    if (m_started)
        return;
    m_started = true;
    while (m_running < m_jobs && startNext()) {
    }
    if (m_running == 0)
        finish();
}

void BatchAttach::Stop()
{
    m_stopped = true;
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
    if (m_stopped || m_next >= Count())
        return false;
    const int index = m_next++;
    Entry& entry = m_entries[std::size_t(index)];
    // An absolute path can never be taken for one of the archiver's switches.
    const QString archive = QFileInfo(entry.archive).absoluteFilePath();
    auto* run = new ArchiverRun(m_archiver, ArchiverArguments(m_commentFile, archive), this);
    connect(run, &ArchiverRun::finished, this, [this, index, run](const ArchiverOutcome& outcome) {
        onFinished(index, run, outcome);
    });
    entry.state = State::Running;
    ++m_running;
    run->Start();
    emit archiveStarted(index);
    return true;
}

void BatchAttach::onFinished(int index, ArchiverRun* run, const ArchiverOutcome& outcome)
{
    Entry& entry = m_entries[std::size_t(index)];
    entry.state = State::Done;
    entry.outcome = outcome;
    --m_running;
    if (outcome.Succeeded())
        ++m_succeeded;
    else
        ++m_failed;
    run->deleteLater();
    emit archiveFinished(index);
    while (m_running < m_jobs && startNext()) {
    }
    if (m_running == 0)
        finish();
}

void BatchAttach::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    for (Entry& entry : m_entries)
        if (entry.state == State::Waiting)
            entry.state = State::NotStarted;
    emit finished();
}

} // namespace archive
