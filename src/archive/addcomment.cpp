#include "archive/addcomment.h"

#include "archive/attachrun.h"
#include "archive/runfiles.h"
#include "editor/commentdocument.h"
#include "editor/controlchars.h"
#include "platform/mdldlgbox.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace archive
{

namespace
{

#ifdef Q_OS_WIN
using mdlFileSystemObjects::FsoError;

void failure(platform::Prompts& prompts, const QString& text, const FsoError& error)
{
    QString message = text;
    if (!error.description.isEmpty())
        message += QStringLiteral("\r\n") + error.description;
    prompts.AppMsgBox(message, platform::MsgError);
}
#endif

void refuseEmpty(platform::Prompts& prompts)
{
    prompts.AppMsgBox(QStringLiteral("Невозможно добавить пустой комментарий!"),
                      platform::MsgNotice);
}

} // namespace

QStringList ArchiverArguments(const QString& commentFile, const QString& archive)
{
    return {QStringLiteral("C"), QStringLiteral("-z") + QDir::toNativeSeparators(commentFile),
            QDir::toNativeSeparators(archive)};
}

void AddCommentsClick(AddCommentContext& context)
{
    if (context.document.TextLength() == 0) {
        refuseEmpty(context.prompts);
        return;
    }
    const PreparedComment prepared = context.prepare();
    // Spaces or line breaks alone are a comment too; a text of characters
    // that the comment leaves out is refused like no text at all.
    if (std::all_of(prepared.text.cbegin(), prepared.text.cend(),
                    [](QChar ch) { return editor::IsForbiddenControl(ch.unicode()); })) {
        refuseEmpty(context.prompts);
        return;
    }
    // Too large for the archive, or letters its code page lacks: the user decides.
    if (!ConfirmAttach(prepared.check, context.prompts))
        return;
    AddCommentToArchive(context, prepared.bytes);
}

void AddCommentToArchive(AddCommentContext& context, const QByteArray& bytes)
{
    mdlFileSystemObjects::FileSystemObjects& fso = context.fso;
    // The private temporary folder; when it cannot be had, its error box has
    // been shown and nothing is written anywhere else.
    const QString folder = fso.GetSpecialFolderPath(mdlFileSystemObjects::TemporaryFolder);
    if (folder.isEmpty() || !fso.Fso())
        return;

    // Each attach has a file of its own: one still being read by the
    // archiver is never rewritten by the next.
    // Where the reading of the comment once left the selection.
    context.document.SetSelStart(context.document.TextLength());
    QString error;
    const QString path = CreateRunFile(folder, AttachFileKind, bytes, &error);
    if (path.isEmpty()) {
        context.prompts.AppMsgBox(
            QStringLiteral("Не удалось записать файл комментария.\r\n%1").arg(error),
            platform::MsgError);
        return;
    }
    fso.Fso()->SetAttributes(path,
                             mdlFileSystemObjects::AttrHidden | mdlFileSystemObjects::AttrArchive);

    mdlDlgBox::DlgBox& dialogs = context.dialogs;
    dialogs.PrepareFileDialog(context.owner, QStringLiteral("Архивы RAR (*.rar)|*.rar"), QString(),
                              QString());
    dialogs.ShowOpenDialog();
    if (dialogs.DialogFile().isEmpty()) {
        QFile::remove(path);
        context.prompts.AppMsgBox(QStringLiteral("Операция отменена пользователем!"),
                                  platform::MsgNotice);
        return;
    }
    // An absolute path can never be taken for one of the archiver's switches.
    const QString archivePath = QFileInfo(dialogs.DialogFile()).absoluteFilePath();
    dialogs.ClearDialogFile();
#ifdef Q_OS_WIN
    // The GUI archiver shows its own result.
    if (!context.shell.StartDetached(context.winRarExe, ArchiverArguments(path, archivePath))) {
        QFile::remove(path);
        failure(context.prompts,
                QStringLiteral("Не удалось запустить архиватор \"%1\".")
                    .arg(QDir::toNativeSeparators(context.winRarExe)),
                {});
    }
#else
    if (context.attach)
        context.attach(std::make_unique<AttachRun>(context.winRarExe, path, archivePath));
    else
        QFile::remove(path);
#endif
}

} // namespace archive
