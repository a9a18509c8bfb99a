/*
 * Checks that the comment encoder turns the editor's coloured text into console text. That text
 * has a four-column cursor-forward indent (ESC[4C) at the start and after every line break, and a
 * bright SGR sequence where a palette colour begins. Black or uncoloured text after a colour is
 * written as a reset, line breaks as CR LF, and a closing reset follows once any colour was
 * written. Cases are typed into a CommentEditor's model through type(), or given as raw text with
 * colour runs. The bytes must agree across the fast EncodeComment, the reference WalkSelection and
 * EncodeCommentInEditor, which works through the widget. Other tests cover dropped control
 * characters, the plain form, letters outside ASCII, a seeded random comparison, and the editor
 * being hidden during its scan and restored afterwards.
 */
#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"
#include "editor/encodeineditor.h"
#include "editor/palette.h"
#include "kit/colors.h"
#include "platform/codepage.h"
#include "reference/selectionwalk.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>

using editor::ColorValue;
using editor::CommentDocument;

namespace
{

constexpr int NoColor = -1; // text typed before any colour command (no brush)
constexpr ColorValue Black = 0;
constexpr ColorValue Grey = 0x808080; // not in the palette
using namespace kit::color;

// Types `pieces` into the editor, piece i in colours[i]; "\r\n" in a piece is
// a line break, which takes that piece's colour.
void type(CommentDocument& model, const QStringList& pieces, const QList<int>& colours)
{
    // The cursor moves to the end, so each call appends to whatever the document already holds.
    QTextCursor cursor(model.document());
    cursor.movePosition(QTextCursor::End);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A fresh format per piece keeps one piece's colour from carrying into the next;
        // insertText applies exactly this format to the inserted text.
        QTextCharFormat format;
        if (colours.at(i) != NoColor)
            format.setForeground(editor::ToQColor(colours.at(i)));
        cursor.insertText(pieces.at(i), format);
    }
}

// Compares the reference walk's UTF-16 result with the editor's UTF-8 bytes when the comment code
// page is 65001.
QByteArray fromUtf16(const QString& text)
{
    return text.toUtf8();
}

} // namespace

class TestCommentEncoder : public QObject
{
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void colourDueAtLineFeedFollowsTheIndent();
    void emptyComment();
    void controlCharactersAreLeftOut_data();
    void controlCharactersAreLeftOut();
    void lineBreaksOnly();
    void plainForm_data();
    void plainForm();
    void lettersOutsideAscii_data();
    void lettersOutsideAscii();
    void agreesWithSelectionWalk();
    void editorHiddenDuringScanAndRestored();
};

