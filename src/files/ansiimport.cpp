/*
 * Moves comments between files, archives and the editor's document in ANSI form. On the way in,
 * file or archive bytes pass through AnsiDecoder to a DecodedComment (text plus coloured runs),
 * and FillDocument writes that into the document. takeDecoded shows errors or notices through the
 * context's prompts. ExportComment goes the other way: it checks the target, offers a choice of
 * code page where one applies, encodes the document and writes it. The reading functions return
 * errors through an out-string and leave showing them to their caller.
 */
#include "files/ansiimport.h"

#include "archive/archiveformat.h"

#include "archive/codec/commentencoder.h"
#include "archive/commentreadback.h"
#include "editor/colorvalue.h"
#include "editor/commentdocument.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/openfile.h"
#include "platform/prompts.h"
#include "platform/safewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace files
{

using archive::AnsiDecoder;
using archive::AnsiSource;
using archive::ConvertToOem;
using archive::DecodedComment;
using archive::EncodeComment;
using archive::MaxCommentFileSize;
using archive::ReadBack;
using archive::RecogniseArchive;
using archive::Recognition;
using archive::Traits;

namespace
{

// The texts of this file, in the translation context "archive::AnsiImport".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(files::AnsiImport)
};

} // namespace

// Replaces the whole document inside one edit block, so a single undo restores the old text. Each
// run's characters are inserted in the run's colour, and CR, LF and CR LF each end a paragraph.
// For example, "ab\r\ncd" in one run inserts "ab", one block at the CR, nothing at the LF, then
// "cd".
void FillDocument(const DecodedComment& decoded, QTextDocument& document)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Clears any character format left on the now-empty first block before the runs set their own.
    cursor.setBlockCharFormat(QTextCharFormat());
    const QString& text = decoded.text;
    bool first = true;
    for (const auto& run : decoded.runs) {
        QTextCharFormat format;
        format.setForeground(editor::ToQColor(run.color));
        if (first) {
            // A comment that starts with a line break keeps its colour there.
            cursor.setBlockCharFormat(format);
            first = false;
        }
        qsizetype from = run.start;
        const qsizetype end = qsizetype(run.start) + run.length;
        for (qsizetype i = run.start; i < end; ++i) {
            const QChar c = text.at(i);
            if (c != u'\r' && c != u'\n')
                continue;
            if (i > from)
                cursor.insertText(text.mid(from, i - from), format);
            // CR LF is one break; the LF of a pair has nothing left to do.
            if (c == u'\r' || i == 0 || text.at(i - 1) != u'\r')
                cursor.insertBlock(QTextBlockFormat(), format);
            from = i + 1;
        }
        if (end > from)
            cursor.insertText(text.mid(from, end - from), format);
    }
    cursor.endEditBlock();
}

namespace
{

QString shown(const QString& path)
{
    return platform::ShownName(path);
}

} // namespace

std::optional<DecodedComment> DecodeAnsiFile(QByteArrayView bytes, const QString& path,
                                             QString* error)
{
    // The size is checked before decoding, so an oversized file is refused whole rather than cut;
    // the message gives the limit in KB.
    if (bytes.size() > MaxCommentFileSize) {
        *error = Text::tr("Файл \"%1\" больше %2 КБ, предела комментария архива RAR; он не "
                          "открыт.")
                     .arg(shown(path))
                     .arg(MaxCommentFileSize / 1024);
        return std::nullopt;
    }
    return AnsiDecoder().Decode(bytes, AnsiSource::File);
}

