#include "app/commandcontext.h"

#include "app/archivertasks.h"
#include "app/commandhost.h"
#include "archive/addcomment.h"
#include "archive/ansiimport.h"
#include "archive/attachrun.h"
#include "archive/codec/commentchecks.h"
#include "editor/commentdocument.h"
#include "files/commentfiles.h"
#include "platform/mdlregbas.h"

namespace app
{

files::CommentFilesContext CommandContext::commentFiles() const
{
    return {document,         saveCount, services.settings, services.fso, services.dialogs,
            services.prompts, owner};
}

archive::CommentIoContext CommandContext::commentIo() const
{
    // The value's stand-in when there is none names no file.
    QString commentFile = mdlRegBas::LastProj(services.settings);
    if (commentFile == mdlRegBas::FixErr())
        commentFile.clear();
    return {document, services.dialogs, services.prompts, owner, commentFile};
}

archive::AddCommentContext CommandContext::addComment() const
{
    return {document,
            [this] {
                archive::PreparedComment prepared;
                editor.WhileEditorHidden([&] { prepared = archive::PrepareComment(document); });
                return prepared;
            },
            services.fso,
            services.dialogs,
            services.prompts,
            services.shell,
            services.settings,
            owner,
            winRarExe,
            [this](std::unique_ptr<archive::AttachRun> attach) {
                tasks.TrackAttach(std::move(attach));
            }};
}

files::Note LoadStartComment(CommandContext& context, const QString& commentFile)
{
    files::CommentFilesContext comments = context.commentFiles();
    if (commentFile.isEmpty()) {
        files::RestoreLastComment(comments);
        return {};
    }
    return files::OpenCommentAtStart(comments, commentFile);
}

} // namespace app
