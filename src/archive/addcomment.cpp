#include "archive/addcomment.h"

#include "archive/commentchecks.h"
#include "editor/commentdocument.h"
#include "editor/controlchars.h"
#include "platform/mdldlgbox.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace archive
{

namespace
{

using mdlFileSystemObjects::FsoError;

void failure(platform::Prompts& prompts, const QString& text, const FsoError& error)
{
    QString message = text;
    if (!error.description.isEmpty())
        message += QStringLiteral("\r\n") + error.description;
    prompts.AppMsgBox(message, platform::MsgError);
}

} // namespace

QStringList ArchiverArguments(const QString& commentFile, const QString& archive)
{
    return {QStringLiteral("C"), QStringLiteral("-z") + QDir::toNativeSeparators(commentFile),
            QDir::toNativeSeparators(archive)};
}

void AddCommentsClick(AddCommentContext& context)
{
    // Spaces or line breaks alone are a comment too; no text at all is refused,
    // and so is a text of characters that the comment leaves out.
    const QString text = context.document.Text();
    if (std::all_of(text.cbegin(), text.cend(),
                    [](QChar ch) { return editor::IsForbiddenControl(ch.unicode()); })) {
        context.prompts.AppMsgBox(QStringLiteral("Невозможно добавить пустой комментарий!"),
                                  platform::MsgNotice);
        return;
    }
    // Too large for the archive, or letters its code page lacks: the user decides.
    if (!ConfirmAttach(CheckComment(context.document), context.prompts))
        return;
    AddCommentToArchive(context);
}

void AddCommentToArchive(AddCommentContext& context)
{
    mdlFileSystemObjects::FileSystemObjects& fso = context.fso;
    // The private temporary folder; when it cannot be had, its error box has
    // been shown and nothing is written anywhere else.
    const QString folder = fso.GetSpecialFolderPath(mdlFileSystemObjects::TemporaryFolder);
    if (folder.isEmpty() || !fso.Fso())
        return;
    const QString path = folder + u'/' + CommentFileName();
    const QString shownPath = QDir::toNativeSeparators(path);

    // A file left hidden by the last run is made deletable, then deleted.
    if (fso.Fso()->FileExists(path)) {
        fso.Fso()->SetAttributes(path, mdlFileSystemObjects::AttrArchive);
        fso.Fso()->DeleteFile(path);
    }
    fso.CreateEmptyTextFile(path, true, true);

    FsoError error;
    std::unique_ptr<mdlFileSystemObjects::TextStream> stream =
        fso.Fso()->OpenTextFile(path, mdlFileSystemObjects::ForWriting, true, &error);
    const QString writeFailed =
        QStringLiteral("Не удалось записать файл комментария \"%1\".").arg(shownPath);
    if (!stream) {
        failure(context.prompts, writeFailed, error);
        return;
    }
    const QByteArray bytes = context.encode();
    if (!stream->Write(bytes, &error) || !stream->Close(&error)) {
        failure(context.prompts, writeFailed, error);
        return;
    }
    fso.Fso()->SetAttributes(path,
                             mdlFileSystemObjects::AttrHidden | mdlFileSystemObjects::AttrArchive);

    mdlDlgBox::DlgBox& dialogs = context.dialogs;
    dialogs.PrepareFileDialog(context.owner, QStringLiteral("Архивы RAR (*.rar)|*.rar"), QString(),
                              QString());
    dialogs.ShowOpenDialog();
    if (dialogs.DialogFile().isEmpty()) {
        context.prompts.AppMsgBox(QStringLiteral("Операция отменена пользователем!"),
                                  platform::MsgNotice);
        return;
    }
    // An absolute path can never be taken for one of the archiver's switches.
    const QString archivePath = QFileInfo(dialogs.DialogFile()).absoluteFilePath();
    if (!context.shell.StartDetached(context.winRarExe, ArchiverArguments(path, archivePath)))
        failure(context.prompts,
                QStringLiteral("Не удалось запустить архиватор \"%1\".")
                    .arg(QDir::toNativeSeparators(context.winRarExe)),
                {});
    dialogs.ClearDialogFile();
}

} // namespace archive