std::optional<DecodedComment> ReadAnsiFile(const QString& path, QString* error)
{
    QFile file(path);
    const QString cannot = Text::tr("Не удалось открыть файл \"%1\".\r\n%2");
    // A folder or any other non-file is refused here. The reason given is the open error when the
    // path exists, otherwise a not-found text.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = cannot.arg(shown(path), QFileInfo::exists(path) ? file.errorString()
                                                                 : Text::tr("Файл не найден."));
        return std::nullopt;
    }
    // Read one byte past the limit: a special file does not tell its size.
    const QByteArray bytes = file.read(MaxCommentFileSize + 1);
    // A failed read is reported with the device's error text instead of decoding a partial buffer.
    if (file.error() != QFileDevice::NoError) {
        *error = cannot.arg(shown(path), file.errorString());
        return std::nullopt;
    }
    std::optional<DecodedComment> decoded = DecodeAnsiFile(bytes, path, error);
    if (!decoded)
        return std::nullopt;
    // A file that decodes to no text is refused, so an empty comment never replaces the document.
    if (decoded->text.isEmpty()) {
        *error = Text::tr("В файле \"%1\" нет текста комментария.").arg(shown(path));
        return std::nullopt;
    }
    return decoded;
}

std::optional<DecodedComment> DecodeArchiveComment(QByteArrayView bytes, const QString& archive,
                                                   QString* error)
{
    // Archive bytes are decoded as an archive comment and get no size check here.
    DecodedComment decoded = AnsiDecoder().Decode(bytes, AnsiSource::ArchiveComment);
    if (decoded.text.isEmpty()) {
        *error = Text::tr("В комментарии архива \"%1\" нет текста.").arg(shown(archive));
        return std::nullopt;
    }
    return decoded;
}

QString AnsiFileFilter()
{
    // Pairs of description and pattern, separated by "|".
    return Text::tr("Файлы ANSI (*.ans;*.asc;*.txt;*.nfo;*.diz)|*.ans;*.asc;*.txt;*.nfo;*.diz|"
                    "Все файлы (*.*)|*.*");
}

namespace
{

// Puts a decoded comment in place of the document's and says what the
// reading (`note`) and the decoding dropped or changed; without one, shows
// why. True when the document was filled.
bool takeDecoded(CommentIoContext& context, const std::optional<DecodedComment>& decoded,
                 const QString& error, const QString& note = {})
{
    if (!decoded) {
        context.services.prompts.AppMsgBox(error, platform::MsgError);
        return false;
    }
    FillDocument(*decoded, *context.document.document());
    // The reading note and the decoding notice are joined into one message with a blank line
    // between them; when both are empty, nothing is shown.
    QStringList notices;
    for (const QString& notice : {note, decoded->Notice()})
        if (!notice.isEmpty())
            notices << notice;
    if (!notices.isEmpty())
        context.services.prompts.AppMsgBox(notices.join(QStringLiteral("\r\n\r\n")),
                                           platform::MsgNotice);
    return true;
}

} // namespace

bool ImportAnsi(CommentIoContext& context)
{
    const std::optional<QString> path = platform::ChooseFileToOpen(
        context.services.dialogs, context.services.prompts, context.owner, AnsiFileFilter(),
        Text::tr("Загрузка отменена пользователем!"));
    if (!path)
        return false;
    QString error;
    const std::optional<DecodedComment> decoded = ReadAnsiFile(*path, &error);
    return takeDecoded(context, decoded, error);
}

bool ShowReadBack(CommentIoContext& context, const ReadBack& result, const QString& archive)
{
    // An archive without a comment is a notice, and any status other than Comment is an error; in
    // neither case is the document touched.
    if (result.status == ReadBack::Status::NoComment) {
        context.services.prompts.AppMsgBox(result.Message(archive), platform::MsgNotice);
        return false;
    }
    if (result.status != ReadBack::Status::Comment) {
        context.services.prompts.AppMsgBox(result.Message(archive), platform::MsgError);
        return false;
    }
    QString error;
    const std::optional<DecodedComment> decoded =
        DecodeArchiveComment(result.bytes, archive, &error);
    // The read-back note is prefixed with the archive's name, so the combined message says where
    // it came from.
    const QString note =
        result.note.isEmpty()
            ? QString()
            : Text::tr("Комментарий архива \"%1\": %2.").arg(shown(archive), result.note);
    return takeDecoded(context, decoded, error, note);
}

QByteArray ExportBytes(const editor::CommentDocument& document, bool cp866, bool* lossless)
{
    const QString encoded = EncodeComment(document);
    // Code page 866 reports through `lossless` whether every character fit; the other path sets it
    // to true whenever it is given.
    if (cp866)
        return platform::codepage::FromUnicode(866, encoded, lossless);
    if (lossless)
        *lossless = true;
    return ConvertToOem(encoded);
}