void TestCommentEncoder::examples_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<int>>("colours");
    QTest::addColumn<QByteArray>("expected");

    // Every piece in these rows is ASCII, so Latin-1 suffices and the expected bytes are the same
    // in UTF-8 and in an OEM code page.
    const auto s = [](const char* text) { return QString::fromLatin1(text); };
    // The 31 bytes are ESC[4C (4), ESC[1;31m (7), ab (2), CR LF (2), ESC[4C (4), ESC[1;33m (7), c
    // (1) and ESC[0m (4). The red line break needs no sequence of its own.
    QTest::newRow("line break red, c yellow: 31 bytes")
        << QStringList{s("ab"), s("\r\n"), s("c")} << QList<int>{Red, Red, Yellow}
        << QByteArray::fromHex("1b5b34431b5b313b33316d61620d0a1b5b34431b5b313b33336d631b5b306d");
    // Black after a colour is written as ESC[0m, placed before the line break, and the comment
    // still ends with a reset.
    QTest::newRow("black line break after red: reset before it")
        << QStringList{s("ab"), s("\r\nc")} << QList<int>{Red, Black}
        << QByteArray("\x1b[4C"
                      "\x1b[1;31m"
                      "ab"
                      "\x1b[0m"
                      "\r\n"
                      "\x1b[4C"
                      "c"
                      "\x1b[0m");
    QTest::newRow("black x, red y") << QStringList{s("x"), s("y")} << QList<int>{Black, Red}
                                    << QByteArray("\x1b[4C"
                                                  "x"
                                                  "\x1b[1;31m"
                                                  "y"
                                                  "\x1b[0m");
    // A colour outside the palette at the very start writes nothing, as black does.
    QTest::newRow("grey a, red b") << QStringList{s("a"), s("b")} << QList<int>{Grey, Red}
                                   << QByteArray("\x1b[4C"
                                                 "a"
                                                 "\x1b[1;31m"
                                                 "b"
                                                 "\x1b[0m");
    // With no sequence written anywhere, no closing reset follows.
    QTest::newRow("grey a, grey b") << QStringList{s("a"), s("b")} << QList<int>{Grey, Grey}
                                    << QByteArray("\x1b[4C"
                                                  "ab");
    QTest::newRow("red a, black b, red c")
        << QStringList{s("a"), s("b"), s("c")} << QList<int>{Red, Black, Red}
        << QByteArray("\x1b[4C"
                      "\x1b[1;31m"
                      "a"
                      "\x1b[0m"
                      "b"
                      "\x1b[1;31m"
                      "c"
                      "\x1b[0m");
    QTest::newRow("single red a") << QStringList{s("a")} << QList<int>{Red}
                                  << QByteArray("\x1b[4C"
                                                "\x1b[1;31m"
                                                "a"
                                                "\x1b[0m");

    // The palette in this order maps to SGR codes 37, 31, 33, 32, 34, 35, 36: DarkBlue is 34 and
    // Blue is 36.
    QTest::newRow("all seven colours in table order")
        << QStringList{s("1"), s("2"), s("3"), s("4"), s("5"), s("6"), s("7")}
        << QList<int>{White, Red, Yellow, Green, DarkBlue, Violet, Blue}
        << QByteArray("\x1b[4C"
                      "\x1b[1;37m"
                      "1"
                      "\x1b[1;31m"
                      "2"
                      "\x1b[1;33m"
                      "3"
                      "\x1b[1;32m"
                      "4"
                      "\x1b[1;34m"
                      "5"
                      "\x1b[1;35m"
                      "6"
                      "\x1b[1;36m"
                      "7"
                      "\x1b[0m");
    QTest::newRow("uncoloured and black text only: no reset")
        << QStringList{s("ab"), s("\r\nc")} << QList<int>{NoColor, Black}
        << QByteArray("\x1b[4C"
                      "ab\r\n"
                      "\x1b[4C"
                      "c");
    QTest::newRow("uncoloured text, then red")
        << QStringList{s("ab"), s("c")} << QList<int>{NoColor, Red}
        << QByteArray("\x1b[4C"
                      "ab"
                      "\x1b[1;31m"
                      "c"
                      "\x1b[0m");
    // As a new user colours one word: the rest, never coloured, is the
    // console's own colour again.
    QTest::newRow("red word, then uncoloured text")
        << QStringList{s("one"), s(" two three four")} << QList<int>{Red, NoColor}
        << QByteArray("\x1b[4C"
                      "\x1b[1;31m"
                      "one"
                      "\x1b[0m"
                      " two three four"
                      "\x1b[0m");
    // Uncoloured text after a colour is written as a reset, like black, and the next colour starts
    // afresh.
    QTest::newRow("uncoloured, red, uncoloured, yellow")
        << QStringList{s("a"), s("b"), s("c"), s("d")} << QList<int>{NoColor, Red, NoColor, Yellow}
        << QByteArray("\x1b[4C"
                      "a"
                      "\x1b[1;31m"
                      "b"
                      "\x1b[0m"
                      "c"
                      "\x1b[1;33m"
                      "d"
                      "\x1b[0m");
    // After yellow, off-palette grey repeats yellow's sequence once at the change; further grey
    // text writes nothing more.
    QTest::newRow("grey after yellow repeats yellow")
        << QStringList{s("a"), s("b"), s("c")} << QList<int>{Yellow, Grey, Grey}
        << QByteArray("\x1b[4C"
                      "\x1b[1;33m"
                      "a"
                      "\x1b[1;33m"
                      "bc"
                      "\x1b[0m");
    // The new colour's sequence goes before CR LF, so no sequence sits inside the line break, and
    // it is not repeated after the indent.
    QTest::newRow("colour changing at the CR goes before CR LF")
        << QStringList{s("a"), s("\r\nb")} << QList<int>{Red, Yellow}
        << QByteArray("\x1b[4C"
                      "\x1b[1;31m"
                      "a"
                      "\x1b[1;33m"
                      "\r\n"
                      "\x1b[4C"
                      "b"
                      "\x1b[0m");
    // Each line break, even one closing an empty line, gets its own indent, while the colour is
    // set only once.
    QTest::newRow("empty lines, each indented once")
        << QStringList{s("a\r\n\r\nb")} << QList<int>{Green}
        << QByteArray("\x1b[4C"
                      "\x1b[1;32m"
                      "a\r\n"
                      "\x1b[4C"
                      "\r\n"
                      "\x1b[4C"
                      "b"
                      "\x1b[0m");
    // A trailing line break still gets the next line's indent, and the closing reset comes after
    // it.
    QTest::newRow("leading and trailing line breaks")
        << QStringList{s("\r\na\r\n")} << QList<int>{Violet}
        << QByteArray("\x1b[4C"
                      "\x1b[1;35m"
                      "\r\n"
                      "\x1b[4C"
                      "a\r\n"
                      "\x1b[4C"
                      "\x1b[0m");
}

