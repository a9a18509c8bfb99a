#pragma once

#include "editor/colorvalue.h"

#include <QSyntaxHighlighter>

namespace editor
{

// Colour of text on the console before any colour sequence: its default grey,
// the same grey as the editor's text before any colour command.
inline constexpr ColorValue ConsoleDefaultColor = DefaultTextColor;

// The colour a character is shown in on the console, given its own colour and
// `lastEntry`, the palette entry (1..7) in force before it: that of the last
// palette-coloured character, 0 when there is none or when text in the
// editor's own colour came after it (the comment resets the colour there). The
// comment carries no sequence for a colour outside the palette, so such a
// character keeps the colour in force; text in the editor's own colour is
// shown in the console's default colour.
ColorValue ConsoleColor(ColorValue own, int lastEntry);

// Shows every character of the document in the colour the archive comment
// will show it in (ConsoleColor, with the line breaks counted as characters).
// Only the display changes: the characters keep their own colours, which the
// comment file, the status bar and the encoder go by. A block's state is the
// palette entry in force at its end.
class ConsoleColorHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit ConsoleColorHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace editor
