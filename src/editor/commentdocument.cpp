#include "editor/commentdocument.h"

#include "editor/fontfamily.h"
#include "editor/formatcolors.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace editor
{

namespace
{

// Qt's raw text separates blocks with this character; Text() turns each one into CR LF.
constexpr QChar ParagraphSeparator(0x2029);

// Each earlier block's break counts twice here, so block 2 at document position 10 starts at text
// position 12.
int textStartOf(const QTextBlock& block)
{
    return block.position() + block.blockNumber();
}

// Calls visit(start, length, color) for the pieces of one colour from the
// block `block` to the end of the document, in order, with start and length
// in Text() positions; the CR LF of a line break is one piece of two. Stops
// when visit returns false.
template <typename Visit> void forEachColorPiece(QTextBlock block, Visit visit)
{
    // One FormatColors serves every piece of the walk.
    FormatColors colors;
    // shift is the number of breaks before the current block, each one character longer in Text()
    // than in the document.
    int shift = block.blockNumber();
    for (; block.isValid(); ++shift) {
        // The fragments of a block lie end to end from the block's position.
        int start = block.position() + shift;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int length = fragment.length();
            Q_ASSERT(fragment.position() + shift == start);
            if (!visit(start, length, colors.of(fragment)))
                return;
            start += length;
        }
        // block.length() counts the block's own separator, hence the - 1.
        Q_ASSERT(start == block.position() + block.length() - 1 + shift);
        const QTextBlock next = block.next();
        // The last block has no break after it, so no CR LF piece is visited for it.
        if (next.isValid() && !visit(start, 2, colors.ofBlock(next)))
            return;
        block = next;
    }
}

} // namespace

