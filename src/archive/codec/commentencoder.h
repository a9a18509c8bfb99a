#pragma once

#include "editor/commentdocument.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <span>

namespace archive
{

// The archive comment as the archiver shows it: the comment's characters in
// order, each line indented by the cursor-forward sequence ESC "[4C", and the
// colour sequence of the palette (ESC "[1;3" digit "m") in front of every
// character at which the colour changes.
//
// - A change is a colour different from the character before; the first
//   character counts as a change unless it is black (0).
// - On a change to a palette colour that colour's sequence becomes current.
//   On a change to the editor's default colour (no colour set, the default
//   grey, or black) while a sequence is current, the reset ESC "[0m" is
//   written and no sequence is current any more: the console shows that text
//   in its own colour, as the editor does. On a change to any other colour
//   (one from outside the palette, pasted) the current sequence stays. The
//   current sequence is written at each change but a reset (nothing while
//   none is current).
// - A line break (CR LF) is written once as CR LF ESC "[4C". A sequence due at
//   its CR stands before the CR LF, one due at its LF after the ESC "[4C". A CR
//   without an LF is a line break as well; an LF without a CR is copied as it is.
// - The characters a comment never holds (editor::IsForbiddenControl: ESC,
//   BEL, the other C0 controls but TAB, CR and LF, DEL, the C1 controls, the
//   bidirectional controls, U+FFFC) are left out, as if they were not there: a
//   run of them alone is no change of colour.
// - When any colour sequence was written, the reset ESC "[0m" follows the last
//   character (also when the text ends in the default colour after a reset), so that the comment's
//   colour does not spill into whatever the console prints next. A comment without a colour
//   sequence ends with its last character.
//
// The result of an empty comment is the indent alone.

// The cursor-forward sequence at the start of every line.
inline constexpr QStringView IndentSequence = u"\x1b[4C";
// The sequence that ends a coloured comment: back to the console's colours.
inline constexpr QStringView ResetSequence = u"\x1b[0m";

// What the encoder writes.
enum class EncodeStyle {
    Console, // as described above: the indent, the colour sequences and the reset
    // The same characters and line breaks without any escape sequence: no
    // indent, no colour, no reset. For readers that show the sequences as
    // text (ZIP tools).
    Plain,
};

// Encodes `text` whose characters carry the colours of `runs`: runs in order,
// each starting where the one before ends, together covering the whole text
// (as CommentDocument::ColorRuns gives them). Linear in the text's length.
QString EncodeComment(QStringView text, std::span<const editor::CommentDocument::ColorRun> runs,
                      EncodeStyle style = EncodeStyle::Console);

// Encodes the comment held by `document`, read through Text() and ColorRuns().
// The document, its selection included, is left as it is.
QString EncodeComment(const editor::CommentDocument& document,
                      EncodeStyle style = EncodeStyle::Console);

// The bytes of the archiver's comment file for an encoded comment: the OEM
// code page on Windows (a character it lacks becomes "?"), UTF-8 without a
// byte-order mark elsewhere. The escape sequences, CR and LF keep their bytes.
QByteArray ConvertToOem(QStringView encoded);

} // namespace archive
