/*
 * Checks CommentDocument, the model over a QTextDocument that reports its text with each paragraph
 * separator as CR LF and takes and gives selections and colours in those text positions. Most
 * checks wrap a fresh QTextDocument, fill it through fillSample and read Text, the position maps,
 * the selection or the colour runs back. A paragraph separator is one document position but two
 * text positions, so text position 3 in "ab" CR LF "c" lies inside the break. Selections are
 * always set start first, then length, and edits made with a QTextCursor straight on the wrapped
 * document show up in the model at once.
 */
#include "editor/commentdocument.h"
#include "editor/palette.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using editor::ColorValue;
using editor::CommentDocument;

namespace
{

constexpr ColorValue Red = 0x0000FF;
constexpr ColorValue Green = 0x00FF00;
constexpr ColorValue Yellow = 0x00FFFF;
// Grey is the editor's default text colour, which characters inserted with no foreground report,
// as the selColor rows for a and b show.
constexpr ColorValue Grey = editor::DefaultTextColor;

// Builds "ab" CR LF "c" with a, b grey, the line break red and c yellow, the
// way a user gets it: type ab, pick red, press Enter, pick yellow, type c.
void fillSample(CommentDocument& model)
{
    // The cursor starts in the empty document and each insert moves it on, so the pieces follow
    // one another.
    QTextCursor cursor(model.document());
    cursor.insertText(QStringLiteral("ab"));
    QTextCharFormat red;
    red.setForeground(editor::ToQColor(Red));
    // The char format given to insertBlock colours the new paragraph separator, which Text shows
    // as the red CR LF.
    cursor.insertBlock(QTextBlockFormat(), red);
    QTextCharFormat yellow;
    yellow.setForeground(editor::ToQColor(Yellow));
    cursor.insertText(QStringLiteral("c"), yellow);
}

} // namespace

class TestCommentDocument : public QObject
{
    Q_OBJECT
private slots:
    void textAndLength();
    void positionMap_data();
    void positionMap();
    void selColor_data();
    void selColor();
    void selectionWritesClampAndSelText();
    void setSelColorOverLineBreakColoursIt();
    void setSelColorAtCaretColoursTypedText();
    void fontWritesKeepColours();
    void colorRunsCoverTheText();
    void colorRunsAndSelColorAgreeWithColorAt();
};

void TestCommentDocument::textAndLength()
{
    QTextDocument document;
    CommentDocument model(&document);
    // An empty document has empty text and length 0.
    QCOMPARE(model.Text(), QString());
    QCOMPARE(model.TextLength(), 0);
    fillSample(model);
    QCOMPARE(model.Text(), QStringLiteral("ab\r\nc"));
    QCOMPARE(model.TextLength(), 5);
    // A fresh cursor sits at position 0, so this goes before "ab"; each "\n" becomes a paragraph
    // separator and so a CR LF of its own: 1 + 2 + 2 + 1 + 5 = 11 characters.
    QTextCursor(&document).insertText(QStringLiteral("x\n\ny"));
    QCOMPARE(model.Text(), QStringLiteral("x\r\n\r\nyab\r\nc"));
    // TextLength is compared with the size of Text rather than a literal, so the two cannot drift
    // apart.
    QCOMPARE(model.TextLength(), model.Text().size());
    // A no-break space is text, not a space.
    QTextCursor(&document).insertText(QString(QChar(0xA0)));
    QCOMPARE(model.Text().at(0), QChar(0xA0));
}

void TestCommentDocument::positionMap_data()
{
    QTest::addColumn<int>("textPosition");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("back"); // text position of `down`
    // "ab" CR LF "c": document positions a0 b1 sep2 c3, text a0 b1 CR2 LF3 c4
    QTest::newRow("start") << 0 << 0 << 0 << 0;
    QTest::newRow("before CR") << 2 << 2 << 2 << 2;
    // Text position 3 falls between CR and LF: rounded down it is the separator at document 2,
    // rounded up the c at 3, and document 2 maps back to the CR at text 2.
    QTest::newRow("between CR and LF") << 3 << 2 << 3 << 2;
    QTest::newRow("after LF") << 4 << 3 << 3 << 4;
    QTest::newRow("end") << 5 << 4 << 4 << 5;
    // Out-of-range positions clamp: 99 to the document end 4 and the text end 5, -3 to 0 in both.
    QTest::newRow("past the end") << 99 << 4 << 4 << 5;
    QTest::newRow("negative") << -3 << 0 << 0 << 0;
}

void TestCommentDocument::positionMap()
{
    QFETCH(int, textPosition);
    QFETCH(int, down);
    QFETCH(int, up);
    QFETCH(int, back);
    QTextDocument document;
    CommentDocument model(&document);
    fillSample(model);
    // false rounds a position inside a CR LF down, true rounds it up.
    QCOMPARE(model.ToDocumentPosition(textPosition, false), down);
    QCOMPARE(model.ToDocumentPosition(textPosition, true), up);
    QCOMPARE(model.ToTextPosition(down), back);
}

