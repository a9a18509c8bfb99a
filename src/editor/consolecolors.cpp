#include "editor/consolecolors.h"

#include "editor/formatcolors.h"
#include "editor/palette.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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

namespace
{

// A line's state, kept as its block's user state: the palette entry in force
// where it starts (before the line break in front of it) and where it ends,
// and whether its layout holds shown colours set here. A line not gone
// through yet has -1, none of these.
constexpr int EntryBits = 3; // entries 0..7
constexpr int EntryMask = (1 << EntryBits) - 1;
constexpr int HasShownColors = 1 << (2 * EntryBits);

constexpr int lineState(int startEntry, int endEntry, bool hasShownColors)
{
    return startEntry | endEntry << EntryBits | (hasShownColors ? HasShownColors : 0);
}
constexpr int startEntryOf(int state)
{
    return state & EntryMask;
}
constexpr int endEntryOf(int state)
{
    return state >> EntryBits & EntryMask;
}
constexpr bool hasShownColors(int state)
{
    return state >= 0 && (state & HasShownColors) != 0;
}

// The palette entry in force after a character of colour `own`, `entry`
// before it.
int entryAfter(ColorValue own, int entry)
{
    if (const int ownEntry = FindPaletteEntry(own))
        return ownEntry;
    return IsDefaultColor(own) ? 0 : entry;
}

using FormatRanges = QList<QTextLayout::FormatRange>;

// While an input method composes text in the line, the layout holds that text
// at the composing position, and the input method's own formats over it: those
// stay, and the shown colours behind that position move past it.
FormatRanges besideComposedText(const QTextLayout& layout, FormatRanges ranges)
{
    const int composedLength = int(layout.preeditAreaText().size());
    if (composedLength == 0)
        return ranges;
    const int at = layout.preeditAreaPosition();
    for (QTextLayout::FormatRange& range : ranges) {
        if (range.start >= at)
            range.start += composedLength;
        else if (range.start + range.length > at)
            range.length += composedLength;
    }
    for (const QTextLayout::FormatRange& range : layout.formats())
        if (range.start >= at && range.start + range.length <= at + composedLength)
            ranges.append(range);
    return ranges;
}

} // namespace

ConsoleColorHighlighter::ConsoleColorHighlighter(QTextDocument* document)
    : QObject(document), m_document(document)
{
    // Emitted before the layout hears of the change, which then lays out the
    // lines marked here too.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int from, int, int charsAdded) { recolor(from, charsAdded); });
    if (!document->isEmpty())
        recolor(0, document->characterCount());
}

void ConsoleColorHighlighter::recolor(int from, int charsAdded)
{
    if (m_recoloring)
        return;
    const QScopedValueRollback recoloring(m_recoloring, true);
    QTextBlock block = m_document->findBlock(from);
    if (!block.isValid())
        block = m_document->lastBlock();
    QTextBlock last = m_document->findBlock(from + charsAdded);
    if (!last.isValid())
        last = m_document->lastBlock();

    const QTextBlock previous = block.previous();
    bool hasPrevious = previous.isValid();
    int entry = hasPrevious ? endEntryOf(std::max(0, previous.userState())) : 0;
    FormatColors colors;
    int dirtyFrom = -1;
    int dirtyTo = -1;
    bool changed = true; // in the lines the change touched
    for (; block.isValid(); block = block.next(), hasPrevious = true) {
        const int state = block.userState();
        if (!changed && state >= 0 && startEntryOf(state) == entry)
            break; // this line and the rest look as they did
        if (block == last)
            changed = false;
        ++m_linesVisited;

        int end = entry;
        // The line break before the line: its colour is the one the line
        // starts with, and one in the editor's own colour resets it.
        if (hasPrevious)
            end = entryAfter(colors.ofBlock(block), end);
        FormatRanges ranges;
        ColorValue lastShown = 0;
        int blockStart = -1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const ColorValue own = colors.of(fragment);
            if (const int ownEntry = FindPaletteEntry(own)) {
                end = ownEntry; // shown as it is
                continue;
            }
            if (IsDefaultColor(own))
                end = 0;
            // Only where the console shows another colour than the text's own.
            const ColorValue shown = ConsoleColor(own, end);
            if (shown == own)
                continue;
            if (blockStart < 0)
                blockStart = block.position();
            const int start = fragment.position() - blockStart;
            if (!ranges.isEmpty() && lastShown == shown &&
                ranges.back().start + ranges.back().length == start) {
                ranges.back().length += fragment.length();
                continue;
            }
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = fragment.length();
            range.format.setForeground(ToQColor(shown));
            ranges.append(range);
            lastShown = shown;
        }

        const bool shows = !ranges.isEmpty();
        // Asking for the layout makes one: only for a line that has shown
        // colours or had some.
        if (shows || hasShownColors(state)) {
            QTextLayout* layout = block.layout();
            ranges = besideComposedText(*layout, std::move(ranges));
            if (layout->formats() != ranges) {
                layout->setFormats(ranges);
                if (dirtyFrom < 0)
                    dirtyFrom = block.position();
                dirtyTo = block.position() + block.length();
            }
        }
        block.setUserState(lineState(entry, end, shows));
        entry = end;
    }
    // Laid out and drawn again; the document's text and formats are untouched,
    // so this is no edit: neither undoable nor a modification.
    if (dirtyFrom >= 0)
        m_document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

} // namespace editor
