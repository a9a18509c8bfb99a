/*
 * Keeps a list of the archiver tasks still running and decides the text of status panel 1 from it.
 * Each task is added by begin() when it starts and removed by end() when its finished signal
 * arrives. Every change calls showPanel(), which emits the text PanelText() picks. Tasks are
 * parented to the lazily made context() object, so deleting that object ends them all together.
 */
#include "app/archivertasks.h"

#include "app/commandhost.h"
#include "archive/attachrun.h"
#include "archive/batchattach.h"
#include "archive/commentreadback.h"
#include "platform/filenames.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace app
{

ArchiverTasks::ArchiverTasks(platform::Prompts& prompts, const WindowHost& window, QObject* parent)
    : QObject(parent), m_prompts(prompts), m_window(window)
{
}

ArchiverTasks::~ArchiverTasks()
{
    // The archiver's runs end while the rest is whole: a busy attach is left
    // to finish, and a late answer still finds its panel.
    delete m_context;
    // Nulled so that any later call to context() makes a new parent instead of handing out the
    // deleted one.
    m_context = nullptr;
}

QObject* ArchiverTasks::context()
{
    if (!m_context)
        m_context = new QObject(this);
    return m_context;
}

void ArchiverTasks::SetArchiverText(const QString& text)
{
    m_archiverText = text;
    showPanel();
}

QString ArchiverTasks::PanelText() const
{
    // The order of precedence is the newest running task, then a note, then the archiver's
    // version. With two reads running, the panel shows the one begun last until it ends.
    return !m_tasks.empty() ? m_tasks.back().text : !m_note.isEmpty() ? m_note : m_archiverText;
}

void ArchiverTasks::begin(QObject* task, const QString& text)
{
    m_tasks.push_back({task, text});
    showPanel();
}

void ArchiverTasks::end(QObject* task)
{
    // Tasks are matched by pointer, so an unknown pointer removes nothing. The panel is still
    // refreshed.
    std::erase_if(m_tasks, [task](const Task& entry) { return entry.task == task; });
    showPanel();
}

void ArchiverTasks::showNote(const QString& text)
{
    m_note = text;
    // Each note gets a new serial, so an older note's timer cannot clear a newer note. Example:
    // note A at 0 s gets serial 1 and note B at 3 s gets serial 2. A's timer fires at 5 s, sees 1
    // ≠ 2 and does nothing, and B is cleared at 8 s.
    const int serial = ++m_noteSerial;
    QTimer::singleShot(NoteTime, this, [this, serial] {
        if (serial != m_noteSerial)
            return;
        m_note.clear();
        showPanel();
    });
    showPanel();
}

void ArchiverTasks::showPanel()
{
    emit panelTextChanged(PanelText());
}

void ArchiverTasks::TrackAttach(std::unique_ptr<archive::AttachRun> attach)
{
    // Ownership moves from the unique_ptr to the Qt parent, so the destructor can end the run.
    archive::AttachRun* run = attach.release();
    run->setParent(context());
    const QString name = platform::ShownName(QFileInfo(run->Archive()).fileName());
    begin(run, tr("Добавляется комментарий в архив %1...").arg(name));
    connect(run, &archive::AttachRun::finished, this,
            [this, run, name](const archive::ArchiverOutcome& outcome) {
                // The task leaves the list before the note or message box, so the panel has
                // already moved on when the user sees the outcome.
                end(run);
                if (outcome.Succeeded())
                    showNote(tr("Комментарий добавлен в архив %1.").arg(name));
                else if (m_window.IsShown())
                    m_prompts.AppMsgBox(archive::AttachFailureText(run->Archive(), outcome),
                                        platform::MsgError);
                // The run is deleted later rather than at once because this slot runs inside its
                // own finished signal, and the failure text above still reads run->Archive().
                run->deleteLater();
                emit taskEnded();
            });
    run->Start();
}

void ArchiverTasks::TrackBatch(std::unique_ptr<archive::BatchAttach> attach)
{
    archive::BatchAttach* batch = attach.release();
    batch->setParent(context());
    begin(batch, tr("Добавляется комментарий в архивы (%1)...").arg(batch->Count()));
    connect(batch, &archive::BatchAttach::finished, this, [this, batch] {
        end(batch);
        showNote(tr("Комментарий добавлен в архивы: %1 из %2.")
                     .arg(batch->Succeeded())
                     .arg(batch->Count()));
        if (m_window.IsShown())
            m_prompts.AppMsgBox(archive::BatchSummary(*batch), batch->Failed() == 0
                                                                   ? platform::MsgInformation
                                                                   : platform::MsgError);
        batch->deleteLater();
        emit taskEnded();
    });
    batch->Start();
}

void ArchiverTasks::ReadBack(const QString& archiver, const QString& archive, const QString& folder,
                             std::function<void(const archive::ReadBack&)> done)
{
    auto* readBack = new archive::CommentReadBack(archiver, archive, folder, context());
    begin(readBack, tr("Читается комментарий архива %1...")
                        .arg(platform::ShownName(QFileInfo(archive).fileName())));
    connect(readBack, &archive::CommentReadBack::finished, this,
            [this, readBack, done = std::move(done)](const archive::ReadBack& result) {
                end(readBack);
                readBack->deleteLater();
                // The run is only marked for deletion, so `result` stays valid while `done` runs.
                // taskEnded follows only after the caller has handled the result.
                done(result);
                emit taskEnded();
            });
    readBack->Start();
}

} // namespace app
