#pragma once

#include <QAbstractScrollArea>

namespace archive
{
class ConsoleScreen;
}

namespace app
{

// Draws the cells of a console screen: 80 columns on black in a monospaced
// font, scrollable, with a mark in the margin beside the rows of one line.
class ConsoleView final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ConsoleView(QWidget* parent = nullptr);

    // The screen to draw; it must outlive the view or be replaced first.
    // Call again after the screen has changed.
    void setScreen(const archive::ConsoleScreen* screen);
    // Marks rows [first, first + count) and scrolls them into view.
    void setMarkedRows(int first, int count);
    int firstMarkedRow() const { return m_markFirst; }
    int markedRowCount() const { return m_markCount; }

    QSize cellSize() const { return {m_cellWidth, m_cellHeight}; }
    QSize sizeHint() const override;

    // Draws rows [firstRow, firstRow + rows) onto `painter` at the origin.
    void paintRows(QPainter& painter, int firstRow, int rows) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange();
    void showMarkedRows();
    int visibleRows() const;

    const archive::ConsoleScreen* m_screen = nullptr;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
    int m_ascent = 12;
    int m_margin = 10; // the mark's column, left of the console
    int m_markFirst = 0;
    int m_markCount = 0;
};

} // namespace app
