#include "archive/batchattach.h"

#include "archive/addcomment.h"
#include "archive/archiveformat.h"
#include "archive/archiverlocator.h"

#include "platform/filenames.h"

#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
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

BatchAttach::BatchAttach(const QString& archiver, const QString& commentFile,
                         const QByteArray& zipComment, const QStringList& archives, int jobs,
                         QObject* parent)
    : QObject(parent), m_archiver(archiver), m_commentFile(commentFile), m_zipComment(zipComment),
      m_jobs(std::max(jobs, 1))
{
    QFile file(commentFile);
    if (file.open(QIODevice::ReadOnly))
        m_rarComment = file.readAll();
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
        const int index = m_next++;
        Entry& entry = m_entries[std::size_t(index)];
        // An absolute path can never be taken for one of the archiver's switches;
        // it names the file the user named.
        const QString archive = platform::PathAsGiven(entry.archive);
        const Recognition recognition = RecogniseArchive(archive);
        QString refusal;
        WriterDecision writer;
        if (!recognition.IsArchive()) {
            refusal = recognition.Message(entry.archive);
        } else {
            writer = ChooseWriter(archive, recognition.format, m_rarComment, !m_archiver.isEmpty(),
                                  m_choice);
            if (writer.who == WriterDecision::Who::Refused && writer.reason.isEmpty())
                refusal = Text::tr("Комментарий в архив %1 \"%2\" добавляет только архиватор "
                                   "RAR, а он не найден. Загрузить его можно со страницы %3")
                              .arg(Traits(recognition.format).name,
                                   platform::ShownName(entry.archive), ArchiverDownloadPage());
            else if (writer.who == WriterDecision::Who::Refused)
                refusal = Text::tr("Программа сама не добавит комментарий в архив \"%1\": %2. "
                                   "Это сделает архиватор RAR, а он не найден. Загрузить его "
                                   "можно со страницы %3")
                              .arg(platform::ShownName(entry.archive), writer.reason,
                                   ArchiverDownloadPage());
        }
        entry.state = State::Running;
        ++m_running;
        emit archiveStarted(index);
        if (!refusal.isEmpty()) {
            ArchiverOutcome outcome;
            outcome.kind = ArchiverOutcome::Kind::Refused;
            outcome.error = refusal;
            onFinished(index, nullptr, outcome);
            return true;
        }
        if (writer.who == WriterDecision::Who::Program) {
            const bool zip = recognition.format == ArchiveFormat::Zip;
            std::unique_ptr<AttachRun> attach = zip ? AttachRun::ForZip(archive, m_zipComment)
                                                    : AttachRun::ForRar5(archive, m_rarComment);
            AttachRun* job = attach.release();
            job->setParent(this);
            connect(job, &AttachRun::finished, this,
                    [this, index, job](const ArchiverOutcome& outcome) {
                        onFinished(index, job, outcome);
                    });
            job->Start();
        } else {
            auto* run =
                new ArchiverRun(m_archiver, ArchiverArguments(m_commentFile, archive), this);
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