CommentDocument::CommentDocument(QTextDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_cursor(document)
{
    // Clamps the selection so that it never reaches past TextLength() after an edit.
    connect(m_document, &QTextDocument::contentsChanged, this, [this] {
        // Edits (typing, loading) may shorten the text under the selection.
        const int length = TextLength();
        m_selStart = std::min(m_selStart, length);
        m_selLength = std::min(m_selLength, length - m_selStart);
    });
}

QString CommentDocument::Text() const
{
    const QString raw = m_document->toRawText();
    const QChar* from = raw.constData();
    const qsizetype rawSize = raw.size();
    // With no breaks, the raw text already is Text().
    const qsizetype breaks = raw.count(ParagraphSeparator);
    if (breaks == 0)
        return raw;
    // Each separator becomes two characters: "ab", U+2029, "c" (4) becomes "ab\r\nc" (5).
    QString text(rawSize + breaks, Qt::Uninitialized);
    QChar* to = text.data();
    qsizetype done = 0;
    while (done < rawSize) {
        qsizetype next = QStringView(raw).indexOf(ParagraphSeparator, done);
        if (next < 0)
            next = rawSize;
        std::copy(from + done, from + next, to);
        to += next - done;
        if (next < rawSize) {
            *to++ = QLatin1Char('\r');
            *to++ = QLatin1Char('\n');
        }
        // Skips the separator itself; at the end done becomes rawSize + 1 and ends the loop.
        done = next + 1;
    }
    return text;
}

int CommentDocument::TextLength() const
{
    // characterCount() includes the final paragraph separator that Text() lacks. For blocks "ab"
    // and "c": 5 - 1 + 1 = 5.
    return m_document->characterCount() - 1 + (m_document->blockCount() - 1);
}

QTextBlock CommentDocument::blockForTextPosition(int textPosition) const
{
    // Blocks are ordered by their text start; find the last one starting at or
    // before the position.
    int low = 0;
    int high = m_document->blockCount() - 1;
    while (low < high) {
        // Rounding up makes low advance even when high = low + 1, so the loop always ends.
        const int middle = (low + high + 1) / 2;
        if (textStartOf(m_document->findBlockByNumber(middle)) <= textPosition)
            low = middle;
        else
            high = middle - 1;
    }
    return m_document->findBlockByNumber(low);
}

int CommentDocument::ToTextPosition(int documentPosition) const
{
    const QTextBlock block = m_document->findBlock(documentPosition);
    // A position past the end finds no block, so the last block's shift is used.
    return documentPosition +
           (block.isValid() ? block.blockNumber() : m_document->blockCount() - 1);
}

int CommentDocument::ToDocumentPosition(int textPosition, bool roundUp) const
{
    textPosition = std::clamp(textPosition, 0, TextLength());
    const QTextBlock block = blockForTextPosition(textPosition);
    const int offset = textPosition - textStartOf(block);
    const int textLength = block.length() - 1;
    // For "ab\r\nc", text position 2 (the CR) maps to document position 2, while 3 (the LF) gives
    // 2 or, when rounding up, 3.
    if (offset <= textLength)
        return block.position() + offset;
    // Between the CR and the LF of the line break that ends this block.
    return block.position() + textLength + (roundUp ? 1 : 0);
}

void CommentDocument::applySelectionToCursor()
{
    const int start = ToDocumentPosition(m_selStart, false);
    // Setting the position again would reset the cursor's character format and drop a colour
    // chosen for typing.
    if (m_selLength == 0 && !m_cursor.hasSelection() && m_cursor.position() == start) {
        // The caret stays where it is, and with it the format of the text
        // typed next.
        emit cursorChanged();
        return;
    }
    m_cursor.setPosition(start);
    if (m_selLength > 0)
        m_cursor.setPosition(ToDocumentPosition(m_selStart + m_selLength, true),
                             QTextCursor::KeepAnchor);
    // The caret moved, so a colour set for typing no longer applies.
    m_typingColor.reset();
    emit cursorChanged();
}

void CommentDocument::SetSelStart(int position)
{
    m_selStart = std::clamp(position, 0, TextLength());
    // A new start always clears the length; set SelLength after SelStart.
    m_selLength = 0;
    applySelectionToCursor();
}

void CommentDocument::SetSelLength(int count)
{
    // The length is limited to what lies after SelStart.
    m_selLength = std::clamp(count, 0, TextLength() - m_selStart);
    applySelectionToCursor();
}

void CommentDocument::SyncFromCursor(const QTextCursor& cursor)
{
    // A cursor of another document cannot be mapped and is ignored.
    if (cursor.document() != m_document)
        return;
    const int start = ToTextPosition(cursor.selectionStart());
    const int end = ToTextPosition(cursor.selectionEnd());
    const bool typingFormatKept = cursor.position() == m_cursor.position() &&
                                  cursor.anchor() == m_cursor.anchor() && !cursor.hasSelection();
    // Adopting this echo would reset m_typingColor right after SetSelColor set it.
    if (typingFormatKept && start == m_selStart && end - start == m_selLength)
        return; // the view only echoed what we set
    m_selStart = start;
    m_selLength = end - start;
    m_cursor = cursor;
    m_typingColor.reset();
}

ColorValue CommentDocument::ColorOf(const QTextCharFormat& format)
{
    const QBrush brush = format.foreground();
    // Text without a colour of its own is drawn in the palette's default grey.
    if (brush.style() == Qt::NoBrush)
        return DefaultTextColor;
    return FromQColor(brush.color());
}

ColorValue CommentDocument::ColorAt(int position) const
{
    const QTextBlock block = blockForTextPosition(position);
    const int offset = position - textStartOf(block);
    const int textLength = block.length() - 1;
    // On the CR or the LF: both take the format the next block starts with; past the last block,
    // the block's own.
    if (offset >= textLength) {
        const QTextBlock next = block.next();
        return ColorOf(next.isValid() ? next.charFormat() : block.charFormat());
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int fragmentStart = fragment.position() - block.position();
        if (offset < fragmentStart + fragment.length())
            return ColorOf(fragment.charFormat());
    }
    return ColorOf(block.charFormat());
}

std::vector<CommentDocument::ColorRun> CommentDocument::ColorRuns() const
{
    std::vector<ColorRun> runs;
    // At least one run a line; more where the colour changes inside lines.
    runs.reserve(std::size_t(m_document->blockCount()) * 2);
    // For grey "ab", a grey break and red "c" this gives {0, 4, grey} and {4, 1, red}.
    forEachColorPiece(m_document->begin(), [&runs](int start, int length, ColorValue color) {
        // Empty fragments add nothing and would break the merging of neighbours.
        if (length <= 0)
            return true;
        if (!runs.empty() && runs.back().color == color &&
            runs.back().start + runs.back().length == start)
            runs.back().length += length;
        else
            runs.push_back({start, length, color});
        return true;
    });
    return runs;
}

std::optional<ColorValue> CommentDocument::SelColor() const
{
    const int length = TextLength();
    // At a caret, a colour set for typing comes first, then the character before the caret, or at
    // 0 the first character.
    if (m_selLength == 0) {
        if (m_typingColor)
            return m_typingColor;
        if (length == 0)
            return ColorOf(m_cursor.charFormat());
        return ColorAt(m_selStart >= 1 ? m_selStart - 1 : 0);
    }
    const ColorValue first = ColorAt(m_selStart);
    const int end = m_selStart + m_selLength;
    // Walk the pieces from the block the selection starts in up to its end;
    // stop at the first other colour.
    bool mixed = false;
    forEachColorPiece(blockForTextPosition(m_selStart),
                      [&](int start, int pieceLength, ColorValue color) {
                          if (start >= end)
                              return false;
                          // Pieces of the starting block that end before the selection are
                          // skipped.
                          if (pieceLength <= 0 || start + pieceLength <= m_selStart)
                              return true;
                          if (color != first) {
                              mixed = true;
                              return false;
                          }
                          return true;
                      });
    // No single colour: nullopt.
    if (mixed)
        return std::nullopt;
    return first;
}

void CommentDocument::mergeFormat(const QTextCharFormat& format)
{
    if (m_cursor.hasSelection()) {
        // While set, IsFormatting() lets the editor tell this change from a change of the text.
        m_formatting = true;
        m_cursor.mergeCharFormat(format);
        m_formatting = false;
    } else {
        m_cursor.mergeCharFormat(format); // becomes the format of the text typed next
        // The view adopts cursor() so that its typing format matches.
        emit cursorChanged();
    }
}

void CommentDocument::SetSelColor(ColorValue color)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(color));
    mergeFormat(format);
    // Only a caret keeps the colour for SelColor; selected text reports its own colour.
    if (m_selLength == 0)
        m_typingColor = color;
}

QString CommentDocument::SelText() const
{
    if (m_selLength == 0)
        return {};
    // Builds the whole Text() to take the CR LF form of the selection.
    return Text().mid(m_selStart, m_selLength);
}

void CommentDocument::SetSelFontName(const QString& family)
{
    QTextCharFormat format;
    SetFontFamily(format, family);
    mergeFormat(format);
}

void CommentDocument::SetSelFont(const QString& family, double points)
{
    QTextCharFormat format;
    SetFontFamily(format, family);
    // A single merge: one change of the document.
    format.setFontPointSize(points);
    mergeFormat(format);
}

void CommentDocument::SetSelFontSize(double points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

} // namespace editor
