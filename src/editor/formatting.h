#pragma once

#include <QString>

namespace editor
{

class CommentDocument;

// The comment font every comment is kept in.
inline QString CommentFontName()
{
    return QStringLiteral("Courier New");
}
inline constexpr double CommentFontSize = 8;

// Gives the selection (or, at the caret, the text typed next) the colour of
// palette entry `colorIndex` (1..7). Nothing else changes.
void ApplyColor(CommentDocument& document, int colorIndex);

// Puts the whole text, and the text typed next, into the comment font and
// size, keeping colours, and leaves the caret at the end with nothing selected.
void NormalizeFont(CommentDocument& document);

// What the status bar's panels 2 and 3 show.
struct StatusBarView {
    QString lengthText; // panel 2: two spaces and the length of Text
    int swatchIndex;    // panel 3's picture: the palette entry, 1 when none matched
    QString colorText;  // panel 3: two spaces and the colour name
};

// Computes the panels from the document. `colorName` is the name shown last:
// it changes only when the selection's colour has a palette entry.
StatusBarView RefreshStatusBar(const CommentDocument& document, QString& colorName);

} // namespace editor