void TestCommentDocument::selColor_data()
{
    // A length of 0 is a caret; hasColor false means the selection mixes colours and SelColor is
    // empty.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("hasColor");
    QTest::addColumn<int>("color");
    // A caret reports the colour of the character before it, or at position 0 the first
    // character's.
    QTest::newRow("caret at 0: first character") << 0 << 0 << true << Grey;
    QTest::newRow("caret after b") << 2 << 0 << true << Grey;
    // Positions 3 and 4 follow the CR and the LF, both red; at 5 the caret follows the yellow c.
    QTest::newRow("caret after CR") << 3 << 0 << true << Red;
    QTest::newRow("caret after LF") << 4 << 0 << true << Red;
    QTest::newRow("caret at end") << 5 << 0 << true << Yellow;
    QTest::newRow("one character a") << 0 << 1 << true << Grey;
    QTest::newRow("CR alone") << 2 << 1 << true << Red;
    QTest::newRow("LF alone") << 3 << 1 << true << Red;
    QTest::newRow("CR LF") << 2 << 2 << true << Red;
    QTest::newRow("c alone") << 4 << 1 << true << Yellow;
    QTest::newRow("a b") << 0 << 2 << true << Grey;
    // b is grey and the CR red, so there is no single colour.
    QTest::newRow("b CR: mixed") << 1 << 2 << false << 0;
    QTest::newRow("LF c: mixed") << 3 << 2 << false << 0;
    QTest::newRow("all: mixed") << 0 << 5 << false << 0;
    // A length past the end clamps to the c alone.
    QTest::newRow("length past the end") << 4 << 50 << true << Yellow;
}

void TestCommentDocument::selColor()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, hasColor);
    QFETCH(int, color);
    QTextDocument document;
    CommentDocument model(&document);
    fillSample(model);
    model.SetSelStart(start);
    model.SetSelLength(length);
    const std::optional<ColorValue> reported = model.SelColor();
    QCOMPARE(reported.has_value(), hasColor);
    if (hasColor)
        QCOMPARE(*reported, color);
    else
        QCOMPARE(editor::FindPaletteEntry(reported), 0);
}

void TestCommentDocument::selectionWritesClampAndSelText()
{
    QTextDocument document;
    CommentDocument model(&document);
    fillSample(model);
    // Text position 3 is between CR and LF, so the two characters selected are the LF and c.
    model.SetSelStart(3);
    model.SetSelLength(2);
    QCOMPARE(model.SelText(), QStringLiteral("\nc"));
    // The document selection is widened to whole paragraph separators.
    QCOMPARE(model.cursor().selectionStart(), 2);
    QCOMPARE(model.cursor().selectionEnd(), 4);
    // 42 clamps to the text end 5 and the length to 0, leaving nothing selected.
    model.SetSelStart(42);
    QCOMPARE(model.SelStart(), 5);
    QCOMPARE(model.SelLength(), 0);
    QCOMPARE(model.SelText(), QString());
    model.SetSelStart(1);
    // From position 1 only 4 characters are left, so 1000 clamps to 4.
    model.SetSelLength(1000);
    QCOMPARE(model.SelLength(), 4);
    QCOMPARE(model.SelText(), QStringLiteral("b\r\nc"));
    // A selection made in the view comes back in text positions.
    QTextCursor view(&document);
    view.setPosition(1);
    view.setPosition(4, QTextCursor::KeepAnchor);
    // Document 1..4 (b, separator, c) maps to text 1..5, so the length counts the CR LF as two.
    model.SyncFromCursor(view);
    QCOMPARE(model.SelStart(), 1);
    QCOMPARE(model.SelLength(), 4);
}

void TestCommentDocument::setSelColorOverLineBreakColoursIt()
{
    QTextDocument document;
    CommentDocument model(&document);
    fillSample(model);
    model.SetSelStart(1);
    model.SetSelLength(2); // b and the CR: the whole break takes the colour
    model.SetSelColor(Green);
    // Positions 2 and 3 are the CR and LF: the whole separator turns green though only the CR was
    // selected, while a and c keep their colours.
    QCOMPARE(model.ColorAt(1), Green);
    QCOMPARE(model.ColorAt(2), Green);
    QCOMPARE(model.ColorAt(3), Green);
    QCOMPARE(model.ColorAt(0), Grey);
    QCOMPARE(model.ColorAt(4), Yellow);
    // Colouring changes formats only; the text stays as it was.
    QCOMPARE(model.Text(), QStringLiteral("ab\r\nc"));
}

