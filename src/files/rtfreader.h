#pragma once

#include "editor/colorvalue.h"
#include "editor/commentlimits.h"

#include <QByteArrayView>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

class QTextDocument;

namespace files
{

// Reading of RTF documents (comment files and whatever else a user opens):
// the text with its line breaks, and for every character its colour, font and
// size. Everything else (bold, highlight, pictures, tables, ...) is dropped;
// the text of tables and fields is kept.

// What ParseRtf reads at most; beyond it the document is refused.
struct RtfLimits {
    qsizetype maxText = editor::MaxCommentTextLength;
    qsizetype maxLines = editor::MaxCommentLines;
    qsizetype maxLineLength = editor::MaxCommentLineLength;
    // No bound but memory (for measuring the reader alone).
    static constexpr RtfLimits None()
    {
        return {std::numeric_limits<qsizetype>::max() / 8,
                std::numeric_limits<qsizetype>::max() / 8,
                std::numeric_limits<qsizetype>::max() / 8};
    }
};

// The character format of one run of read text.
struct RtfCharFormat {
    std::optional<editor::ColorValue> color; // no colour: the editor's default text colour
    QString family;                          // empty: the document's default font
    int halfPoints = 24;                     // font size in half points
    friend bool operator==(const RtfCharFormat&, const RtfCharFormat&) = default;
};

// What an RTF document holds for the editor. In `text` a line break is one
// '\n'; it carries the format of the run it is in (the format in effect at the
// \par), which is the format the next line starts with.
struct RtfContent {
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        int format = 0; // index into formats
    };
    QString text;
    std::vector<Run> runs; // cover text from start to end, in order
    std::vector<RtfCharFormat> formats;
    bool truncated = false; // the data ended before the document's closing brace
    bool tooLong = false;   // reading stopped: the text passed the RtfLimits
};

// Whether the bytes start as an RTF document does ("{\rtf" or "{\urtf", after an optional
// UTF-8 byte-order mark and white space).
bool LooksLikeRtf(QByteArrayView rtf);

// Parses RTF bytes ("{\rtf" or, UTF-8 throughout, "{\urtf"). Returns false,
// with a reason in `error`, when the data is not an RTF document at all or its
// text is longer than `limits` allow (then `content`
// holds no text and `tooLong` is set); damaged documents (missing or extra braces, truncation,
// unknown words, binary garbage) are read as far as they go. Controls that
// IsForbiddenControl names are left out of the text. Time and memory grow
// linearly with the size of the data.
bool ParseRtf(QByteArrayView rtf, RtfContent& content, QString* error = nullptr,
              RtfLimits limits = {});

// Replaces the whole content of `document` with `content` (no undo step).
void FillDocument(const RtfContent& content, QTextDocument& document);

// Every comment is shown in the comment font and size (CommentFontName,
// CommentFontSize): gives them to every format of `content`, whatever fonts
// the file named, before FillDocument, which then looks up no other font.
void UseCommentFont(RtfContent& content);

// ParseRtf + FillDocument. On false `into` is left untouched. `truncated`, when
// given, tells whether the document's closing brace was missing (what was
// there has been read).
bool ReadRtf(QByteArrayView rtf, QTextDocument& into, QString* error = nullptr,
             bool* truncated = nullptr);

} // namespace files
