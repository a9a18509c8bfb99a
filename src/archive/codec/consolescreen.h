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
    // A cell as kept, in four bytes: a character beyond UTF-16's first plane
    // is kept aside, by the cell's index.
    struct StoredCell {
        char16_t unit;  // the character, 0 for the right half of a wide one
        quint8 colors;  // foreground in the low four bits, background in the high
        bool beyondBmp; // the character is in m_beyondBmp
    };
    void appendRow(std::span<const ConsoleCell> cells);
    void clear();

    std::unique_ptr<Engine> m_engine;
    std::vector<StoredCell> m_cells; // every row's cells, one after the other
    std::vector<std::pair<qsizetype, char32_t>> m_beyondBmp; // by cell index, ascending
    std::vector<qsizetype> m_rowStarts;                      // index of each row's first cell
    std::vector<int> m_lineRows;                             // first row of each line
};

} // namespace archive
