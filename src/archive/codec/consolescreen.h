#pragma once

#include <QByteArrayView>
#include <QRgb>
#include <QString>

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace archive
{

// One character cell of the console.
struct ConsoleCell {
    char32_t character = U' '; // 0: the right half of a wide character
    quint8 foreground = 7;     // index into the 16-colour console palette
    quint8 background = 0;
    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// The text console the archiver prints a comment on, as a terminal engine
// (libvterm) shows it: 80 columns, the console's default light grey on black,
// the 16-colour palette with bold giving the bright colours, lines over 80
// columns wrapped. Rows that scroll off the top are kept, so the whole comment
// stays readable: row 0 is the first line the comment printed.
//
// Plain data, no widgets: the preview window draws the cells.
class ConsoleScreen
{
public:
    static constexpr int Columns = 80;
    // Rows of the console window, as the preview shows it at first.
    static constexpr int WindowRows = 25;

    ConsoleScreen();
    ~ConsoleScreen();
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    // Clears the console and prints `bytes`, text in code page `codePage`
    // (the bytes of the comment file). Bytes other than UTF-8 are decoded
    // first, so that what is shown is what the archive will hold.
    // Only for the comment encoder's output (EncodeComment, ConvertToOem):
    // the terminal engine's parser is not safe against arbitrary bytes.
    void Print(QByteArrayView bytes, int codePage);
    // The same for UTF-8 bytes.
    void PrintUtf8(QByteArrayView utf8);

    // Rows printed on, up to the last one the cursor or a character reached.
    int RowCount() const { return int(m_rowStarts.size()); }
    // Cells of a row as far as it holds anything; the rest is blank.
    int RowLength(int row) const;
    // A cell anywhere (blank beyond a row's end).
    ConsoleCell Cell(int row, int column) const;
    // A row's characters, blanks at its end left off (for reading in tests).
    QString RowText(int row) const;

    // Row on which line `line` (0-based) of the printed text begins, the
    // lines being separated by LF; the last line's for a larger `line`.
    int LineRow(int line) const;
    // Rows taken by line `line`: from LineRow(line) up to the next line's.
    int LineRowCount(int line) const;
    int LineCount() const { return int(m_lineRows.size()); }

    // The console's colour for a palette index (0..15).
    static QRgb PaletteColor(int index);

private:
    struct Engine;
    // A row's colours from one column on, up to the next span's column.
    struct ColorSpan {
        quint8 column;
        quint8 colors; // foreground in the low four bits, background in the high
    };
    void appendRow(std::span<const ConsoleCell> cells);
    void clear();
    // Index of `row`'s first span in m_spans, and of the one after its last.
    std::size_t spansBegin(int row) const { return m_rowSpans[std::size_t(row)]; }
    std::size_t spansEnd(int row) const;

    std::unique_ptr<Engine> m_engine;
    // Every row's characters, one after the other: 0 for the right half of a
    // wide character; a surrogate for a character kept in m_aside (one beyond
    // UTF-16's first plane, or a lone surrogate).
    std::vector<char16_t> m_units;
    std::vector<std::pair<qsizetype, char32_t>> m_aside; // by index in m_units, ascending
    // The colours, by runs within each row: two bytes a change of colour
    // rather than a byte every cell.
    std::vector<ColorSpan> m_spans;
    std::vector<quint32> m_rowSpans;    // index in m_spans of each row's first span
    std::vector<qsizetype> m_rowStarts; // index in m_units of each row's first cell
    std::vector<int> m_lineRows;        // first row of each line
};

} // namespace archive