void ExportComment(CommentIoContext& context)
{
    // An empty document is refused before any dialog opens.
    if (context.document.TextLength() == 0) {
        context.services.prompts.AppMsgBox(
            Text::tr("Невозможно экспортировать пустой комментарий!"), platform::MsgNotice);
        return;
    }
    platform::Dialogs& dialogs = context.services.dialogs;
    dialogs.PrepareFileDialog(context.owner,
                              Text::tr("Комментарий ANSI (*.ans)|*.ans|Текст (*.txt)|*.txt"),
                              QString(), QString());
    dialogs.ShowSaveDialog();
    QString path = dialogs.DialogFile();
    dialogs.ClearDialogFile();
    if (path.isEmpty()) {
        context.services.prompts.AppMsgBox(
            dialogs.NoFileText(Text::tr("Сохранение данных отменено пользователем!")),
            platform::MsgNotice);
        return;
    }
    // A name without an extension is an ANSI comment's.
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(u'.'))
        path += QStringLiteral(".ans");
    // Never over what the comment comes from: its own comment file, or an
    // archive, whose comment the window reads (links, ".." and hard links
    // are the same file).
    if (const Recognition target = RecogniseArchive(path);
        target.IsArchive() || platform::IsSameFile(path, context.commentFile)) {
        // The message names which case stopped the export: an archive by its format's name, or
        // else the comment's own file.
        context.services.prompts.AppMsgBox(
            target.IsArchive()
                ? Text::tr("\"%1\" — архив %2: комментарий не записывается поверх него.")
                      .arg(shown(path), Traits(target.format).name)
                : Text::tr("\"%1\" — файл этого комментария: экспорт не записывается поверх "
                           "него.")
                      .arg(shown(path)),
            platform::MsgError);
        return;
    }
    // The dialog does not ask before replacing a file.
    if (QFileInfo::exists(path) &&
        context.services.prompts.AppMsgBox(
            Text::tr("Файл \"%1\" уже существует. Заменить его?").arg(shown(path)),
            platform::MsgQuestion) != platform::AnswerYes) {
        // Any answer but Yes to the replace question ends here.
        context.services.prompts.AppMsgBox(Text::tr("Сохранение данных отменено пользователем!"),
                                           platform::MsgNotice);
        return;
    }
    bool cp866 = false;
    // The encoding is asked for only when comments use code page 65001; otherwise ConvertToOem is
    // used without asking.
    if (platform::codepage::CommentCodePage() == 65001) {
        const int answer = context.services.prompts.Choose(
            Text::tr("В какой кодировке записать комментарий?\r\n"
                     "UTF-8: так его получит архиватор.\r\n"
                     "Кодовая страница 866: для старых программ просмотра."),
            Text::tr("&UTF-8"), Text::tr("&Кодовая страница 866"));
        // An answer other than the two buttons, such as closing the question, cancels the export.
        if (answer != platform::AnswerYes && answer != platform::AnswerNo) {
            context.services.prompts.AppMsgBox(
                Text::tr("Сохранение данных отменено пользователем!"), platform::MsgNotice);
            return;
        }
        cp866 = answer == platform::AnswerNo;
    }
    bool lossless = true;
    // lossless starts true, so the warning stays off unless the 866 conversion clears it.
    const QByteArray bytes = ExportBytes(context.document, cp866, &lossless);
    platform::WriteError error;
    // A failed write shows its error and skips the lost-character warning.
    if (!platform::WriteFileAtomically(path, bytes, &error)) {
        context.services.prompts.AppMsgBox(error.Message(), platform::MsgError);
        return;
    }
    // The file is written even when characters were lost, and the user is told afterwards that
    // they became "?".
    if (!lossless)
        context.services.prompts.AppMsgBox(
            Text::tr("Не все символы комментария есть в кодовой странице 866: в файле \"%1\" "
                     "они заменены знаком \"?\".")
                .arg(shown(path)),
            platform::MsgNotice);
}

} // namespace files
