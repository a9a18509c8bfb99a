/*
 * Holds one editing run's start and end around a comment document: it owns the ArchiverTasks and a
 * CommandContext that bundles the document, services, the session itself, the tasks and the hosts
 * for the start-up commands. Start must come first, since it creates the file-system service the
 * other steps use; then it clears old run files, finds the archiver, loads the start comment and
 * marks it unchanged. Close asks before discarding edits and only then releases the file-system
 * service.
 */
#include "app/session.h"

#include "app/archivertasks.h"
#include "app/commandcontext.h"
#include "archive/archiverlocator.h"
#include "archive/detection.h"
#include "archive/runfiles.h"
#include "editor/formatting.h"
#include "files/recentfiles.h"
#include "platform/filesystemservice.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <QPointer>

namespace app
{

Session::Session(const Services& services, editor::CommentDocument& document, EditorHost& editor,
                 WindowHost& window, QObject* owner)
    : m_services(services), m_document(document),
      m_tasks(std::make_unique<ArchiverTasks>(services.prompts, window))
{
    m_context.reset(
        new CommandContext{document, m_services, *this, *m_tasks, editor, window, owner, {}});
}

// The tasks go here, in the destructor's body, before any member is destroyed; a pending version
// answer then finds its QPointer null.
Session::~Session()
{
    m_tasks.reset();
}

QString Session::LastCommentFile() const
{
    // The value's stand-in when there is none names no file.
    QString commentFile = settings::LastComment(m_services.settings);
    // The settings' failure value comes back as an empty string, so callers need only test for
    // empty.
    if (commentFile == settings::StringFailure())
        commentFile.clear();
    return commentFile;
}

QStringList Session::RecentFiles() const
{
    return files::RecentFiles(m_services.settings, [this](const QString& path) {
        // Before Start or after Close there may be no file system, and each path then counts as
        // missing.
        platform::FileSystem* fso = m_services.fso.Fso();
        return fso && fso->FileExists(path);
    });
}

bool Session::Start(const QString& commentFile)
{
    // Without its file-system service the program ends before its window shows.
    if (!m_services.fso.CreateFileSystem())
        return false;
    // The colour cycle restarts at 1.
    colorStep = 1;
    // What earlier runs left in the private folder: comment files of
    // attaches whose program has ended.
    if (const auto folder =
            m_services.fso.Fso()->GetSpecialFolder(platform::TemporaryFolder, nullptr))
        archive::RemoveLeftoverRunFiles(*folder);
    // The archiver is found before the start comment loads.
    DetectArchiver();
    // Kept until TakeStartNote hands it over.
    m_startNote = LoadStartComment(*m_context, commentFile);
    editor::NormalizeFont(m_document);
    files::MarkCommentUnchanged(m_document);
    return true;
}

void Session::DetectArchiver()
{
    const archive::Detection detection = archive::DetectArchiver(m_services.archiverLocator);
    m_tasks->SetArchiverText(detection.panelText);
    archiverPath = detection.archiverPath;
    // The version is read later and shown when it arrives.
    if (detection.versionPending)
        m_services.archiverLocator.ReadVersion(
            archiverPath, m_tasks->context(),
            [tasks = QPointer<ArchiverTasks>(m_tasks.get())](const QString& version) {
                // The session may be ending while the archiver answers.
                if (tasks)
                    tasks->SetArchiverText(archive::FoundArchiverText(version));
            });
    // The download page opens only when detection offers it and the answer is yes.
    if (detection.offerDownload &&
        m_services.prompts.AppMsgBox(archive::MissingArchiverQuestion(), platform::MsgQuestion) ==
            platform::AnswerYes)
        m_services.shell.OpenUrl(archive::ArchiverDownloadPage());
}

files::Note Session::TakeStartNote()
{
    // A second call gets an empty note.
    return std::exchange(m_startNote, files::Note{});
}

bool Session::Close()
{
    files::CommentFilesContext comments = m_context->commentFiles();
    // When the user keeps the edits, the file system stays and false tells the caller not to
    // close.
    if (!files::ConfirmDiscard(comments))
        return false;
    m_services.fso.ReleaseFileSystem();
    return true;
}

editor::StatusBarView Session::StatusBar()
{
    return editor::RefreshStatusBar(m_document, colorName);
}

} // namespace app