void TestCommentEncoder::examples()
{
    QFETCH(QStringList, pieces);
    QFETCH(QList<int>, colours);
    QFETCH(QByteArray, expected);

    // The model is taken from the editor, so EncodeCommentInEditor below works on the same text
    // and colours.
    editor::CommentEditor commentEditor;
    CommentDocument& model = commentEditor.model();
    type(model, pieces, colours);
    const QString text = model.Text();
    QVERIFY(!text.isEmpty());

    // The fast encoder, the reference selection walk and the widget-based encoder must all give
    // the same bytes.
    QCOMPARE(archive::ConvertToOem(archive::EncodeComment(model)), expected);
    QCOMPARE(archive::ConvertToOem(reference::WalkSelection(model, text)), expected);
    QCOMPARE(editor::EncodeCommentInEditor(commentEditor), expected);
}

void TestCommentEncoder::colourDueAtLineFeedFollowsTheIndent()
{
    // The editor gives CR and LF one colour; a caller that splits them gets the
    // LF's sequence after the indent, not inside the line break.
    const QString text = QStringLiteral("a\r\nb");
    // Red covers a and CR, yellow covers LF and b. CR LF is still written whole, and yellow's
    // sequence comes after the next indent.
    const std::vector<CommentDocument::ColorRun> runs{{0, 2, Red}, {2, 2, Yellow}};
    QCOMPARE(archive::EncodeComment(text, runs),
             QStringLiteral("\x1b[4C\x1b[1;31ma\r\n\x1b[4C\x1b[1;33mb\x1b[0m"));
    // A CR alone is still a line break; an LF alone is kept as it is.
    const std::vector<CommentDocument::ColorRun> one{{0, 5, Red}};
    // The text is a, CR, b, LF, c: the lone CR becomes CR LF plus an indent, while the lone LF
    // passes through with no indent after it.
    QCOMPARE(archive::EncodeComment(QStringLiteral("a\rb\nc"), one),
             QStringLiteral("\x1b[4C\x1b[1;31ma\r\n\x1b[4Cb\nc\x1b[0m"));
}

void TestCommentEncoder::emptyComment()
{
    editor::CommentEditor commentEditor;
    CommentDocument& model = commentEditor.model();
    model.SetSelColor(Red); // a colour picked on the empty editor writes nothing
    // The indent alone is what an empty comment encodes to.
    QCOMPARE(archive::EncodeComment(model), archive::IndentSequence.toString());
    QCOMPARE(editor::EncodeCommentInEditor(commentEditor), QByteArray("\x1b[4C"));
}

