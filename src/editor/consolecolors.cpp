#include "editor/consolecolors.h"

#include "editor/commentdocument.h"
#include "editor/palette.h"

#include <QTextBlock>

#include <algorithm>

namespace editor
{

ColorValue ConsoleColor(ColorValue own, int lastEntry)
{
    if (FindPaletteEntry(own) != 0)
        return own;
    if (IsDefaultColor(own))
        return ConsoleDefaultColor;
    return lastEntry != 0 ? PaletteAt(lastEntry).ColorValue : ConsoleDefaultColor;
}

ConsoleColorHighlighter::ConsoleColorHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
}

void ConsoleColorHighlighter::highlightBlock(const QString&)
{
    const QTextBlock block = currentBlock();
    int entry = std::max(0, previousBlockState());
    // The line break before this line: its colour is the one the line starts
    // with, and one in the editor's own colour resets it.
    if (block.previous().isValid()) {
        const ColorValue own = CommentDocument::ColorOf(block.charFormat());
        if (const int ownEntry = FindPaletteEntry(own))
            entry = ownEntry;
        else if (IsDefaultColor(own))
            entry = 0;
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const ColorValue own = CommentDocument::ColorOf(fragment.charFormat());
        if (const int ownEntry = FindPaletteEntry(own)) {
            entry = ownEntry;
            continue;
        }
        if (IsDefaultColor(own))
            entry = 0;
        // Only where the console shows another colour than the text's own.
        const ColorValue console = ConsoleColor(own, entry);
        if (console == own)
            continue;
        QTextCharFormat shown;
        shown.setForeground(ToQColor(console));
        setFormat(fragment.position() - block.position(), fragment.length(), shown);
    }
    setCurrentBlockState(entry);
}

} // namespace editor
