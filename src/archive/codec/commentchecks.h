#pragma once

#include "archive/archiveformat.h"
#include "editor/commentdocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace platform
{
class Prompts;
}

namespace archive
{

// The largest archive comment the RAR 5 format holds, in bytes.
inline constexpr qsizetype MaxCommentBytes = Rar5CommentLimit;

// Width of the archiver's console, in columns.
inline constexpr int ConsoleColumns = 80;

// Columns the cursor-forward sequence at the start of every line moves on.
inline constexpr int IndentColumns = 4;

// How many characters the target cannot hold a question names at most.
inline constexpr int ListedCharacters = 5;

// A character of the comment that the comment file's code page cannot hold.
struct LostCharacter {
    int line;           // 1-based line of the comment
    int column;         // 1-based character of that line, as the editor counts them
    char32_t character; // the character itself
    friend bool operator==(const LostCharacter&, const LostCharacter&) = default;
};

// What is checked before a comment is attached, and what the preview's
// information line shows.
struct CommentCheck {
    qsizetype size = 0;                // bytes of the comment file
    qsizetype zipSize = -1;            // bytes as a ZIP comment (UTF-8); -1 when not known
    qsizetype limit = MaxCommentBytes; // of the archive it is checked for
    QString format = QStringLiteral("RAR 5");
    bool archiverWrites = true;      // the RAR archiver writes it (and may cut it)
    int lines = 0;                   // lines of the comment
    int widestLine = 0;              // columns of the widest line on the console, indent included
    std::vector<LostCharacter> lost; // the first ListedCharacters of them, in order
    qsizetype lostCount = 0;         // all of them

    bool tooLarge() const { return size > limit; }
    bool tooWide() const { return widestLine > ConsoleColumns; }
};

// Checks a comment. `text` is the comment as the editor holds it (line breaks
// CR LF), `encoded` what the encoder made of it, and `codePage` the code page
// the comment file is written in (platform::codepage::CommentCodePage()).
CommentCheck CheckComment(QStringView text, QStringView encoded, int codePage);

// The same when the comment file's bytes are made already: `size` is their
// number.
CommentCheck CheckComment(QStringView text, qsizetype size, int codePage);

// A comment ready to be attached: read from the document once and encoded
// once. The bytes an archive gets depend on its format, so they are made
// only once the format is known (CommentForFormat).
struct PreparedComment {
    QString text; // as the editor holds it, line breaks CR LF
    std::vector<editor::CommentDocument::ColorRun> runs;
    QString encoded;       // EncodeComment's text: the indent, colours and CR LF
    bool coloured = false; // a colour sequence is among them
};

// Reads and encodes the comment in `document` (EncodeComment).
PreparedComment PrepareComment(const editor::CommentDocument& document);

// A prepared comment's bytes for an archive of one format and their check.
struct FormatComment {
    QByteArray bytes;
    CommentCheck check; // of exactly `bytes`, against the format's limit (CheckForFormat)
};

// The bytes of `prepared` for an archive of the format of `traits`: a RAR
// archive's in its code page (ConvertToOem), checked for the characters that
// code page lacks; a ZIP archive's in UTF-8, without any escape sequence when
// `plain` (EncodeStyle::Plain: for ZIP tools, which show them as text).
FormatComment CommentForFormat(const PreparedComment& prepared, const FormatTraits& traits,
                               bool plain = false);

// The check for an archive of a format: its limit, and for ZIP the comment's
// size in UTF-8, which holds every character.
CommentCheck CheckForFormat(CommentCheck check, const FormatTraits& traits);

// Columns a character takes on the console: 0 for control characters and
// combining marks, 2 for the wide East Asian ones, 1 for the rest.
int ConsoleWidth(char32_t character);

// The questions asked before attaching; empty when there is nothing to ask.
QString SizeQuestion(const CommentCheck& check);
QString LostCharactersQuestion(const CommentCheck& check);

// Asks the questions that apply, each with No as the default answer. True
// when the comment may be attached.
bool ConfirmAttach(const CommentCheck& check, platform::Prompts& prompts);

// The information line under the console preview: size against the limits
// of both formats, lines, the widest line, and the warnings.
QString InformationLine(const CommentCheck& check);

} // namespace archive