void TestCommentEncoder::controlCharactersAreLeftOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("runs"); // start, length, colour, ...
    QTest::addColumn<QString>("expected");
    // Code units 0–6 are a, ESC, [31m and BEL; 7–8 are 0x9B and U+202E; from 9 come b, U+2066, c,
    // U+FFFC, DEL, tab and d. ESC, BEL, 0x9B, the bidi controls, U+FFFC and DEL are dropped,
    // leaving [31m as text, while the tab stays. The green run covers only dropped characters, so
    // green is never written and red is not repeated.
    QTest::newRow("inside runs; a run of them alone changes nothing")
        << QString::fromUtf16(u"a\x1b[31m\x07\x9b\u202Eb\u2066c\uFFFC\x7f\td")
        << QList<int>{0, 7, Red, 7, 2, Green, 9, 8, Red}
        << QString::fromUtf16(u"\x1b[4C\x1b[1;31ma[31mbc\td\x1b[0m");
    // When every coloured character is dropped, the colour is never written, so no reset is
    // either.
    QTest::newRow("nothing but them: no sequence, no reset")
        << QString::fromUtf16(u"\x1b\x07\x1a\0") << QList<int>{0, 4, Red}
        << QString::fromUtf16(u"\x1b[4C");
    // The middle line holds only a dropped ESC: its red is never written, the line still gets its
    // indent, and b goes on in yellow with no new sequence.
    QTest::newRow("between lines")
        << QString::fromUtf16(u"a\r\n\x1b\r\nb")
        << QList<int>{0, 3, Yellow, 3, 1, Red, 4, 3, Yellow}
        << QString::fromUtf16(u"\x1b[4C\x1b[1;33ma\r\n\x1b[4C\r\n\x1b[4Cb\x1b[0m");
}

void TestCommentEncoder::controlCharactersAreLeftOut()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, runs);
    QFETCH(QString, expected);
    std::vector<CommentDocument::ColorRun> colorRuns;
    // Runs arrive flattened as start, length and colour triples; an incomplete triple at the end
    // is ignored.
    for (qsizetype i = 0; i + 2 < runs.size(); i += 3)
        colorRuns.push_back({runs[i], runs[i + 1], runs[i + 2]});
    QCOMPARE(archive::EncodeComment(text, colorRuns), expected);
}

void TestCommentEncoder::plainForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("runs"); // start, length, colour, ...
    QTest::addColumn<QString>("expected");
    // The plain style writes the text alone, with no indent, no colour sequence and no reset.
    QTest::newRow("colours and line breaks: the text alone")
        << QStringLiteral("ab\r\nc") << QList<int>{0, 4, Red, 4, 1, Yellow}
        << QStringLiteral("ab\r\nc");
    // Line breaks follow the console form's rule: a lone CR becomes CR LF, and a lone LF is kept
    // as it is.
    QTest::newRow("a lone CR is a line break, a lone LF stays")
        << QStringLiteral("a\rb\nc") << QList<int>{0, 5, Red} << QStringLiteral("a\r\nb\nc");
    // The same characters are dropped as in the console form; only ESC goes from ESC[31m, so [31m
    // stays as text.
    QTest::newRow("left-out characters stay out")
        << QString::fromUtf16(u"\x1b[31ma\x07\u202E\r\n\tЯ\uFFFC") << QList<int>{0, 13, Green}
        << QString::fromUtf16(u"[31ma\r\n\tЯ");
    // The console form of empty text is just the indent; removing the indent leaves nothing.
    QTest::newRow("empty: no indent") << QString() << QList<int>{} << QString();
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\n") << QList<int>{0, 4, Blue}
                                 << QStringLiteral("\r\n\r\n");
}

// The plain form is the console form with every escape sequence taken out.
void TestCommentEncoder::plainForm()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, runs);
    QFETCH(QString, expected);
    std::vector<CommentDocument::ColorRun> colorRuns;
    for (qsizetype i = 0; i + 2 < runs.size(); i += 3)
        colorRuns.push_back({runs[i], runs[i + 1], runs[i + 2]});
    const QString plain = archive::EncodeComment(text, colorRuns, archive::EncodeStyle::Plain);
    QCOMPARE(plain, expected);
    QVERIFY(!plain.contains(QChar(0x1b)));
    // Matches ESC [ digits-and-semicolons letter, which covers the indent ESC[4C as well as
    // colours and the reset. The regex is static, so it is compiled once for all rows.
    static const QRegularExpression sequence(QStringLiteral("\x1b\\[[0-9;]*[A-Za-z]"));
    QCOMPARE(plain, archive::EncodeComment(text, colorRuns).remove(sequence));
}

