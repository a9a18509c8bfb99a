/*
 * Turns the window's command context into the smaller contexts the files and archive modules take.
 * Each is built from the same document, session, services and owner. The callbacks in addComment()
 * capture `this`, so the CommandContext must outlive any attach those callbacks start.
 */
#include "app/commandcontext.h"

#include "app/archivertasks.h"
#include "app/commandhost.h"
#include "app/session.h"
#include "archive/addcomment.h"
#include "archive/attachrun.h"
#include "archive/batchattach.h"
#include "archive/codec/commentchecks.h"
#include "editor/commentdocument.h"
#include "files/ansiimport.h"
#include "files/commentfiles.h"

namespace app
{

files::CommentFilesContext CommandContext::commentFiles() const
{
    return {document, session.saveCounter, services, owner};
}

files::CommentIoContext CommandContext::commentIo() const
{
    return {document, services, owner, session.LastCommentFile()};
}

archive::AddCommentContext CommandContext::addComment() const
{
    return {document,
            [this] {
                archive::PreparedComment prepared;
                editor.WhileEditorHidden([&] { prepared = archive::PrepareComment(document); });
                return prepared;
            },
            services,
            owner,
            session.archiverPath,
            [this](std::unique_ptr<archive::AttachRun> attach) {
                tasks.TrackAttach(std::move(attach));
            },
            [this](std::unique_ptr<archive::BatchAttach> batch) {
                tasks.TrackBatch(std::move(batch));
            }};
}

files::Note LoadStartComment(CommandContext& context, const QString& commentFile)
{
    files::CommentFilesContext comments = context.commentFiles();
    // With no file given at start, the last comment is restored and the returned Note is empty.
    if (commentFile.isEmpty()) {
        files::RestoreLastComment(comments);
        return {};
    }
    return files::OpenCommentAtStart(comments, commentFile);
}

} // namespace app
