#include "archive/consolescreen.h"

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

// Rows of the engine's own screen. A comment holds no sequence that moves the
// cursor up or to a row (control characters never reach it), so the rows above
// the cursor are never written again once it has left them: they go to the
// kept rows at once, and scrolling the engine's screen moves one row of cells
// instead of a whole window. (With one row the engine clears the row instead
// of scrolling it off, and the row would be lost.)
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

ConsoleCell toCell(const VTermScreenCell& cell)
{
    ConsoleCell result;
    const uint32_t first = cell.chars[0];
    if (first == uint32_t(-1))
        result.character = 0; // the right half of a wide character
    else
        result.character = first == 0 ? U' ' : char32_t(first);
    // Bold on the default colour is the console's bright white.
    const quint8 defaultForeground =
        cell.attrs.bold ? DefaultForeground + Bright : DefaultForeground;
    result.foreground = paletteIndex(cell.fg, defaultForeground);
    result.background = paletteIndex(cell.bg, DefaultBackground);
    if (cell.attrs.reverse)
        std::swap(result.foreground, result.background);
    return result;
}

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

struct ConsoleScreen::Engine {
    VTerm* terminal = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* state = nullptr;
    VTermScreenCallbacks callbacks{};

    // A row scrolls off the top of the window: keep it.
    static int pushLine(int columns, const VTermScreenCell* cells, void* user)
    {
        auto* owner = static_cast<ConsoleScreen*>(user);
        std::array<ConsoleCell, Columns> row;
        const int count = std::min(columns, int(Columns));
        for (int i = 0; i < count; ++i)
            row[std::size_t(i)] = toCell(cells[i]);
        owner->appendRow(trimmed(std::span<const ConsoleCell>(row.data(), std::size_t(count))));
        return 1;
    }

    explicit Engine(ConsoleScreen* owner)
    {
        terminal = vterm_new(EngineRows, Columns);
        vterm_set_utf8(terminal, 1);
        screen = vterm_obtain_screen(terminal);
        state = vterm_obtain_state(terminal);
        callbacks.sb_pushline = &Engine::pushLine;
        vterm_screen_set_callbacks(screen, &callbacks, owner);
        // Whole rows are damaged, not single cells: nothing here listens.
        vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
    }
    ~Engine() { vterm_free(terminal); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void reset()
    {
        vterm_screen_reset(screen, 1);
        for (int i = 0; i < 16; ++i) {
            const VTermColor color = rgbColor(ConsolePalette[std::size_t(i)]);
            vterm_state_set_palette_color(state, i, &color);
        }
        const VTermColor foreground = rgbColor(ConsolePalette[DefaultForeground]);
        const VTermColor background = rgbColor(ConsolePalette[DefaultBackground]);
        vterm_state_set_default_colors(state, &foreground, &background);
        vterm_state_set_bold_highbright(state, 1);
    }

    VTermPos cursor() const
    {
        VTermPos position;
        vterm_state_get_cursorpos(state, &position);
        return position;
    }
};

ConsoleScreen::ConsoleScreen() : m_engine(std::make_unique<Engine>(this))
{
    clear();
}

ConsoleScreen::~ConsoleScreen() = default;

void ConsoleScreen::clear()
{
    m_engine->reset();
    m_cells.clear();
    m_beyondBmp.clear();
    m_rowStarts.clear();
    m_lineRows.clear();
}

void ConsoleScreen::appendRow(std::span<const ConsoleCell> cells)
{
    m_rowStarts.push_back(qsizetype(m_cells.size()));
    for (const ConsoleCell& cell : cells) {
        const bool beyondBmp = cell.character > 0xFFFF;
        if (beyondBmp)
            m_beyondBmp.emplace_back(qsizetype(m_cells.size()), cell.character);
        m_cells.push_back({beyondBmp ? u'\xFFFD' : char16_t(cell.character),
                           quint8((cell.foreground & 15) | (cell.background << 4)), beyondBmp});
    }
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
    m_cells.reserve(std::size_t(utf8.size()) + 2 * Columns);
    // Fed a line at a time, to note the row every line begins on.
    m_lineRows.push_back(0);
    const char* const data = utf8.data();
    const qsizetype size = utf8.size();
    qsizetype from = 0;
    while (from < size) {
        const void* found = std::memchr(data + from, '\n', std::size_t(size - from));
        const qsizetype end = found ? static_cast<const char*>(found) - data + 1 : size;
        vterm_input_write(m_engine->terminal, data + from, std::size_t(end - from));
        from = end;
        if (found)
            m_lineRows.push_back(RowCount() + m_engine->cursor().row);
    }

    // The rows still in the window, up to the cursor's or the last one written.
    const VTermPos cursor = m_engine->cursor();
    std::array<std::array<ConsoleCell, Columns>, EngineRows> window;
    int lastRow = cursor.row;
    for (int row = 0; row < EngineRows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            VTermScreenCell cell;
            vterm_screen_get_cell(m_engine->screen, VTermPos{row, column}, &cell);
            window[std::size_t(row)][std::size_t(column)] = toCell(cell);
        }
        if (row > lastRow && !trimmed(window[std::size_t(row)]).empty())
            lastRow = row;
    }
    for (int row = 0; row <= lastRow; ++row)
        appendRow(trimmed(window[std::size_t(row)]));
}

int ConsoleScreen::RowLength(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    const qsizetype end =
        row + 1 < RowCount() ? m_rowStarts[std::size_t(row) + 1] : qsizetype(m_cells.size());
    return int(end - m_rowStarts[std::size_t(row)]);
}

ConsoleCell ConsoleScreen::Cell(int row, int column) const
{
    if (column < 0 || column >= RowLength(row))
        return {};
    const qsizetype index = m_rowStarts[std::size_t(row)] + column;
    const StoredCell& stored = m_cells[std::size_t(index)];
    ConsoleCell cell;
    cell.character = stored.unit;
    if (stored.beyondBmp) {
        const auto found = std::lower_bound(m_beyondBmp.begin(), m_beyondBmp.end(), index,
                                            [](const std::pair<qsizetype, char32_t>& entry,
                                               qsizetype at) { return entry.first < at; });
        if (found != m_beyondBmp.end() && found->first == index)
            cell.character = found->second;
    }
    cell.foreground = stored.colors & 15;
    cell.background = stored.colors >> 4;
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