void TestCommentEncoder::lineBreaksOnly()
{
    // Far more line breaks than the output buffer is first sized for.
    editor::CommentEditor commentEditor;
    CommentDocument& model = commentEditor.model();
    // 500 red line breaks give one colour sequence, CR LF plus an indent per break, then the
    // reset: 4 + 7 + 500 × 6 + 4 = 3015 bytes.
    type(model, {QStringLiteral("\r\n").repeated(500)}, {Red});
    QCOMPARE(editor::EncodeCommentInEditor(commentEditor), QByteArray("\x1b[4C"
                                                                      "\x1b[1;31m") +
                                                               QByteArray("\r\n"
                                                                          "\x1b[4C")
                                                                   .repeated(500) +
                                                               QByteArray("\x1b[0m"));
    // Each of 700 lone CRs grows into CR LF plus an indent, six characters, so 4200 of the 4215
    // output characters come from three-character-wide growth of one-character input.
    const QString crs(700, QLatin1Char('\r'));
    const std::vector<CommentDocument::ColorRun> runs{{0, 700, Red}};
    QCOMPARE(archive::EncodeComment(crs, runs), QStringLiteral("\x1b[4C\x1b[1;31m") +
                                                    QStringLiteral("\r\n\x1b[4C").repeated(700) +
                                                    QStringLiteral("\x1b[0m"));
}

void TestCommentEncoder::lettersOutsideAscii_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QByteArray>("expected"); // UTF-8, the archiver's text here
    QTest::newRow("Cyrillic") << QStringLiteral("Привет")
                              << QByteArray::fromHex("d09fd180d0b8d0b2d0b5d182");
    // x is one byte; U+1F600 and U+10348 each take four bytes in UTF-8 and a surrogate pair in
    // UTF-16.
    QTest::newRow("outside the BMP")
        << QString::fromUcs4(U"x\U0001F600\U00010348") << QByteArray::fromHex("78f09f9880f0908d88");
}

void TestCommentEncoder::lettersOutsideAscii()
{
    QFETCH(QString, letters);
    QFETCH(QByteArray, expected);
    // These bytes hold only when the comment goes out in UTF-8, so the row is skipped otherwise.
    if (platform::codepage::CommentCodePage() != 65001)
        QSKIP("the comment goes out in the OEM code page on this system");

    editor::CommentEditor commentEditor;
    CommentDocument& model = commentEditor.model();
    // Red letters, then a blue line break and blue letters: blue's sequence, ESC[1;36m, comes
    // before CR LF.
    type(model, {letters, QStringLiteral("\r\n") + letters}, {Red, Blue});
    const QByteArray prefix("\x1b[4C"
                            "\x1b[1;31m");
    const QByteArray encoded = editor::EncodeCommentInEditor(commentEditor);
    QCOMPARE(encoded, prefix + expected +
                          "\x1b[1;36m"
                          "\r\n"
                          "\x1b[4C" +
                          expected + "\x1b[0m");
    // The editor's bytes must decode back to exactly the fast encoder's string.
    QCOMPARE(platform::codepage::ToUnicode(65001, encoded),
             archive::EncodeComment(model)); // valid UTF-8 throughout
    // fromUtf16 turns the reference walk into UTF-8 bytes for the same comparison.
    QCOMPARE(fromUtf16(reference::WalkSelection(model, model.Text())), encoded);
}