void TestCommentDocument::setSelColorAtCaretColoursTypedText()
{
    QTextDocument document;
    CommentDocument model(&document);
    fillSample(model);
    model.SetSelStart(2);
    // With no selection the colour goes to the caret, and SelColor reports it at once.
    model.SetSelColor(Green);
    QCOMPARE(model.SelColor(), std::optional<ColorValue>(Green));
    // The copy of the model's cursor carries the chosen colour, so the z it inserts at 2 is green
    // while b before it stays grey.
    QTextCursor typing = model.cursor();
    typing.insertText(QStringLiteral("z"));
    QCOMPARE(model.Text(), QStringLiteral("abz\r\nc"));
    QCOMPARE(model.ColorAt(2), Green);
    QCOMPARE(model.ColorAt(1), Grey);
}

void TestCommentDocument::fontWritesKeepColours()
{
    QTextDocument document;
    CommentDocument model(&document);
    fillSample(model);
    // Runs are taken before the font writes, so their equality afterwards shows that font changes
    // leave colours alone.
    const auto before = model.ColorRuns();
    model.SetSelStart(0);
    model.SetSelLength(model.TextLength());
    model.SetSelFontName(QStringLiteral("Courier New"));
    model.SetSelFontSize(8);
    QCOMPARE(model.ColorRuns(), before);
    // Every fragment of every block is checked, so no piece may keep its old family or size.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList(),
                     QStringList{QStringLiteral("Courier New")});
            QCOMPARE(it.fragment().charFormat().fontPointSize(), 8.0);
        }
}

void TestCommentDocument::colorRunsCoverTheText()
{
    QTextDocument document;
    CommentDocument model(&document);
    // An empty document has no runs at all, not one empty run.
    QVERIFY(model.ColorRuns().empty());
    fillSample(model);
    // Runs are in text positions: the break is one red run of length 2 covering CR and LF.
    const std::vector<CommentDocument::ColorRun> expected{
        {0, 2, Grey}, {2, 2, Red}, {4, 1, Yellow}};
    QCOMPARE(model.ColorRuns(), expected);
}

void TestCommentDocument::colorRunsAndSelColorAgreeWithColorAt()
{
    // Several lines, an empty one, a colour running over a line break, two
    // fragments of one colour side by side with another format.
    QTextDocument document;
    CommentDocument model(&document);
    // Built up as ab red, cd green, a green break, ef green, a yellow break, a red break after the
    // empty line, g red, h red and bold, ij with no colour.
    QTextCursor cursor(&document);
    auto coloured = [](ColorValue color) {
        QTextCharFormat format;
        format.setForeground(editor::ToQColor(color));
        return format;
    };
    cursor.insertText(QStringLiteral("ab"), coloured(Red));
    cursor.insertText(QStringLiteral("cd"), coloured(Green));
    cursor.insertBlock(QTextBlockFormat(), coloured(Green));
    cursor.insertText(QStringLiteral("ef"), coloured(Green));
    cursor.insertBlock(QTextBlockFormat(), coloured(Yellow));
    cursor.insertBlock(QTextBlockFormat(), coloured(Red));
    QTextCharFormat bold = coloured(Red);
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("g"), coloured(Red));
    cursor.insertText(QStringLiteral("h"), bold);
    cursor.insertText(QStringLiteral("ij"), QTextCharFormat());
    const int length = model.TextLength();
    // 4 + 2 + 2 + 2 + 2 + 4 gives a length of 16.
    QCOMPARE(model.Text(), QStringLiteral("abcd\r\nef\r\n\r\nghij"));

    // The runs cover the text end to end and match the colour of every character.
    const std::vector<CommentDocument::ColorRun> runs = model.ColorRuns();
    std::vector<ColorValue> perCharacter;
    // Each run must start where the one before ended, so a gap or an overlap fails here.
    for (const CommentDocument::ColorRun& run : runs) {
        QCOMPARE(run.start, int(perCharacter.size()));
        perCharacter.insert(perCharacter.end(), std::size_t(run.length), run.color);
    }
    QCOMPARE(int(perCharacter.size()), length);
    for (int position = 0; position < length; ++position)
        QCOMPARE(model.ColorAt(position), perCharacter[std::size_t(position)]);
    // cd, the green break and ef join one green run of 6; the red break, g and the bold h join one
    // red run of 4, though h is a fragment of its own with another format.
    QCOMPARE(runs.size(), std::size_t(5)); // Red, Green, Yellow, Red, Grey

    // Every selection: one colour when all its characters share it.
    for (int start = 0; start < length; ++start) {
        for (int count = 1; start + count <= length; ++count) {
            model.SetSelStart(start);
            model.SetSelLength(count);
            const auto first = perCharacter.begin() + start;
            const bool single =
                std::all_of(first, first + count, [&](ColorValue c) { return c == *first; });
            const std::optional<ColorValue> reported = model.SelColor();
            // A single colour must be reported exactly; a mixed selection must report nothing.
            const bool agrees = single ? reported == *first : !reported.has_value();
            QVERIFY2(agrees, qPrintable(QStringLiteral("selection %1+%2").arg(start).arg(count)));
        }
    }
}

QTEST_MAIN(TestCommentDocument)
#include "tst_commentdocument.moc"
