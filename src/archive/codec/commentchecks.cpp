/*
 * Measures a comment before it is attached and words what the measurement finds. PrepareComment
 * reads and encodes the document once. CommentForFormat then makes the bytes for one archive
 * format and checks them with CheckComment. That check walks the text twice through
 * forEachCharacter: once for console widths and line count, once for characters the code page
 * cannot hold. CheckForFormat applies the format's limit. ConfirmAttach and InformationLine turn
 * the result into the questions and the preview's summary.
 */
#include "archive/codec/commentchecks.h"

#include "archive/codec/commentencoder.h"
#include "editor/commentdocument.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

#include <QChar>
#include <QCoreApplication>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace archive
{

namespace
{

// Walks a text by characters (a surrogate pair is one), keeping the 1-based
// line and column; CR LF, a lone CR and a lone LF each end a line.
template <typename Visit> void forEachCharacter(QStringView text, Visit visit)
{
    // Column starts at 0 so the first character of each line is reported as column 1.
    int line = 1;
    int column = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'\r' || unit == u'\n') {
            // CR LF is consumed as one break, so the LF does not start a second, empty line.
            if (unit == u'\r' && i + 1 < length && text[i + 1] == u'\n')
                ++i;
            visit.lineEnd(line, column);
            ++line;
            column = 0;
            continue;
        }
        char32_t character = unit;
        // A lone surrogate is passed on as its own unit; a valid pair becomes one character and
        // takes one column.
        if (QChar::isHighSurrogate(unit) && i + 1 < length && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        }
        ++column;
        visit.character(line, column, character);
    }
    // The last line is always reported, even for empty text or text ending in a break. A text
    // ending in CR LF therefore counts one more, empty line.
    visit.lineEnd(line, column);
}

// The texts of the checks.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::CommentChecks)
};

// A number as the interface's language writes it (the default locale).
QString number(qsizetype value)
{
    // Grouping and digits follow the default QLocale, so the same size may read differently under
    // another interface language.
    return QLocale().toString(qlonglong(value));
}

QString shown(char32_t character)
{
    // Pads to at least four hex digits, e.g. 0xE9 gives "U+00E9"; a character above U+FFFF gets
    // five or six.
    const QString code =
        QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    // Controls and lone surrogates are named by their code alone.
    if (character < 0x20 || (character >= 0xD800 && character <= 0xDFFF) ||
        (character >= 0x7F && character < 0xA0))
        return code;
    return Text::tr("«%1» (%2)").arg(QString::fromUcs4(&character, 1), code);
}

} // namespace

int ConsoleWidth(char32_t c)
{
    // C0 and C1 controls take no column on the console.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return 0;
    // Latin and Cyrillic letters, the bulk of a comment: one column each.
    if (c < 0x300 || (c >= 0x400 && c <= 0x482))
        return 1;
    const QChar::Category category = QChar::category(c);
    // Non-spacing and enclosing marks combine with the character before, and U+200B is zero-width:
    // none of them adds a column.
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || c == 0x200B)
        return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || c == 0x2329 || c == 0x232A ||
                      (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
                      (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x2FFFD) ||
                      (c >= 0x30000 && c <= 0x3FFFD);
    // For example U+4E00 lies in 0x2E80–0xA4CF and takes 2 columns; U+0410 returns 1 earlier
    // through the Cyrillic range.
    return wide ? 2 : 1;
}

