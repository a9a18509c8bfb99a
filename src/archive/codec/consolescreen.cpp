#include "archive/codec/consolescreen.h"

#include "platform/codepage.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace archive
{

namespace
{

// The console's 16 colours in ANSI order (SGR 30-37, then their bright forms).
constexpr std::array<QRgb, 16> ConsolePalette{
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
constexpr quint8 DefaultForeground = 7; // light grey
constexpr quint8 DefaultBackground = 0; // black
constexpr quint8 Bright = 8;

// Rows of the engine's window. A comment holds no sequence that moves the
// cursor up or to a row (control characters never reach it), so a row is
// never written again once the cursor has left it: it goes to the kept rows
// as it scrolls off, and a line feed moves one row of cells, not a screenful.
constexpr int EngineRows = 2;

VTermColor rgbColor(QRgb rgb)
{
    VTermColor color;
    vterm_color_rgb(&color, quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb)));
    return color;
}

// The palette entry nearest to an RGB colour (only a colour sequence the
// comment never holds gives one).
quint8 nearestIndex(const VTermColor& color)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(ConsolePalette[std::size_t(i)]) - color.rgb.red;
        const int dg = qGreen(ConsolePalette[std::size_t(i)]) - color.rgb.green;
        const int db = qBlue(ConsolePalette[std::size_t(i)]) - color.rgb.blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return quint8(best);
}

quint8 paletteIndex(const VTermColor& color, quint8 fallback)
{
    if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color))
        return fallback;
    if (VTERM_COLOR_IS_INDEXED(&color))
        return color.indexed.idx < 16 ? color.indexed.idx : quint8(color.indexed.idx & 15);
    return nearestIndex(color);
}

// The pen the engine writes with, as its state layer reports it.
struct Pen {
    VTermColor foreground{};
    VTermColor background{};
    bool bold = false;
    bool reverse = false;
};

bool isBlank(const ConsoleCell& cell)
{
    return cell.character == U' ' && cell.background == DefaultBackground;
}

// A row without its blank end.
std::span<const ConsoleCell> trimmed(std::span<const ConsoleCell> cells)
{
    std::size_t used = cells.size();
    while (used > 0 && isBlank(cells[used - 1]))
        --used;
    return cells.first(used);
}

} // namespace

// The terminal engine's state layer (parser, cursor, wrapping, tab stops,
// colour sequences) writing into a window of cells of our own; rows that
// scroll off its top go to the kept rows.
struct ConsoleScreen::Engine {
    using Row = std::array<ConsoleCell, Columns>;

    ConsoleScreen& owner;
    VTerm* terminal = nullptr;
    VTermState* state = nullptr;
    VTermStateCallbacks callbacks{};
    std::array<Row, EngineRows> window{};
    Pen pen;

    static Engine& of(void* user) { return *static_cast<Engine*>(user); }

    ConsoleCell cellOf(char32_t character) const
    {
        ConsoleCell cell;
        cell.character = character;
        // Bold on the default colour is the console's bright white.
        cell.foreground =
            paletteIndex(pen.foreground, pen.bold ? DefaultForeground + Bright : DefaultForeground);
        cell.background = paletteIndex(pen.background, DefaultBackground);
        if (pen.reverse)
            std::swap(cell.foreground, cell.background);
        return cell;
    }

    static bool inWindow(int row, int column)
    {
        return row >= 0 && row < EngineRows && column >= 0 && column < Columns;
    }

    static int putGlyph(VTermGlyphInfo* info, VTermPos pos, void* user)
    {
        Engine& engine = of(user);
        if (!inWindow(pos.row, pos.col))
            return 1;
        Row& row = engine.window[std::size_t(pos.row)];
        const char32_t first = info->chars && info->chars[0] ? char32_t(info->chars[0]) : U' ';
        row[std::size_t(pos.col)] = engine.cellOf(first);
        // The right half of a wide character.
        for (int i = 1; i < info->width && pos.col + i < Columns; ++i)
            row[std::size_t(pos.col + i)] = engine.cellOf(0);
        return 1;
    }

    static int setPenAttr(VTermAttr attribute, VTermValue* value, void* user)
    {
        Pen& pen = of(user).pen;
        switch (attribute) {
        case VTERM_ATTR_BOLD:
            pen.bold = value->boolean != 0;
            break;
        case VTERM_ATTR_REVERSE:
            pen.reverse = value->boolean != 0;
            break;
        case VTERM_ATTR_FOREGROUND:
            pen.foreground = value->color;
            break;
        case VTERM_ATTR_BACKGROUND:
            pen.background = value->color;
            break;
        default:
            break;
        }
        return 1;
    }

