#include "files/commentfiles.h"

#include "editor/commentdocument.h"
#include "editor/rtfreader.h"
#include "editor/rtfwriter.h"
#include "platform/appinfo.h"
#include "platform/mdldlgbox.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/mdlregbas.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

#include <limits>

namespace files {

namespace {

void notice(platform::Prompts& prompts, const QString& text)
{
    prompts.MsgBox(text, platform::MsgNotice, platform::AppTitle());
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Comment files are small; anything bigger than this is not one of ours and
// is refused rather than read into memory.
constexpr qint64 MaxCommentFileSize = 256LL * 1024 * 1024;

} // namespace

QString DefaultCommentFileName(qint32 saveCount)
{
    return QStringLiteral("Новый") + QString::number(saveCount) + QStringLiteral(".mcw");
}

bool LoadFile(QTextDocument& document, const QString& path, QString* error)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("Файл не найден.");
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("Это не файл.");
        return false;
    }
    if (info.size() > MaxCommentFileSize) {
        *error = QStringLiteral("Файл слишком велик для комментария.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    editor::RtfContent content;
    if (!editor::ParseRtf(bytes, content, error))
        return false;
    if (content.truncated) {
        *error = QStringLiteral("Файл поврежден: документ RTF обрывается.");
        return false;
    }
    editor::FillDocument(content, document);
    return true;
}

bool SaveFile(const QTextDocument& document, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.write(editor::WriteRtf(document));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void OpenComment(CommentFilesContext& context)
{
    mdlDlgBox::DlgBox& dialogs = context.dialogs;
    dialogs.PrepareFileDialog(context.owner, CommentFileFilter(), QString(), QString());
    dialogs.ShowOpenDialog();
    if (dialogs.DialogFile().isEmpty()) {
        notice(context.prompts, QStringLiteral("Загрузка отменена пользователем!"));
        return;
    }
    QString error;
    if (!LoadFile(*context.document.document(), dialogs.DialogFile(), &error)) {
        context.prompts.MsgBox(QStringLiteral("Не удалось открыть файл комментария \"%1\".\r\n%2")
                                   .arg(shown(dialogs.DialogFile()), error),
                               platform::MsgNotice, platform::AppTitle());
        return;
    }
    context.normalizeFont();
}

void SaveComment(CommentFilesContext& context)
{
    // A single space or line break is a comment; only no text is refused.
    if (context.document.TextLength() == 0) {
        notice(context.prompts, QStringLiteral("Невозможно сохранить пустой комментарий!"));
        return;
    }
    context.normalizeFont();
    // The running number stops at its largest value rather than turning
    // into a negative one.
    if (context.saveCount < std::numeric_limits<qint32>::max())
        ++context.saveCount;
    mdlDlgBox::DlgBox& dialogs = context.dialogs;
    dialogs.PrepareFileDialog(context.owner, CommentFileFilter(),
                              DefaultCommentFileName(context.saveCount), QString());
    dialogs.ShowSaveDialog();
    if (dialogs.DialogFile().isEmpty()) {
        notice(context.prompts, QStringLiteral("Сохранение данных отменено пользователем!"));
        return;
    }
    context.settings.RegWriteString(mdlRegBas::RootCurrentUser, mdlRegBas::SettingsKey(),
                                    mdlRegBas::LastProjValue(), dialogs.DialogFile());
    context.settings.RegWriteDword(mdlRegBas::RootCurrentUser, mdlRegBas::SettingsKey(),
                                   mdlRegBas::SaveCounterValue(), context.saveCount);
    SaveCommentFile(context);
}

void SaveCommentFile(CommentFilesContext& context)
{
    mdlDlgBox::DlgBox& dialogs = context.dialogs;
    const QString path = dialogs.DialogFile();
    mdlFileSystemObjects::FileSystem* fso = context.fso.Fso();
    if (fso && fso->FileExists(path)) {
        const QString question =
            QStringLiteral("В текущей директории имеется файл с таким именем. \r\n"
                           "- Если Вы хотите перезаписать существующий файл, нажмите [Да]\r\n"
                           "- Для отмены сохранения, нажмите [Нет]");
        if (context.prompts.MsgBox(question, platform::MsgQuestion, platform::AppTitle()) !=
            platform::AnswerYes) {
            notice(context.prompts, QStringLiteral("Сохранение данных отменено пользователем!"));
            dialogs.ClearDialogFile();
            return;
        }
        // The old file is replaced only once the new content is written in
        // full, so a failed save cannot lose it.
    }
    QString error;
    if (!SaveFile(*context.document.document(), path, &error))
        context.prompts.MsgBox(QStringLiteral("Не удалось сохранить файл комментария \"%1\".\r\n%2")
                                   .arg(shown(path), error),
                               platform::MsgError, platform::AppTitle());
    dialogs.ClearDialogFile();
}

void RestoreLastComment(CommentFilesContext& context)
{
    context.saveCount = context.settings.RegReadDword(
        mdlRegBas::RootCurrentUser, mdlRegBas::SettingsKey(), mdlRegBas::SaveCounterValue());
    const QString path = context.settings.RegReadString(
        mdlRegBas::RootCurrentUser, mdlRegBas::SettingsKey(), mdlRegBas::LastProjValue());
    mdlFileSystemObjects::FileSystem* fso = context.fso.Fso();
    if (!fso || path.isEmpty() || !fso->FileExists(path))
        return;
    QString ignored;
    LoadFile(*context.document.document(), path, &ignored);
}

} // namespace files