CommentCheck CheckComment(QStringView text, qsizetype size, int codePage)
{
    CommentCheck check;
    check.size = size;
    // With the UTF-8 code page the comment file's size is already its size as a ZIP comment;
    // otherwise zipSize stays -1 (unknown).
    if (codePage == 65001)
        check.zipSize = size;

    struct Widths {
        CommentCheck& check;
        // Every line starts at IndentColumns, because the encoder puts ESC "[4C" in front of each
        // line on the console.
        int columns = IndentColumns;
        void character(int, int, char32_t c)
        {
            // A tab moves on to the console's next tab stop, every 8 columns.
            columns = c == U'\t' ? (columns / 8 + 1) * 8 : columns + ConsoleWidth(c);
        }
        void lineEnd(int line, int)
        {
            // Set at each line end, so it finishes as the number of the last line; empty text
            // gives 1 line, widest 4.
            check.lines = line;
            check.widestLine = std::max(check.widestLine, columns);
            columns = IndentColumns;
        }
    };
    forEachCharacter(text, Widths{check});

    // The characters the code page lacks, asking it once per distinct
    // character. A lone surrogate is no character: no code page holds it.
    struct Lost {
        CommentCheck& check;
        int codePage;
        // The 65536-entry cache is allocated only when the first BMP character at or above 0x80
        // has to be asked about.
        std::vector<signed char> plane; // first plane, by code: -1 unknown, 0 lost, 1 kept
        QHash<char32_t, bool> beyond;
        bool kept(char32_t c)
        {
            // Surrogates are reported lost even for the UTF-8 code page, since a lone one has no
            // encoding.
            if (c >= 0xD800 && c <= 0xDFFF)
                return false;
            if (codePage == 65001)
                return true;
            if (c > 0xFFFF) {
                auto found = beyond.constFind(c);
                if (found == beyond.cend())
                    found = beyond.insert(c, platform::codepage::CanEncode(codePage, c));
                return *found;
            }
            if (plane.empty())
                plane.assign(0x10000, -1);
            signed char& known = plane[c];
            if (known < 0)
                known = platform::codepage::CanEncode(codePage, c) ? 1 : 0;
            return known == 1;
        }
        void character(int line, int column, char32_t c)
        {
            // Characters below 0x80 are never counted as lost and never reach the code page query.
            if (c < 0x80 || kept(c))
                return;
            // Only the first ListedCharacters are kept for the question, but every lost one is
            // counted.
            if (check.lost.size() < std::size_t(ListedCharacters))
                check.lost.push_back({line, column, c});
            ++check.lostCount;
        }
        void lineEnd(int, int) {}
    };
    forEachCharacter(text, Lost{check, codePage, {}, {}});
    return check;
}

CommentCheck CheckComment(QStringView text, QStringView encoded, int codePage)
{
    // The size is the byte count of `encoded` in the given code page, escape sequences included,
    // while widths and lost characters are measured on `text`.
    return CheckComment(text, platform::codepage::FromUnicode(codePage, encoded).size(), codePage);
}

PreparedComment PrepareComment(const editor::CommentDocument& document)
{
    PreparedComment prepared;
    prepared.text = document.Text();
    prepared.runs = document.ColorRuns();
    // Encoding happens once here; CommentForFormat reuses `encoded` for every format.
    prepared.encoded = EncodeComment(prepared.text, prepared.runs);
    // A reset ends the comment exactly when some colour sequence was written.
    prepared.coloured = prepared.encoded.endsWith(ResetSequence);
    return prepared;
}

FormatComment CommentForFormat(const PreparedComment& prepared, const FormatTraits& traits,
                               bool plain)
{
    FormatComment made;
    const int codePage = platform::codepage::CommentCodePage();
    // The ZIP branch checks with code page 65001, so the check's zipSize equals the size of the
    // bytes made and no character is counted lost.
    if (traits.format == ArchiveFormat::Zip) {
        if (plain)
            made.bytes = EncodeComment(prepared.text, prepared.runs, EncodeStyle::Plain).toUtf8();
        else
            made.bytes =
                codePage == 65001 ? ConvertToOem(prepared.encoded) : prepared.encoded.toUtf8();
        made.check = CheckComment(prepared.text, made.bytes.size(), 65001);
    } else {
        made.bytes = ConvertToOem(prepared.encoded);
        made.check = CheckComment(prepared.text, made.bytes.size(), codePage);
    }
    // The format's limit and name come last, overriding the defaults CheckComment left.
    made.check = CheckForFormat(made.check, traits);
    return made;
}

CommentCheck CheckForFormat(CommentCheck check, const FormatTraits& traits)
{
    check.limit = traits.commentLimit;
    check.format = traits.name;
    check.archiverWrites = traits.writtenByArchiver;
    if (traits.format == ArchiveFormat::Zip) {
        // For ZIP the UTF-8 size, when known, is the size checked against the limit.
        if (check.zipSize >= 0)
            check.size = check.zipSize;
        // UTF-8 holds every character, so no lost-character question is asked for ZIP.
        check.lost.clear();
        check.lostCount = 0;
    }
    return check;
}

