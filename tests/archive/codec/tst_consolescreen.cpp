// The console the archiver prints a comment on, through the terminal engine:
// encoded comments in, cells with their colours out.
#include "archive/codec/consolescreen.h"
#include "platform/codepage.h"

#include <QTest>

using archive::ConsoleScreen;

namespace
{

// Palette indices of the console.
constexpr int Grey = 7; // the console's default text colour
// Each bold colour escape "1;3n" is expected at palette index 8 + n, so "1;31" gives 9 and "1;37"
// gives 15.
constexpr int BrightRed = 9;
constexpr int BrightGreen = 10;
constexpr int BrightYellow = 11;
constexpr int BrightBlue = 12;
constexpr int BrightCyan = 14;
constexpr int BrightWhite = 15;

// Moves the cursor four columns right without writing, so each line's text starts at column 4 and
// columns 0 to 3 read as blank grey cells.
const QByteArray Indent = "\x1b[4C";
const QByteArray Red = "\x1b[1;31m";
const QByteArray Yellow = "\x1b[1;33m";

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

class TestConsoleScreen : public QObject
{
    Q_OBJECT
private slots:
    void cells_data();
    void cells();
    void rows_data();
    void rows();
    void longCommentKeepsEveryRow();
    void linesMapToRows();
    void everyCellOfARowReadsBack();
};

// Each row prints its bytes into a fresh screen and checks one cell; 65001 is the UTF-8 code page,
// 866 the DOS one.
void TestConsoleScreen::cells_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("character"); // empty: the right half of a wide one
    QTest::addColumn<int>("foreground");

    const QByteArray redAb = Indent + Red + "ab";
    QTest::newRow("indent is blank") << redAb << 65001 << 0 << 0 << " " << Grey;
    QTest::newRow("bold red is bright red") << redAb << 65001 << 0 << 4 << "a" << BrightRed;
    QTest::newRow("colour stays in force") << redAb << 65001 << 0 << 5 << "b" << BrightRed;
    // Column 79 is the console's last column, since 4 + 76 letters fill a row exactly.
    QTest::newRow("beyond the text is blank") << redAb << 65001 << 0 << 79 << " " << Grey;

    const QByteArray blackThenRed = Indent + "x" + Red + "y";
    QTest::newRow("uncoloured run is grey") << blackThenRed << 65001 << 0 << 4 << "x" << Grey;
    QTest::newRow("then red") << blackThenRed << 65001 << 0 << 5 << "y" << BrightRed;

    const QByteArray twoColours = Indent + Red + "a" + Yellow + "b";
    QTest::newRow("yellow after red") << twoColours << 65001 << 0 << 5 << "b" << BrightYellow;
    QTest::newRow("white") << Indent + "\x1b[1;37mw" << 65001 << 0 << 4 << "w" << BrightWhite;
    // The reset comes after the last letter, so it leaves the cells already written in cyan.
    QTest::newRow("cyan, then reset at the end")
        << Indent + "\x1b[1;36mab\x1b[0m" << 65001 << 0 << 5 << "b" << BrightCyan;

    // The line break: CR LF and the next line's indent.
    const QByteArray twoLines = Indent + Red + "ab\r\n" + Indent + "cd";
    // CR LF returns to column 0 of the next row, so column 3 is still inside the new indent.
    QTest::newRow("second line indented") << twoLines << 65001 << 1 << 3 << " " << Grey;
    // The line break does not reset the colour set on the line before.
    QTest::newRow("second line keeps the colour")
        << twoLines << 65001 << 1 << 4 << "c" << BrightRed;

    // 4 + 77 columns: the 77th letter wraps to column 0 of the next row.
    const QByteArray wide = Indent + QByteArray(76, 'x') + "W";
    QTest::newRow("last column of the console") << wide << 65001 << 0 << 79 << "x" << Grey;
    // The 77th letter no longer fits after 4 + 76 columns and lands at row 1, column 0.
    QTest::newRow("wrapped to the next row") << wide << 65001 << 1 << 0 << "W" << Grey;
    // Exactly 80 columns and a line break: no empty row between.
    const QByteArray full = Indent + QByteArray(76, 'x') + "\r\n" + Indent + "y";
    // The wrap left pending by the full row is taken up by CR LF, so the next line is row 1, not
    // row 2.
    QTest::newRow("full row, then the break") << full << 65001 << 1 << 4 << "y" << Grey;