    // Erased cells take the pen's background, as a console's do.
    static int erase(VTermRect rect, int, void* user)
    {
        Engine& engine = of(user);
        ConsoleCell blank = engine.cellOf(U' ');
        blank.foreground = DefaultForeground;
        for (int row = rect.start_row; row < rect.end_row; ++row)
            for (int column = rect.start_col; column < rect.end_col; ++column)
                if (inWindow(row, column))
                    engine.window[std::size_t(row)][std::size_t(column)] = blank;
        return 1;
    }

    static int moveRect(VTermRect dest, VTermRect src, void* user)
    {
        Engine& engine = of(user);
        const auto copy = engine.window;
        const int rows = dest.end_row - dest.start_row;
        const int columns = dest.end_col - dest.start_col;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (inWindow(dest.start_row + r, dest.start_col + c) &&
                    inWindow(src.start_row + r, src.start_col + c))
                    engine
                        .window[std::size_t(dest.start_row + r)][std::size_t(dest.start_col + c)] =
                        copy[std::size_t(src.start_row + r)][std::size_t(src.start_col + c)];
        return 1;
    }

    // Rows about to scroll off the top of the whole window are kept; the
    // engine then moves and erases the cells through the two calls above.
    static int scrollRect(VTermRect rect, int downward, int rightward, void* user)
    {
        Engine& engine = of(user);
        if (downward > 0 && rightward == 0 && rect.start_row == 0 && rect.end_row == EngineRows &&
            rect.start_col == 0 && rect.end_col == Columns) {
            for (int row = 0; row < std::min(downward, int(EngineRows)); ++row)
                engine.owner.appendRow(trimmed(engine.window[std::size_t(row)]));
        }
        return 0;
    }

    explicit Engine(ConsoleScreen& screen) : owner(screen)
    {
        terminal = vterm_new(EngineRows, Columns);
        vterm_set_utf8(terminal, 1);
        state = vterm_obtain_state(terminal);
        callbacks.putglyph = &Engine::putGlyph;
        callbacks.setpenattr = &Engine::setPenAttr;
        callbacks.erase = &Engine::erase;
        callbacks.moverect = &Engine::moveRect;
        callbacks.scrollrect = &Engine::scrollRect;
        vterm_state_set_callbacks(state, &callbacks, this);
    }
    ~Engine() { vterm_free(terminal); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void reset()
    {
        for (int i = 0; i < 16; ++i) {
            const VTermColor color = rgbColor(ConsolePalette[std::size_t(i)]);
            vterm_state_set_palette_color(state, i, &color);
        }
        const VTermColor foreground = rgbColor(ConsolePalette[DefaultForeground]);
        const VTermColor background = rgbColor(ConsolePalette[DefaultBackground]);
        vterm_state_set_default_colors(state, &foreground, &background);
        vterm_state_set_bold_highbright(state, 1);
        for (Row& row : window)
            row.fill(ConsoleCell{});
        vterm_state_reset(state, 1);
    }

    VTermPos cursor() const
    {
        VTermPos position;
        vterm_state_get_cursorpos(state, &position);
        return position;
    }
};

ConsoleScreen::ConsoleScreen() : m_engine(std::make_unique<Engine>(*this))
{
    clear();
}

ConsoleScreen::~ConsoleScreen() = default;

void ConsoleScreen::clear()
{
    m_engine->reset();
    m_units.clear();
    m_aside.clear();
    m_spans.clear();
    m_rowSpans.clear();
    m_rowStarts.clear();
    m_lineRows.clear();
}

void ConsoleScreen::appendRow(std::span<const ConsoleCell> cells)
{
    m_rowStarts.push_back(qsizetype(m_units.size()));
    m_rowSpans.push_back(quint32(m_spans.size()));
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const ConsoleCell& cell = cells[column];
        const quint8 colors = quint8((cell.foreground & 15) | ((cell.background & 15) << 4));
        if (column == 0 || m_spans.back().colors != colors)
            m_spans.push_back({quint8(column), colors});
        const char32_t c = cell.character;
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            m_aside.emplace_back(qsizetype(m_units.size()), c);
            m_units.push_back(u'\xD800');
        } else {
            m_units.push_back(char16_t(c));
        }
    }
}

