/*
 * Draws the character cells of a ConsoleScreen in a scrolling widget, one text row per line in a
 * monospace font, and marks a band of rows with a bar in the left margin. The vertical scroll bar
 * counts rows and the horizontal one counts pixels. updateScrollRange sets both from the screen's
 * row count and the viewport size, and runs again after setScreen and on every resize.
 * setMarkedRows and resizes call showMarkedRows, which keeps the marked band in view. paintEvent
 * paints the rows starting at the vertical scroll value through paintRows, shifted left by the
 * horizontal value.
 */
#include "app/consoleview.h"

#include "archive/codec/consolescreen.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace app
{

using archive::ConsoleCell;
using archive::ConsoleScreen;

ConsoleView::ConsoleView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ConsoleView"));
    // A font with Cyrillic and box drawing, every glyph one cell wide.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(10);
    setFont(font);
    const QFontMetrics metrics(font);
    // The cell size is the advance of 'M' and the line height. Both are clamped to at least 1
    // because visibleRows and paintEvent divide by the height.
    m_cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_cellHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    // The margin, one cell plus two pixels, leaves room for the mark bar that paintRows draws at x
    // = 2.
    m_margin = m_cellWidth + 2;

    QPalette black = viewport()->palette();
    black.setColor(QPalette::Window, Qt::black);
    viewport()->setPalette(black);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills the whole viewport black itself, so Qt does not need to clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ConsoleView::sizeHint() const
{
    // The hint fits every column plus the margin, the vertical scroll bar and both frame edges, so
    // no horizontal scrolling is needed at this size.
    const int width = m_margin + ConsoleScreen::Columns * m_cellWidth +
                      verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    const int height = ConsoleScreen::WindowRows * m_cellHeight + 2 * frameWidth();
    return {width, height};
}

void ConsoleView::setScreen(const ConsoleScreen* screen)
{
    m_screen = screen;
    updateScrollRange();
    viewport()->update();
}

void ConsoleView::setMarkedRows(int first, int count)
{
    // Returning early on unchanged marks stops the view from scrolling back to them after the user
    // has scrolled away.
    if (first == m_markFirst && count == m_markCount)
        return;
    m_markFirst = first;
    m_markCount = count;
    showMarkedRows();
    viewport()->update();
}

void ConsoleView::showMarkedRows()
{
    // Scroll as little as needed.
    QScrollBar* bar = verticalScrollBar();
    const int rows = visibleRows();
    const int shown = std::min(m_markCount, rows);
    // Example: 20 visible rows, scroll value 0, marks at row 30 with count 5. Since 35 > 20, the
    // value becomes 15 and the marks sit at the bottom. A band taller than the view is cut to
    // `rows`, so its first row lands at the top.
    if (m_markFirst < bar->value())
        bar->setValue(m_markFirst);
    else if (m_markFirst + shown > bar->value() + rows)
        bar->setValue(m_markFirst + shown - rows);
}

int ConsoleView::visibleRows() const
{
    return std::max(1, viewport()->height() / m_cellHeight);
}

void ConsoleView::updateScrollRange()
{
    const int rows = m_screen ? m_screen->RowCount() : 0;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(visibleRows());
    vertical->setSingleStep(1);
    // The maximum is the row count minus the visible rows, so the last page ends on the last row.
    // A null or short screen gives the range 0..0.
    vertical->setRange(0, std::max(0, rows - visibleRows()));
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = m_margin + ConsoleScreen::Columns * m_cellWidth;
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_cellWidth);
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
}

void ConsoleView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    // Fewer rows may fit now: the marked ones stay in view.
    showMarkedRows();
}

void ConsoleView::paintRows(QPainter& painter, int firstRow, int rows) const
{
    const QColor markColor(0x30, 0x90, 0xD0);
    painter.setFont(font());
    QString run;
    for (int i = 0; i < rows; ++i) {
        const int row = firstRow + i;
        const int top = i * m_cellHeight;
        // The mark bar is drawn before the row check, so marks also show on rows past the screen's
        // end.
        if (row >= m_markFirst && row < m_markFirst + m_markCount)
            painter.fillRect(2, top, m_margin - 5, m_cellHeight, markColor);
        if (!m_screen || row >= m_screen->RowCount())
            continue;
        // Rows longer than Columns are cut off because `cells` is a fixed-size array.
        const std::size_t count =
            std::size_t(std::min(m_screen->RowLength(row), int(ConsoleScreen::Columns)));
        std::array<ConsoleCell, ConsoleScreen::Columns> cells;
        for (std::size_t column = 0; column < count; ++column)
            cells[column] = m_screen->Cell(row, int(column));
        std::size_t at = 0;
        while (at < count) {
            // A run of cells in one pair of colours.
            const ConsoleCell& first = cells[at];
            std::size_t end = at;
            run.clear();
            while (end < count && cells[end].foreground == first.foreground &&
                   cells[end].background == first.background) {
                // Code points above 0xFFFF go in as a surrogate pair. A zero character adds
                // nothing to the run, but `end` still advances, so later runs stay on the cell
                // grid.
                if (const char32_t c = cells[end].character; c >= 0x10000) {
                    run += QChar(QChar::highSurrogate(c));
                    run += QChar(QChar::lowSurrogate(c));
                } else if (c != 0) {
                    run += QChar(char16_t(c));
                }
                ++end;
            }
            const int x = m_margin + int(at) * m_cellWidth;
            // Background 0 is not filled; it stays the black painted by paintEvent.
            if (first.background != 0)
                painter.fillRect(x, top, int(end - at) * m_cellWidth, m_cellHeight,
                                 QColor(ConsoleScreen::PaletteColor(first.background)));
            // A run of blanks draws no text, since its background is already filled.
            if (!run.trimmed().isEmpty()) {
                painter.setPen(QColor(ConsoleScreen::PaletteColor(first.foreground)));
                painter.drawText(x, top + m_ascent, run);
            }
            at = end;
        }
    }
}

void ConsoleView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::black);
    painter.translate(-horizontalScrollBar()->value(), 0);
    // The extra row covers a partly visible row at the bottom.
    const int rows = viewport()->height() / m_cellHeight + 1;
    paintRows(painter, verticalScrollBar()->value(), rows);
}

} // namespace app