    const QByteArray cyrillic = Indent + "\x1b[1;32m" + utf8(QStringLiteral("Жёлтый ╔═╗"));
    QTest::newRow("Cyrillic") << cyrillic << 65001 << 0 << 5 << "ё" << BrightGreen;
    // Six Cyrillic letters take columns 4 to 9 and the space column 10, so "╔" is at 11.
    QTest::newRow("box drawing") << cyrillic << 65001 << 0 << 11 << "╔" << BrightGreen;
    // The DOS code page's bytes are shown as the characters they stand for.
    const QByteArray dos = platform::codepage::FromUnicode(
        866, QString::fromUtf8(Indent + "\x1b[1;34m") + QStringLiteral("Жёлтый ╔═╗ €"));
    QTest::newRow("866: Cyrillic") << dos << 866 << 0 << 4 << "Ж" << BrightBlue;
    QTest::newRow("866: box drawing") << dos << 866 << 0 << 12 << "═" << BrightBlue;
    // "╗" is at 13 and the space at 14, so column 15 holds the euro sign's place and reads back as
    // "?".
    QTest::newRow("866: what it lacks is \"?\"") << dos << 866 << 0 << 15 << "?" << BrightBlue;
    // Tab stops every eight columns: from 4 the first tab goes to 8 where "x" is written, the
    // second to 16.
    QTest::newRow("tab to the next stop") << Indent + "\tx\ty" << 65001 << 0 << 16 << "y" << Grey;
    const QByteArray ideographs = Indent + utf8(QStringLiteral("日本"));
    QTest::newRow("wide character") << ideographs << 65001 << 0 << 6 << "本" << Grey;
    // "本" covers columns 6 and 7, and its right half holds character 0, read back as an empty
    // string.
    QTest::newRow("its right half") << ideographs << 65001 << 0 << 7 << "" << Grey;
    // Beyond UTF-16's first plane, and wide: the next letter two columns on.
    const QByteArray emoji = Indent + Red + utf8(QStringLiteral("😀x"));
    // Two UTF-16 units in the text, yet one cell holds the whole code point and covers columns 4
    // and 5.
    QTest::newRow("character beyond the first plane")
        << emoji << 65001 << 0 << 4 << "😀" << BrightRed;
    QTest::newRow("after it") << emoji << 65001 << 0 << 6 << "x" << BrightRed;
}

void TestConsoleScreen::cells()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, character);
    QFETCH(int, foreground);
    ConsoleScreen screen;
    screen.Print(bytes, codePage);
    const archive::ConsoleCell cell = screen.Cell(row, column);
    // Character 0 marks the right half of a wide character and becomes the empty string the data
    // expects.
    const QString shown = cell.character ? QString::fromUcs4(&cell.character, 1) : QString();
    QCOMPARE(shown, character);
    QCOMPARE(int(cell.foreground), foreground);
    // No case in cells_data sets a background, so every one expects 0.
    QCOMPARE(int(cell.background), 0);
}

// Row text holds only what was written: a line with nothing but the indent reads as empty, and an
// empty print still gives one empty row.
void TestConsoleScreen::rows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("one line") << Indent + "ab" << QStringList{QStringLiteral("    ab")};
    // The first row is 80 columns wide, and the wrapped "yz" starts at column 0 with no indent.
    QTest::newRow("wrapped line") << Indent + QByteArray(76, 'x') + "yz"
                                  << QStringList{QStringLiteral("    ") + QString(76, u'x'),
                                                 QStringLiteral("yz")};
    QTest::newRow("empty lines") << Indent + "\r\n" + Indent + "\r\n" + Indent + "c"
                                 << QStringList{QString(), QString(), QStringLiteral("    c")};
    QTest::newRow("line break at the end")
        << Indent + "a\r\n" + Indent << QStringList{QStringLiteral("    a"), QString()};
    QTest::newRow("nothing") << QByteArray() << QStringList{QString()};
}

void TestConsoleScreen::rows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    ConsoleScreen screen;
    screen.Print(bytes, 65001);
    QStringList shown;
    // Reading every row RowCount reports also checks the number of rows against the list.
    for (int row = 0; row < screen.RowCount(); ++row)
        shown << screen.RowText(row);
    QCOMPARE(shown, rows);
}