std::size_t ConsoleScreen::spansEnd(int row) const
{
    return row + 1 < RowCount() ? m_rowSpans[std::size_t(row) + 1] : m_spans.size();
}

void ConsoleScreen::Print(QByteArrayView bytes, int codePage)
{
    if (codePage == 65001) {
        PrintUtf8(bytes);
        return;
    }
    PrintUtf8(platform::codepage::ToUnicode(codePage, bytes).toUtf8());
}

void ConsoleScreen::PrintUtf8(QByteArrayView utf8)
{
    clear();
    // Room for every cell at once: a character takes at least a byte, and so
    // does a column the indent moves over. Room never written costs nothing.
    m_units.reserve(std::size_t(utf8.size()) + 2 * Columns);
    // Fed a line at a time, to note the row every line begins on.
    m_lineRows.push_back(0);
    const char* const data = utf8.data();
    const qsizetype size = utf8.size();
    qsizetype from = 0;
    while (from < size) {
        const void* found = std::memchr(data + from, '\n', std::size_t(size - from));
        const qsizetype end = found ? static_cast<const char*>(found) - data + 1 : size;
        // libvterm's parser only ever gets the bytes of the program's own
        // encoder: the indent, the palette's colour sequences and the reset,
        // around text from which every control but TAB, CR and LF is gone.
        // Bytes from outside (archive comments, ANSI files) are read by
        // EscapeParser, never by libvterm, whose parser can be overrun.
        vterm_input_write(m_engine->terminal, data + from, std::size_t(end - from));
        from = end;
        if (found)
            m_lineRows.push_back(RowCount() + m_engine->cursor().row);
    }

    // The rows still in the window, up to the cursor's or the last one written.
    int lastRow = m_engine->cursor().row;
    for (int row = lastRow + 1; row < EngineRows; ++row)
        if (!trimmed(m_engine->window[std::size_t(row)]).empty())
            lastRow = row;
    for (int row = 0; row <= std::min(lastRow, EngineRows - 1); ++row)
        appendRow(trimmed(m_engine->window[std::size_t(row)]));
}

int ConsoleScreen::RowLength(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    const qsizetype end =
        row + 1 < RowCount() ? m_rowStarts[std::size_t(row) + 1] : qsizetype(m_units.size());
    return int(end - m_rowStarts[std::size_t(row)]);
}

ConsoleCell ConsoleScreen::Cell(int row, int column) const
{
    if (column < 0 || column >= RowLength(row))
        return {};
    const qsizetype index = m_rowStarts[std::size_t(row)] + column;
    ConsoleCell cell;
    cell.character = m_units[std::size_t(index)];
    if (cell.character >= 0xD800 && cell.character <= 0xDFFF) {
        const auto found = std::lower_bound(m_aside.begin(), m_aside.end(), index,
                                            [](const std::pair<qsizetype, char32_t>& entry,
                                               qsizetype at) { return entry.first < at; });
        if (found != m_aside.end() && found->first == index)
            cell.character = found->second;
    }
    // The last span of the row that starts at or before the column (a row
    // with cells has a span at column 0).
    const auto first = m_spans.begin() + std::ptrdiff_t(spansBegin(row));
    const auto last = m_spans.begin() + std::ptrdiff_t(spansEnd(row));
    const auto after = std::upper_bound(
        first, last, column, [](int at, const ColorSpan& span) { return at < span.column; });
    const quint8 colors = std::prev(after)->colors;
    cell.foreground = colors & 15;
    cell.background = colors >> 4;
    return cell;
}

QString ConsoleScreen::RowText(int row) const
{
    QString text;
    for (int column = 0; column < RowLength(row); ++column) {
        const char32_t character = Cell(row, column).character;
        if (character != 0)
            text += QString::fromUcs4(&character, 1);
    }
    return text;
}

int ConsoleScreen::LineRow(int line) const
{
    if (m_lineRows.empty())
        return 0;
    return m_lineRows[std::size_t(std::clamp(line, 0, LineCount() - 1))];
}

int ConsoleScreen::LineRowCount(int line) const
{
    if (m_lineRows.empty())
        return 0;
    line = std::clamp(line, 0, LineCount() - 1);
    const int next = line + 1 < LineCount() ? m_lineRows[std::size_t(line) + 1] : RowCount();
    return std::max(1, next - m_lineRows[std::size_t(line)]);
}

QRgb ConsoleScreen::PaletteColor(int index)
{
    return ConsolePalette[std::size_t(std::clamp(index, 0, 15))];
}

} // namespace archive
