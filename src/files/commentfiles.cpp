#include "files/commentfiles.h"

#include "editor/commentdocument.h"
#include "editor/formatting.h"
#include "files/ansiimport.h"
#include "files/recentfiles.h"
#include "files/rtfreader.h"
#include "files/rtfwriter.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/filesystemservice.h"
#include "platform/openfile.h"
#include "platform/prompts.h"
#include "platform/safewrite.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace files
{

namespace
{

// The texts of this file, in the translation context "files::CommentFiles".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(files::CommentFiles)
};

QString shown(const QString& path)
{
    return platform::ShownName(path);
}

QString SaveCancelled()
{
    return Text::tr("Сохранение данных отменено пользователем!");
}

// Comment files are small; anything bigger than this is not one of ours and
// is refused rather than read into memory. The text itself is bounded by the
// reader (editor::MaxCommentTextLength).
constexpr qint64 MaxCommentFileSize = 64LL * 1024 * 1024;

} // namespace

QString DefaultCommentFileName(qint32 saveCount)
{
    return Text::tr("Новый") + QString::number(saveCount) + QStringLiteral(".mcw");
}

namespace
{

// The whole file, after the checks that keep a wrong file out of memory.
bool readCommentBytes(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = Text::tr("Файл не найден.");
        return false;
    }
    if (!info.isFile()) {
        *error = Text::tr("Это не файл.");
        return false;
    }
    if (info.size() > MaxCommentFileSize) {
        *error = Text::tr("Файл слишком велик для комментария.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The size is known: one buffer of that size, not one grown while reading
    // (files that tell no size, as some system files, are read to their end).
    bytes = info.size() > 0 ? file.read(info.size()) : file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Parses `bytes` and lets them go before the document is filled.
bool fillFromRtf(QTextDocument& document, QByteArray& bytes, QString* error)
{
    files::RtfContent content;
    const bool parsed = files::ParseRtf(bytes, content, error);
    bytes = QByteArray();
    if (!parsed)
        return false;
    if (content.truncated) {
        *error = Text::tr("Файл поврежден: документ RTF обрывается.");
        return false;
    }
    // Every comment is shown in the comment font (NormalizeFont follows each
    // load); taking it here already spares the editor from looking up each
    // font the file names, which for thousands of fonts took minutes.
    files::UseCommentFont(content);
    files::FillDocument(content, document);
    return true;
}

} // namespace

bool LoadFile(QTextDocument& document, const QString& path, QString* error)
{
    QByteArray bytes;
    return readCommentBytes(path, bytes, error) && fillFromRtf(document, bytes, error);
}

bool LoadCommentFile(QTextDocument& document, const QString& path, QString* error, QString* notice)
{
    if (notice)
        notice->clear();
    QByteArray bytes;
    if (!readCommentBytes(path, bytes, error))
        return false;
    // Comment files are RTF; anything else is taken for ANSI text.
    if (files::LooksLikeRtf(bytes))
        return fillFromRtf(document, bytes, error);
    const std::optional<archive::DecodedComment> decoded =
        files::DecodeAnsiFile(bytes, path, error);
    if (!decoded)
        return false;
    files::FillDocument(*decoded, document);
    // A comment read from a file starts a new history.
    document.clearUndoRedoStacks();
    if (notice)
        *notice = decoded->Notice();
    return true;
}

bool SaveFile(const QTextDocument& document, const QString& path, QString* error)
{
    platform::WriteError failure;
    if (!platform::WriteFileAtomically(path, files::WriteRtf(document), &failure)) {
        *error = failure.reason;
        return false;
    }
    return true;
}

QString SaveChangesQuestion()
{
    return Text::tr("Сохранить изменения в комментарии?");
}

bool CommentChanged(const editor::CommentDocument& document)
{
    return document.document()->isModified();
}

void MarkCommentUnchanged(editor::CommentDocument& document)
{
    document.document()->setModified(false);
}

bool ConfirmDiscard(CommentFilesContext& context)
{
    if (!CommentChanged(context.document))
        return true;
    switch (context.services.prompts.AppMsgBox(SaveChangesQuestion(), platform::MsgSaveChanges)) {
    case platform::AnswerYes:
        return SaveComment(context);
    case platform::AnswerNo:
        return true;
    default:
        return false;
    }
}

void OpenComment(CommentFilesContext& context)
{
    if (!ConfirmDiscard(context))
        return;
    const std::optional<QString> path = platform::ChooseFileToOpen(
        context.services.dialogs, context.services.prompts, context.owner, CommentFileFilter(),
        Text::tr("Загрузка отменена пользователем!"));
    if (!path)
        return;
    QString error;
    if (!LoadFile(*context.document.document(), *path, &error)) {
        context.services.prompts.AppMsgBox(
            Text::tr("Не удалось открыть файл комментария \"%1\".\r\n%2").arg(shown(*path), error),
            platform::MsgNotice);
        return;
    }
    editor::NormalizeFont(context.document);
    MarkCommentUnchanged(context.document);
    AddRecentFile(context.services.settings, *path);
}

bool OpenCommentFile(CommentFilesContext& context, const QString& path)
{
    if (!ConfirmDiscard(context))
        return false;
    QString error;
    QString notice;
    if (!LoadCommentFile(*context.document.document(), path, &error, &notice)) {
        context.services.prompts.AppMsgBox(
            Text::tr("Не удалось открыть файл комментария \"%1\".\r\n%2").arg(shown(path), error),
            platform::MsgNotice);
        return false;
    }
    editor::NormalizeFont(context.document);
    MarkCommentUnchanged(context.document);
    AddRecentFile(context.services.settings, path);
    if (!notice.isEmpty())
        context.services.prompts.AppMsgBox(notice, platform::MsgNotice);
    return true;
}

bool SaveComment(CommentFilesContext& context)
{
    // A single space or line break is a comment; only no text is refused.
    if (context.document.TextLength() == 0) {
        context.services.prompts.AppMsgBox(Text::tr("Невозможно сохранить пустой комментарий!"),
                                           platform::MsgNotice);
        return false;
    }
    editor::NormalizeFont(context.document);
    // The running number stops at its largest value rather than turning
    // into a negative one.
    if (context.saveCount < std::numeric_limits<qint32>::max())
        ++context.saveCount;
    platform::Dialogs& dialogs = context.services.dialogs;
    dialogs.PrepareFileDialog(context.owner, CommentFileFilter(),
                              DefaultCommentFileName(context.saveCount), QString());
    dialogs.ShowSaveDialog();
    if (dialogs.DialogFile().isEmpty()) {
        context.services.prompts.AppMsgBox(dialogs.NoFileText(SaveCancelled()),
                                           platform::MsgNotice);
        return false;
    }
    const QString path = dialogs.DialogFile();
    settings::SetSaveCounter(context.services.settings, context.saveCount);
    // The comment saved last is remembered only once it is safely on the
    // disk: a refused overwrite or a failed write leaves the one before.
    if (!SaveCommentFile(context))
        return false;
    settings::SetLastComment(context.services.settings, path);
    AddRecentFile(context.services.settings, path);
    return true;
}

bool SaveCommentFile(CommentFilesContext& context)
{
    platform::Dialogs& dialogs = context.services.dialogs;
    const QString path = dialogs.DialogFile();
    // A FIFO, a device or a folder (also behind a link) is never replaced
    // by a regular file, and nothing is asked about it.
    platform::WriteError refused;
    if (!platform::CheckWriteTarget(path, &refused)) {
        context.services.prompts.AppMsgBox(
            Text::tr("Не удалось сохранить файл комментария \"%1\".\r\n%2")
                .arg(shown(path), refused.reason),
            platform::MsgError);
        dialogs.ClearDialogFile();
        return false;
    }
    platform::FileSystem* fso = context.services.fso.Fso();
    if (fso && fso->FileExists(path)) {
        const QString question =
            Text::tr("В текущей директории имеется файл с таким именем. \r\n"
                     "- Если Вы хотите перезаписать существующий файл, нажмите [Да]\r\n"
                     "- Для отмены сохранения, нажмите [Нет]");
        if (context.services.prompts.AppMsgBox(question, platform::MsgQuestion) !=
            platform::AnswerYes) {
            context.services.prompts.AppMsgBox(SaveCancelled(), platform::MsgNotice);
            dialogs.ClearDialogFile();
            return false;
        }
        // The old file is replaced only once the new content is written in
        // full, so a failed save cannot lose it.
    }
    QString error;
    const bool saved = SaveFile(*context.document.document(), path, &error);
    if (saved)
        MarkCommentUnchanged(context.document);
    else
        context.services.prompts.AppMsgBox(
            Text::tr("Не удалось сохранить файл комментария \"%1\".\r\n%2").arg(shown(path), error),
            platform::MsgError);
    dialogs.ClearDialogFile();
    return saved;
}

Note OpenCommentAtStart(CommentFilesContext& context, const QString& path)
{
    context.saveCount = settings::SaveCounter(context.services.settings);
    QString error;
    QString notice;
    if (!LoadCommentFile(*context.document.document(), path, &error, &notice))
        return {
            Text::tr("Не удалось открыть файл комментария \"%1\".\r\n%2").arg(shown(path), error),
            platform::MsgNotice};
    AddRecentFile(context.services.settings, path);
    return {notice, platform::MsgNotice};
}

void RestoreLastComment(CommentFilesContext& context)
{
    context.saveCount = settings::SaveCounter(context.services.settings);
    const QString path = settings::LastComment(context.services.settings);
    platform::FileSystem* fso = context.services.fso.Fso();
    // "fix_err" means the value is missing, and a name without a folder
    // would be looked up in whatever folder the program was started from:
    // only a full path is the comment saved last.
    if (!fso || path.isEmpty() || path == settings::StringFailure() ||
        !QDir::isAbsolutePath(path) || !fso->FileExists(path))
        return;
    // A file too big or too long is refused while it is read, before any
    // document is built, and start-up goes on with an empty editor.
    QString ignored;
    LoadFile(*context.document.document(), path, &ignored);
}

} // namespace files
