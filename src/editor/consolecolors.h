#pragma once

#include "editor/colorvalue.h"

#include <QObject>

class QTextDocument;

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
// comment file, the status bar and the encoder go by. The shown colour is an
// extra format on the line's layout (QTextLayout::setFormats), set only where
// it differs from the character's own colour, so it never reaches the
// document's formats, its undo stack or its modified flag.
//
// After each change of the document the lines it touched are gone through
// again, then the following ones as long as the palette entry in force where
// a line starts is not the one it started with before. A line of palette
// colours and the editor's own colour needs no extra format and gets no
// layout from here: the editor lays out only the lines it shows.
class ConsoleColorHighlighter final : public QObject
{
    Q_OBJECT
public:
    // Owned by `document`; shows its text at once.
    explicit ConsoleColorHighlighter(QTextDocument* document);

    // How many lines have been gone through since the start, to check that a
    // change goes no further than the colours it changes.
    qint64 LinesVisited() const { return m_linesVisited; }

private:
    void recolor(int from, int charsAdded);

    QTextDocument* m_document;
    // Set while recolouring: marking a line for a new layout is no edit to
    // answer.
    bool m_recoloring = false;
    qint64 m_linesVisited = 0;
};

} // namespace editor