void TestConsoleScreen::longCommentKeepsEveryRow()
{
    // Far more lines than the console window has rows: none is lost, and a
    // second comment replaces the first completely.
    QByteArray bytes = Indent + Red;
    for (int line = 0; line < 300; ++line)
        bytes += "line " + QByteArray::number(line) + "\r\n" + Indent;
    bytes += "end";
    ConsoleScreen screen;
    screen.Print(bytes, 65001);
    QCOMPARE(screen.RowCount(), 301);
    QCOMPARE(screen.RowText(0), QStringLiteral("    line 0"));
    QCOMPARE(screen.RowText(150), QStringLiteral("    line 150"));
    QCOMPARE(screen.RowText(300), QStringLiteral("    end"));
    // The colour is set once at the start and still holds 299 lines later.
    QCOMPARE(int(screen.Cell(299, 4).foreground), BrightRed);

    // A second Print starts over: one row, and the colour back to grey.
    screen.Print(Indent + "x", 65001);
    QCOMPARE(screen.RowCount(), 1);
    QCOMPARE(screen.RowText(0), QStringLiteral("    x"));
    QCOMPARE(int(screen.Cell(0, 4).foreground), Grey);
}

void TestConsoleScreen::linesMapToRows()
{
    // Line 0 wraps over three rows, line 1 is empty, line 2 is short.
    const QByteArray bytes =
        Indent + QByteArray(200, 'a') + "\r\n" + Indent + "\r\n" + Indent + "c";
    ConsoleScreen screen;
    screen.Print(bytes, 65001);
    QCOMPARE(screen.LineCount(), 3);
    QCOMPARE(screen.LineRow(0), 0);
    QCOMPARE(screen.LineRowCount(0), 3);
    QCOMPARE(screen.LineRow(1), 3);
    QCOMPARE(screen.LineRowCount(1), 1);
    QCOMPARE(screen.LineRow(2), 4);
    QCOMPARE(screen.LineRow(9), 4); // past the end: the last line
    QCOMPARE(screen.RowText(4), QStringLiteral("    c"));
}

void TestConsoleScreen::everyCellOfARowReadsBack()
{
    // The colours change every cell or two, across a wide character and one
    // beyond the first plane; reverse video gives a background.
    const QByteArray bytes = Indent + Red + "ab" + Yellow + utf8(QStringLiteral("日")) +
                             "\x1b[0mc" + "\x1b[7md\x1b[0m" + Red + utf8(QStringLiteral("😀e")) +
                             "\x1b[0m";
    struct Expected {
        QString character; // empty: the right half of a wide one
        int foreground;
        int background;
    };
    // Columns in order: indent 0 to 3, "ab" 4 and 5, "日" 6 and 7, "c" 8, "d" 9, "😀" 10 and 11, "e"
    // 12.
    const QList<Expected> row{
        {" ", Grey, 0},      {" ", Grey, 0},      {" ", Grey, 0},          {" ", Grey, 0},
        {"a", BrightRed, 0}, {"b", BrightRed, 0}, {"日", BrightYellow, 0}, {"", BrightYellow, 0},
        {"c", Grey, 0},      {"d", 0, Grey},      {"😀", BrightRed, 0},     {"", BrightRed, 0},
        {"e", BrightRed, 0}, {" ", Grey, 0}, // beyond the row's end
    };
    ConsoleScreen screen;
    screen.Print(bytes, 65001);
    QCOMPARE(screen.RowCount(), 1);
    // Thirteen columns are written, 0 to 12, so column 13 lies beyond the row and is blank grey.
    QCOMPARE(screen.RowLength(0), 13);
    for (int column = 0; column < row.size(); ++column) {
        const archive::ConsoleCell cell = screen.Cell(0, column);
        const QString shown = cell.character ? QString::fromUcs4(&cell.character, 1) : QString();
        QCOMPARE(shown, row[column].character);
        QCOMPARE(int(cell.foreground), row[column].foreground);
        QCOMPARE(int(cell.background), row[column].background);
    }
}

// Runs the test slots in order with a core application and no GUI.
QTEST_GUILESS_MAIN(TestConsoleScreen)
#include "tst_consolescreen.moc"