void TestCommentEncoder::agreesWithSelectionWalk()
{
    const QList<ColorValue> palette{White, Red, Yellow, Green, DarkBlue, Violet, Blue};
    const QString letters = QStringLiteral("abcXYZ 019.-ЖжЁёЯя\u00A0€");
    // A fixed seed makes every round repeat exactly, so any failing round can be run again.
    QRandomGenerator random(20240611);

    editor::CommentEditor commentEditor;
    CommentDocument& model = commentEditor.model();
    for (int round = 0; round < 300; ++round) {
        // Each round starts from an empty editor.
        commentEditor.clear();
        // There are 1–12 pieces of 1–8 elements each. An element is a line break one time in
        // twenty, an emoji (a surrogate pair) one in twenty, and otherwise a letter; the letters
        // include Cyrillic, a no-break space and €.
        const int pieceCount = 1 + int(random.bounded(12));
        QStringList pieces;
        QList<int> colours;
        for (int p = 0; p < pieceCount; ++p) {
            QString piece;
            const int size = 1 + int(random.bounded(8));
            for (int k = 0; k < size; ++k) {
                const quint32 pick = random.bounded(20);
                if (pick == 0)
                    piece += QStringLiteral("\r\n");
                else if (pick == 1)
                    piece += QString::fromUcs4(U"\U0001F600");
                else
                    piece += letters.at(random.bounded(letters.size()));
            }
            pieces << piece;
            // Colours are none one time in six, black one in six, any 24-bit value one in six
            // (almost always off the palette), and a palette colour the rest.
            switch (random.bounded(6)) {
            case 0:
                colours << NoColor;
                break;
            case 1:
                colours << Black;
                break;
            case 2:
                colours << int(random.bounded(0x1000000));
                break;
            default:
                colours << palette.at(random.bounded(palette.size()));
            }
        }
        type(model, pieces, colours);
        const QString text = model.Text();
        // Text and colour runs are kept, to show afterwards that encoding left both unchanged.
        const auto runsBefore = model.ColorRuns();
        model.SetSelStart(int(random.bounded(text.size())));
        model.SetSelLength(2);
        // Start and length are read back after being set, so the checks hold whatever values the
        // model keeps, even for a start near the end.
        const int selStart = model.SelStart();
        const int selLength = model.SelLength();

        const QString fast = archive::EncodeComment(model);
        QCOMPARE(model.SelStart(), selStart); // the fast encoder does not move the selection
        QCOMPARE(model.SelLength(), selLength);
        const QString walked = reference::WalkSelection(model, text);
        // On a mismatch the round's inputs are logged first, so the case can be rebuilt.
        if (fast != walked)
            qWarning() << "round" << round << "pieces" << pieces << "colours" << colours;
        QCOMPARE(fast, walked);
        QCOMPARE(model.Text(), text);
        QCOMPARE(model.ColorRuns(), runsBefore);
    }
}

void TestCommentEncoder::editorHiddenDuringScanAndRestored()
{
    QWidget window;
    window.resize(200, 120);
    // The editor is created after the label and covers the whole window, so the label is seen only
    // while the editor is hidden.
    auto* workLabel = new QLabel(QStringLiteral("Идет обработка..."), &window);
    workLabel->setGeometry(10, 40, 180, 30);
    auto* commentEditor = new editor::CommentEditor(&window);
    commentEditor->setGeometry(0, 0, 200, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Count the paints the label gets while the editor is hidden.
    struct PaintWatch : QObject {
        editor::CommentEditor* editor = nullptr;
        int paintsWhileHidden = 0;
        // Returning false lets every paint reach the label; the filter only counts.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !editor->isVisible())
                ++paintsWhileHidden;
            return false;
        }
    } watch;
    watch.editor = commentEditor;
    workLabel->installEventFilter(&watch);

    CommentDocument& model = commentEditor->model();
    type(model, {QStringLiteral("ab"), QStringLiteral("\r\nc")}, {Red, Yellow});
    const QString text = model.Text();
    const auto runs = model.ColorRuns();
    model.SetSelStart(1);
    model.SetSelLength(2);
    // Pending events are handled before encoding, and the editor must have stayed visible
    // throughout.
    QCoreApplication::processEvents();
    QCOMPARE(watch.paintsWhileHidden, 0);

    // The label must then be painted while the editor is hidden for its scan, so events are
    // processed during it.
    const QByteArray encoded = editor::EncodeCommentInEditor(*commentEditor);
    QCOMPARE(encoded, QByteArray("\x1b[4C"
                                 "\x1b[1;31m"
                                 "ab"
                                 "\x1b[1;33m"
                                 "\r\n"
                                 "\x1b[4C"
                                 "c"
                                 "\x1b[0m"));
    QVERIFY(watch.paintsWhileHidden > 0);
    QVERIFY(commentEditor->isVisible());
    QCOMPARE(model.Text(), text);
    QCOMPARE(model.ColorRuns(), runs);
    // Text and colours come back as before, but the selection set to 1..3 does not: the caret ends
    // collapsed at the end of the text.
    QCOMPARE(model.SelStart(), text.size());
    QCOMPARE(model.SelLength(), 0);
    QVERIFY(!commentEditor->textCursor().hasSelection());
    QCOMPARE(commentEditor->textCursor().position(),
             model.ToDocumentPosition(int(text.size()), false));
}

QTEST_MAIN(TestCommentEncoder)
#include "tst_commentencoder.moc"
