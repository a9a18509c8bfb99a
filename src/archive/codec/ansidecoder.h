#pragma once

#include "editor/colorvalue.h"
#include "editor/commentdocument.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace archive
{

// The largest archive comment the archiver keeps (RAR 5: 256 KiB). Longer
// comment files are refused before they are read.
inline constexpr qsizetype MaxCommentFileSize = 256 * 1024;

// The text encodings a comment file is read in.
enum class CommentEncoding {
    Utf8Bom,   // UTF-8 with its byte-order mark
    Utf16LE,   // UTF-16 with the byte-order mark FF FE
    Utf16BE,   // UTF-16 with the byte-order mark FE FF
    Utf8,      // no byte-order mark; every line that is not ASCII read as UTF-8
    OemLegacy, // no byte-order mark; every such line read in the OEM code page
               // (866 here, the system's on Windows)
    Mixed,     // no byte-order mark; some lines in UTF-8, some in the OEM code page
};

// A comment read back from ANSI text: the characters, a line break being CR
// LF as in CommentDocument::Text(), with one colour per character.
struct DecodedComment {
    QString text;
    // Maximal runs of one colour covering `text` from start to end, as
    // CommentDocument::ColorRuns() gives them.
    std::vector<editor::CommentDocument::ColorRun> runs;
    CommentEncoding encoding = CommentEncoding::Utf8;

    // What could not be brought over as it was.
    int dropped = 0;         // sequences, attributes and control characters left out
    int changed = 0;         // colours or cursor moves shown differently than asked
    bool cutAtEnd = false;   // text after the end-of-file character (SUB) left out
    int linesBroken = 0;     // lines longer than editor::MaxCommentLineLength, broken at
                             // the console's width
    bool cutAtLimit = false; // the rest left out at MaxCommentTextLength or MaxCommentLines
    int replaced = 0;        // bytes not readable in their line's encoding, now U+FFFD

    // One short message on what was dropped, changed or cut, naming the
    // encoding the text was read in; empty when nothing was and the
    // encoding was one for the whole text.
    QString Notice() const;
};

// The colour of text that no colour sequence has coloured, and of text after
// a reset (SGR 0, 22 or 39): the editor's default.
inline constexpr editor::ColorValue DecodedDefaultColor = editor::DefaultTextColor;

// Where the bytes of an ANSI comment come from.
enum class AnsiSource {
    ArchiveComment, // an archive's comment, as the archiver keeps it
    File,           // a .ans, .nfo or .diz file, which may end in a SAUCE record
};

// Turns the bytes of an ANSI comment (an archive's comment, a .ans, .nfo or
// .diz file) back into coloured text, the reverse of the comment encoder:
//
// - Encoding: a UTF-8 or UTF-16 byte-order mark decides for the whole text.
//   Without one, each line (bytes up to CR or LF) is read as UTF-8 or in the
//   OEM code page on its own (ToText): UTF-8 where it is valid, or where the
//   characters of the kinds comments are written in (letters, punctuation,
//   box drawing, ...) are at least four times as many as the bytes that are
//   not UTF-8 (those become U+FFFD, counted); the OEM code page otherwise.
//   A valid line with only one or two characters outside ASCII, or with more
//   of the unusual kinds that OEM text gives when read as UTF-8, follows the
//   other lines when more of them are in the OEM code page. A file's SAUCE record (and
//   its comment block) at the end is removed first, when its fields hold
//   (WithoutSauce); an archive's comment has none. The end-of-file character
//   SUB ends the comment.
// - Limits: the text stops growing at editor::MaxCommentTextLength
//   characters (a line break counted as one) or MaxCommentLines lines, and
//   the rest is left out. A line longer than MaxCommentLineLength characters
//   (ANSI art often is one line that relies on the console's wrap) is broken
//   into lines of the console's 80 columns, as the console wraps it, and
//   nothing of it is lost. Both are told in the notice.
// - Escape sequences are read by the program's own parser (EscapeParser),
//   whose state is bounded whatever the input. Colours (SGR): 0, 22 and 39
//   give the default colour; bold (1) with 31-37 gives the palette colour of
//   that digit (31 red, 32 green, 33 yellow, 34 dark blue, 35 violet, 36
//   blue, 37 white); 31-37 without bold give the same colour, as a change;
//   30 (black) gives the default colour, as a change; backgrounds and every
//   other attribute are dropped.
// - ESC "[nC" becomes n spaces (80 at most), except the indent ESC "[4C" that
//   starts a line, which is removed. Every other sequence (cursor
//   positioning, clear screen, the key-redefinition form ESC "[" code ";"
//   "string" "p", OSC, DCS, SOS, PM and APC strings, sequences malformed,
//   cut off at the end or past the parser's bounds) and every control
//   character but TAB is dropped, as are C1 codes, bidirectional controls
//   and U+FFFC that come as characters. Everything dropped is counted.
// - CR LF, a lone LF and a lone CR are each one line break (CR LF), which
//   takes the colour current at its start; what is dropped between a CR and
//   its LF does not part them.
//
// For every comment in palette colours, decoding what the encoder makes of
// it gives back the same text and colours.
class AnsiDecoder
{
public:
    DecodedComment Decode(QByteArrayView bytes, AnsiSource source) const;

    // The bytes without the SAUCE record (and its comment block) at their
    // end; unchanged when there is none or its fields do not hold (data type
    // 0-8, a date of digits or blank, the file size no larger than what
    // precedes the record, the comment block it counts present).
    static QByteArrayView WithoutSauce(QByteArrayView bytes);
    // The bytes as text, in the encoding the rules above choose; `replaced`
    // receives the number of bytes that became U+FFFD in UTF-8 lines.
    static QString ToText(QByteArrayView bytes, CommentEncoding* encoding = nullptr,
                          int* replaced = nullptr);
    // The code page of comments without a byte-order mark that are not UTF-8.
    static int LegacyCodePage();
};

} // namespace archive