QString SizeQuestion(const CommentCheck& check)
{
    if (!check.tooLarge())
        return {};
    // A format the RAR archiver does not write gets the "will not fit" wording; one it writes gets
    // the "may refuse or cut it" wording.
    if (!check.archiverWrites)
        return Text::tr("Комментарий занимает %1 байт, а архив %2 вмещает комментарий "
                        "не больше %3 байт.\r\n"
                        "Такой комментарий в архив не поместится.\r\n\r\n"
                        "Попробовать все равно?")
            .arg(number(check.size), check.format, number(check.limit));
    return Text::tr("Комментарий занимает %1 байт, а архив %2 вмещает комментарий "
                    "не больше %3 байт (256 КиБ).\r\n"
                    "Архиватор может его не принять или обрезать.\r\n\r\n"
                    "Добавить комментарий все равно?")
        .arg(number(check.size), check.format, number(check.limit));
}

QString LostCharactersQuestion(const CommentCheck& check)
{
    if (check.lostCount == 0)
        return {};
    // %Ln picks the plural form from the count, narrowed to int.
    QString text = Text::tr("Кодовая страница архива не вмещает %Ln символов комментария, "
                            "в архиве они станут знаком \"?\":",
                            nullptr, int(check.lostCount));
    for (const LostCharacter& lost : check.lost)
        text += QStringLiteral("\r\n    ") + Text::tr("строка %1, столбец %2: %3")
                                                 .arg(lost.line)
                                                 .arg(lost.column)
                                                 .arg(shown(lost.character));
    // Names how many were not listed, e.g. 8 lost with 5 listed gives "3 more".
    if (check.lostCount > qsizetype(check.lost.size()))
        text += QStringLiteral("\r\n    ") +
                Text::tr("и еще %1.").arg(number(check.lostCount - check.lost.size()));
    text += QStringLiteral("\r\n\r\n") + Text::tr("Добавить комментарий все равно?");
    return text;
}

bool ConfirmAttach(const CommentCheck& check, platform::Prompts& prompts)
{
    // The size question comes first. An answer other than Yes stops there, so the second question
    // is not asked.
    for (const QString& question : {SizeQuestion(check), LostCharactersQuestion(check)}) {
        if (!question.isEmpty() &&
            prompts.AppMsgBox(question, platform::MsgQuestionDefaultNo) != platform::AnswerYes)
            return false;
    }
    return true;
}

QString InformationLine(const CommentCheck& check)
{
    QStringList parts;
    // An unknown ZIP size (-1) is taken as the file's size, and then one combined size part is
    // shown.
    const qsizetype zipSize = check.zipSize >= 0 ? check.zipSize : check.size;
    if (zipSize == check.size)
        parts << Text::tr("Размер: %1 байт (RAR 5: до %2, ZIP: до %3)")
                     .arg(number(check.size), number(MaxCommentBytes), number(ZipCommentLimit));
    else
        parts << Text::tr("Размер: %1 из %2 байт (RAR 5), %3 из %4 байт (ZIP)")
                     .arg(number(check.size), number(MaxCommentBytes), number(zipSize),
                          number(ZipCommentLimit));
    parts << Text::tr("строк: %1").arg(number(check.lines));
    // The width includes the four indent columns, so the "will wrap" note can appear for text of
    // 77 visible columns.
    QString widest = Text::tr("самая длинная строка: %Ln столбцов", nullptr, check.widestLine);
    if (check.tooWide())
        widest += Text::tr(" (больше %1, перенесется)").arg(ConsoleColumns);
    parts << widest;
    // Only one limit warning is shown; exceeding RAR 5's limit takes precedence over ZIP's.
    if (check.size > MaxCommentBytes)
        parts << Text::tr("больше предела RAR 5!");
    else if (zipSize > ZipCommentLimit)
        parts << Text::tr("больше предела ZIP!");
    if (check.lostCount > 0)
        parts << Text::tr("%Ln символов станут \"?\"", nullptr, int(check.lostCount));
    return parts.join(QStringLiteral(" · "));
}

} // namespace archive
