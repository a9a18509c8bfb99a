/*
 * Tests the RTF reader and writer against inline RTF snippets, generated documents and optional
 * shared fixture files. Most cases read bytes with files::ReadRtf into a QTextDocument. They then
 * compare either CommentDocument::Text(), which shows each line break as CR LF (hence crlf()), or
 * a per-character snapshot of brush, colour, font family and point size. files::ParseRtf is called
 * directly where the RtfContent flags truncated and tooLong matter. Round-trip cases write with
 * files::WriteRtf, read the result back and compare snapshots with difference(), which names the
 * first character that differs. Fixture cases skip when the TINTNOTE_FIXTURES environment variable
 * does not lead to an existing rtf folder.
 */
#include "editor/commentdocument.h"
#include "files/rtfreader.h"
#include "files/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using editor::ColorValue;
using editor::CommentDocument;
using editor::MakeColorValue;

namespace
{

// Check::color is an int, so -1 stays apart from every colour given in the rows. For this value,
// fixtures() requires that the characters have no brush at all rather than any particular colour.
constexpr int Auto = -1; // no foreground brush: the editor's default colour

// One character of CommentDocument::Text() with everything the comment keeps of it.
struct CharInfo {
    QChar ch;
    // True when the format has a foreground brush. An explicit colour equal to the editor default
    // and no colour at all are told apart by this flag, not by color.
    bool brush = false;
    // Zero whenever brush is false, so equality ignores whatever colour a NoBrush brush carries.
    ColorValue color = 0;
    // The first entry of the FontFamilies property, or the document default font's family when
    // none is set.
    QString family;
    // Point size as the document reports it, falling back to the default font's size; \fs16 in RTF
    // half-points gives 8.
    double points = 0;
    // Defaulted equality compares all five members, so snapshots differ as soon as one character
    // differs in any of them.
    friend bool operator==(const CharInfo&, const CharInfo&) = default;
};

// Resolves a format to what it shows: an unset family or size takes the document's default font. A
// format that leaves them unset therefore equals one that sets them to the defaults.
CharInfo infoOf(QChar ch, const QTextCharFormat& format, const QTextDocument& document)
{
    CharInfo info;
    info.ch = ch;
    const QBrush brush = format.foreground();
    // foreground() gives a NoBrush brush when no foreground was set, and that case becomes brush
    // false with colour 0.
    info.brush = brush.style() != Qt::NoBrush;
    info.color = info.brush ? editor::FromQColor(brush.color()) : 0;
    // The FontFamilies property is read directly because format() in this file sets families with
    // setFontFamilies; only the first family counts.
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    info.family = families.isEmpty() ? document.defaultFont().family() : families.first();
    // fontPointSize() is 0 when no size is set, and that selects the default font's size.
    info.points =
        format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
    return info;
}

// Every character of the text, line breaks as CR and LF with the format of the
// paragraph separator (the next block's character format).
QList<CharInfo> snapshot(const QTextDocument& document)
{
    QList<CharInfo> chars;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Fragments split a block where the format changes, so each character takes its own
        // fragment's format.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (const QChar ch : fragment.text())
                chars.append(infoOf(ch, fragment.charFormat(), document));
        }
        // No separator follows the last block: a document of n blocks yields n-1 CR LF pairs,
        // matching the breaks in Text().
        const QTextBlock next = block.next();
        if (next.isValid()) {
            // Two entries per break keep the indices in step with Text(), where each break is two
            // characters; fixtures() checks this by comparing sizes.
            chars.append(infoOf(QLatin1Char('\r'), next.charFormat(), document));
            chars.append(infoOf(QLatin1Char('\n'), next.charFormat(), document));
        }
    }
    return chars;
}

// One line per character for failure messages, such as "U+0061 auto 000000 'Arial' 10.5pt". The
// colour is printed as six hex digits even when brush is false.
QString describe(const CharInfo& c)
{
    return QStringLiteral("U+%1 %2 %3 '%4' %5pt")
        .arg(c.ch.unicode(), 4, 16, QLatin1Char('0'))
        .arg(c.brush ? QStringLiteral("brush") : QStringLiteral("auto"))
        .arg(c.color, 6, 16, QLatin1Char('0'))
        .arg(c.family)
        .arg(c.points);
}

// Empty when equal, else where and how the two differ.
QString difference(const QList<CharInfo>& expected, const QList<CharInfo>& actual)
{
    // Compares only up to the shorter length first. An earlier mismatch is reported by index,
    // while a missing or extra character at the end is reported as a length mismatch.
    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (!(expected[i] == actual[i]))
            return QStringLiteral("at %1: expected %2, got %3")
                .arg(i)
                .arg(describe(expected[i]), describe(actual[i]));
    }
    if (expected.size() != actual.size())
        return QStringLiteral("length %1 instead of %2").arg(actual.size()).arg(expected.size());
    // An empty string is the success signal that callers test with isEmpty().
    return {};
}

// The shared test data is not part of the project: it is looked for in
// ../shared/fixtures beside it, or where TINTNOTE_FIXTURES_DIR names.
constexpr const char* NoFixtures = "SKIPPED: no shared test data (rtf folder of ../shared/fixtures "
                                   "beside the project, or of -DTINTNOTE_FIXTURES_DIR=<folder>)";

// Reads the environment variable TINTNOTE_FIXTURES on each call and returns its rtf subfolder. An
// empty result, for an unset variable or a missing folder, makes the fixture tests skip.
QString fixtureDir()
{
    const QString root = qEnvironmentVariable("TINTNOTE_FIXTURES");
    if (root.isEmpty())
        return {};
    const QString dir = root + QStringLiteral("/rtf");
    // A root that exists but lacks the rtf folder counts as no fixtures at all.
    return QDir(dir).exists() ? dir : QString();
}

// Returns an empty array when the file cannot be opened. fixtures() turns that into a failure
// naming the file; an empty file looks the same.
QByteArray readFixture(const QString& name)
{
    QFile file(fixtureDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Turns each '\n' of an expected string into the CR LF pair that Text() shows for a break; "a\nb"
// (three characters) becomes "a\r\nb" (four).
QString crlf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// A fragment of the text and what its characters must carry.
struct Check {
    QString fragment;    // "\n" stands for a line break
    int color = Auto;    // Auto or a ColorValue
    QString family = {}; // empty: not checked
    double points = 0;   // 0: not checked
};

// Builds the formats inserted by writerOutput() and roundTripRandom(). nullopt leaves the
// foreground unset, which infoOf() reports as no brush.
QTextCharFormat format(std::optional<ColorValue> color, const QString& family, double points)
{
    QTextCharFormat f;
    if (color)
        f.setForeground(editor::ToQColor(*color));
    // Family and size are always set, so every generated character carries explicit values and the
    // round trip also checks that fonts and sizes survive.
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

} // namespace

// Lets QTest hold QList<Check> in a data column; QFETCH in fixtures() depends on it.
Q_DECLARE_METATYPE(QList<Check>)

class TestRtfCodec : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot fills rows for the slot of the same name without the suffix, and QTest runs
    // that slot once per row.
    void reading_data();
    void reading();
    void formats();
    void notRtf();
    void malformed_data();
    void malformed();
    void truncatedAnywhere();
    void writerOutput();
    void roundTripRandom();
    void fixtures_data();
    void fixtures();
    void fixturesReopen();
    void controlCharactersLeftOut_data();
    void controlCharactersLeftOut();
    void utf8Rtf();
    void tooLongTextIsRefused();
    void tooLongLineIsRefused_data();
    void tooLongLineIsRefused();
};

// Covers how text, breaks, escapes, code pages, Unicode escapes with their fallback counts and
// ignored destinations map to characters. Every row must read without an error message.
void TestRtfCodec::reading_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text"); // "\n" = CR LF

    QTest::newRow("plain") << QByteArray("{\\rtf1 Hello}") << QStringLiteral("Hello");
    // A final \par ends the last line rather than starting an empty one, so "a\par" gives "a" with
    // no break.
    QTest::newRow("last par adds no line")
        << QByteArray("{\\rtf1 a\\par\r\n}") << QStringLiteral("a");
    QTest::newRow("last par after formatting")
        << QByteArray("{\\rtf1 a\\par\\pard\\cf0\\f0\\fs16 }") << QStringLiteral("a");
    // Of two \par, the first ends line a and the second leaves an empty last line, so one break
    // survives.
    QTest::newRow("empty last line kept")
        << QByteArray("{\\rtf1 a\\par\\par}") << QStringLiteral("a\n");
    QTest::newRow("line and par") << QByteArray("{\\rtf1 a\\line b\\par c}")
                                  << QStringLiteral("a\nb\nc");
    // A backslash followed by a raw LF or by CR LF acts like \par.
    QTest::newRow("backslash newline is par")
        << QByteArray("{\\rtf1 a\\\nb\\\r\nc}") << QStringLiteral("a\nb\nc");
    // The explicit length of 21 keeps the trailing NUL in the array. Raw CR and LF inside the text
    // are dropped, and nothing after the closing brace is read.
    QTest::newRow("raw CR LF ignored, NUL after end")
        << QByteArray("{\\rtf1 a\r\nb\\par\r\n}\r\n\0", 21) << QStringLiteral("ab");
    QTest::newRow("escapes and tab")
        << QByteArray("{\\rtf1 \\\\ \\{x\\}\\tab y}") << QStringLiteral("\\ {x}\ty");
    // The first space only ends the control word \b; the second is text, giving a leading space.
    QTest::newRow("delimiter space eaten")
        << QByteArray("{\\rtf1\\b  two\\b0}") << QStringLiteral(" two");
    QTest::newRow("specials")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"
                      "\\~\\_\\-}")
        << QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011\u00AD");
    // Font 0 has no \fcharset, so \ansicpg1251 decodes the hex bytes.
    QTest::newRow("ansicpg decides without charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0\\'e8}")
        << QStringLiteral("При");
    // Each font's \fcharset picks the code page, so the same byte e8 comes out as three different
    // letters.
    QTest::newRow("font charset beats ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 "
                      "B;}{\\f2\\fcharset238 C;}}\\f0\\'e8\\f1\\'e8\\f2\\'e8}")
        << QStringLiteral("èиč");
    // With neither \ansicpg nor a font charset, hex bytes are decoded as code page 1252.
    QTest::newRow("no code page at all is 1252")
        << QByteArray("{\\rtf1 \\'93x\\'94}") << QStringLiteral("“x”");
    // Under code page 932 a lead byte pairs with the next byte, whether that is another \' escape
    // or a literal character such as 'A'.
    QTest::newRow("dbcs hex pair and hex plus literal")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83A}") << QStringLiteral("あア");
    QTest::newRow("dbcs through font charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset129 X;}}\\f0 "
                      "\\'c7\\'d1}")
        << QStringLiteral("한");
    QTest::newRow("unicode with fallback")
        << QByteArray("{\\rtf1 caf\\u233?s \\u-3913?\\u945a}") << QStringLiteral("cafés \uF0B7α");
    QTest::newRow("uc2 group-local, uc0")
        << QByteArray("{\\rtf1 {\\uc2\\u228\\'e8a}b\\uc0\\u8804 c}") << QStringLiteral("äb≤c");
    QTest::newRow("fallback ends at brace")
        << QByteArray("{\\rtf1\\uc3\\u1046{x}y}") << QStringLiteral("Жxy");
    // -10179 and -9047 are 0xD83D and 0xDCA9, a valid pair that becomes one character. A high
    // surrogate followed by '|', or a low surrogate standing alone, each becomes U+FFFD.
    QTest::newRow("surrogates") << QByteArray("{\\rtf1 \\u-10179?\\u-9047?|\\u-10179?x|\\u-9047?}")
                                << QStringLiteral("\U0001F4A9|\uFFFDx|\uFFFD");
    // \info, \stylesheet, \pict, \header, \footnote, \pntext and any \* group contribute no text.
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator "
                      "G;}{\\pict\\wmetafile8 0102ff}{\\header H}{\\footnote F}{\\*\\unknown U}"
                      "{\\pntext\\'b7\\tab}ok}")
        << QStringLiteral("ok");
    // Of a \field only the \fldrslt text is kept, not the instruction.
    QTest::newRow("field result kept")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
        << QStringLiteral("link");
    QTest::newRow("object result kept")
        << QByteArray("{\\rtf1{\\object\\objemb{\\*\\objdata 0102}{\\result R}junk}}")
        << QStringLiteral("R");
    QTest::newRow("bin skips braces and backslashes")
        << QByteArray("{\\rtf1 a{\\pict\\bin6 }{\\'\\x}b}") << QStringLiteral("ab");
    // Without a delimiter space, the two bytes skipped by \bin2 are X and Y.
    QTest::newRow("bin in text without space")
        << QByteArray("{\\rtf1 a\\bin2XYb}") << QStringLiteral("ab");
    // Reading stops at the brace that closes the outer group.
    QTest::newRow("text after closing brace ignored")
        << QByteArray("{\\rtf1 a}b}-") << QStringLiteral("a");
    // \fcharset2 maps byte b7 into the private-use area at U+F000 + 0xB7.
    QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 "
                                               "\\'b7}")
                                 << QStringLiteral("\uF0B7");
    // \cell becomes a tab and \row a line break, so the tab of the last cell stays before the
    // break.
    QTest::newRow("table cells") << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}")
                                 << QStringLiteral("a\tb\t\nc");
}

void TestRtfCodec::reading()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QString error;
    QVERIFY(files::ReadRtf(rtf, document, &error));
    QVERIFY(error.isEmpty());
    const CommentDocument model(&document);
    QCOMPARE(model.Text(), crlf(text));
}

// Checks character formats through snapshot(): colour table indices, font table entries, \fs in
// half-points, and how \cf0 and \plain reset them.
void TestRtfCodec::formats()
{
    // The leading ';' of the colour table leaves entry 0 empty, so \cf1 is red and \cf2 blue;
    // \fs16 is 8 pt and \fs30 is 15 pt.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff1{\\fonttbl{\\f0\\fnil\\fcharset204 "
        "Courier New;}{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}Arial "
        "CYR;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs16 ab\\cf0 c{\\cf2\\fs30 d\\par}"
        "\\plain e\\par\r\n}\r\n";
    QTextDocument document;
    QVERIFY(files::ReadRtf(rtf, document));
    const QList<CharInfo> chars = snapshot(document);
    QCOMPARE(chars.size(), 7); // a b c d CR LF e
    const QString courier = QStringLiteral("Courier New");
    const QString arial = QStringLiteral("Arial CYR");
    const ColorValue red = MakeColorValue(255, 0, 0);
    const ColorValue blue = MakeColorValue(0, 0, 255);
    QCOMPARE(chars[0], (CharInfo{u'a', true, red, courier, 8}));
    QCOMPARE(chars[1], (CharInfo{u'b', true, red, courier, 8}));
    QCOMPARE(chars[2], (CharInfo{u'c', false, 0, courier, 8})); // \cf0: no brush at all
    // Inside the group, \cf2 and \fs30 give blue at 15 pt, and the \par inside the same group
    // carries that format onto the break.
    QCOMPARE(chars[3], (CharInfo{u'd', true, blue, courier, 15}));
    QCOMPARE(chars[4], (CharInfo{u'\r', true, blue, courier, 15})); // the break of \par
    QCOMPARE(chars[5], (CharInfo{u'\n', true, blue, courier, 15}));
    QCOMPARE(chars[6], (CharInfo{u'e', false, 0, arial, 12})); // \plain: \deff1, 12 pt
    const CommentDocument model(&document);
    // A character without a brush reads back as DefaultTextColor through ColorAt; index 2 is 'c'.
    QCOMPARE(model.ColorAt(2), editor::DefaultTextColor);
}

// Input without an RTF header must fail with a message and leave the document's existing text in
// place.
void TestRtfCodec::notRtf()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("keep me"));
    // Empty input, plain text, a cut header, a header missing its backslash, and the signature
    // bytes of a PNG file.
    for (const QByteArray& data : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt"),
                                   QByteArray("{rtf1}"), QByteArray("\x89PNG\r\n\x1a\n")}) {
        QString error;
        QVERIFY2(!files::ReadRtf(data, document, &error), data.constData());
        QVERIFY(!error.isEmpty());
        QCOMPARE(document.toPlainText(), QStringLiteral("keep me"));
    }
}

// Rows that must still read successfully, with the text recovered and whether the reader reports
// the input as cut short.
void TestRtfCodec::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("truncated");

    // 100000 groups are never closed: the text inside is kept, and the input counts as truncated.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x"
                                  << QStringLiteral("x") << true;
    // The same depth closed again returns to the outer group, so y follows x and nothing is
    // truncated.
    QTest::newRow("deep nesting closed")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}"
        << QStringLiteral("xy") << false;
    // A \bin count larger than the remaining data takes the rest, so only "a" is read and
    // truncation is reported.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin2147483647 xyz}") << QStringLiteral("a")
                              << true;
    // A parameter too long for any integer on \bin also ends reading after "a", with truncation
    // reported.
    QTest::newRow("overlong number")
        << QByteArray("{\\rtf1 a\\bin99999999999999999999 b}") << QStringLiteral("a") << true;
    // A negative \bin skips nothing, and b is read.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab")
                                  << false;
    QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc2147483647\\u1046 abc}")
                             << QStringLiteral("Ж") << false;
    QTest::newRow("huge u") << QByteArray("{\\rtf1\\u99999999999 a}") << QStringLiteral("\uFFFD")
                            << false;
    // Data ending inside an escape keeps what came before it and is reported as truncated.
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a") << true;
    QTest::newRow("hex cut") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a") << true;
    // \' without hex digits yields no character, and both z and b stay text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << QStringLiteral("azzb") << false;
    QTest::newRow("extra closing braces")
        << QByteArray("{\\rtf1 a}}}}") << QStringLiteral("a") << false;
    // Stray text inside the font table yields nothing. Once the table closes, the space and the
    // group {\f1 B;} are ordinary body text.
    QTest::newRow("text in font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;} text \\par } {\\f1 B;}}") << QStringLiteral(" B;")
        << false;
    // A font table cut off inside an entry gives empty text and truncation.
    QTest::newRow("unterminated font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A") << QString() << true;
    // Colour indices outside the table, 99 and -1, leave the text readable.
    QTest::newRow("colour out of range")
        << QByteArray("{\\rtf1{\\colortbl;\\red1;}\\cf99 a\\cf-1 b}") << QStringLiteral("ab")
        << false;
    // \f7 names no table entry, so byte e9 is decoded as in code page 1252.
    QTest::newRow("font never defined")
        << QByteArray("{\\rtf1\\f7\\'e9}") << QStringLiteral("é") << false;
    // Unknown code page numbers in \ansicpg, \fcharset and \cpg still decode e9 as é.
    QTest::newRow("unsupported code pages")
        << QByteArray("{\\rtf1\\ansicpg0{\\fonttbl{\\f0\\fcharset99\\cpg77777 X;}}\\f0 \\'e9}")
        << QStringLiteral("é") << false;
}

void TestRtfCodec::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, truncated);
    QTextDocument document;
    // Starting with the opposite of the expected flag proves that ReadRtf assigns it rather than
    // leaving it untouched.
    bool wasTruncated = !truncated;
    // A null error pointer is accepted here.
    QVERIFY(files::ReadRtf(rtf, document, nullptr, &wasTruncated));
    QCOMPARE(CommentDocument(&document).Text(), text);
    QCOMPARE(wasTruncated, truncated);
}

// Any prefix of a document, and random bytes after an RTF header, read without
// trouble; a prefix never yields text that the whole document does not start with.
void TestRtfCodec::truncatedAnywhere()
{
    // The sample includes cp1251 hex bytes, a surrogate pair, control words with numbers, and a
    // \bin group. \bin3 skips the first three closing braces after it and the fourth closes \pict,
    // which is why x still follows.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs16 "
        "\\'cf\\'f0\\u-10179?\\u-9047?{\\pict\\bin3 }}}}x\\par\r\n\\cf0 y\\par\r\n}\r\n";
    files::RtfContent whole;
    QVERIFY(files::ParseRtf(rtf, whole));
    QCOMPARE(whole.text, QStringLiteral("Пр\U0001F4A9x\ny"));
    // Prefixes start at 5 bytes, the length of "{\rtf".
    for (qsizetype size = 5; size <= rtf.size(); ++size) {
        files::RtfContent part;
        QVERIFY(files::ParseRtf(rtf.first(size), part));
        // A cut number or surrogate pair may change the last two characters only.
        QVERIFY2(whole.text.startsWith(part.text.chopped(std::min<qsizetype>(2, part.text.size()))),
                 qPrintable(QString::number(size)));
        // Only the final CR LF lies after the closing brace, so a prefix missing just those bytes
        // is still complete; any shorter prefix is truncated.
        QCOMPARE(part.truncated, size < rtf.size() - 2);
    }
    // The fixed seed of 7 makes the 300 random inputs the same on every run.
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray data = "{\\rtf1 ";
        const int length = int(random.bounded(2000));
        for (int i = 0; i < length; ++i) {
            // Mostly syntax characters, so that the garbage reaches deep paths.
            static const char syntax[] = "{}\\'*;uc0123456789abfpinr-? \r\n";
            // A syntax character is picked with sizeof minus 1 so that the terminating NUL of the
            // table is never chosen.
            data += random.bounded(2) ? char(random.bounded(256))
                                      : syntax[random.bounded(int(sizeof syntax - 1))];
        }
        QTextDocument document;
        QVERIFY(files::ReadRtf(data, document));
        // Whatever was read, it writes and reads back unchanged.
        QTextDocument again;
        QVERIFY(files::ReadRtf(files::WriteRtf(document), again));
        // Comparing snapshots rather than text alone also catches colour, font and size changes
        // made by the round trip.
        const QString diff = difference(snapshot(document), snapshot(again));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

// Pins down the writer's exact bytes for a mix of Cyrillic, escapes, characters outside the code
// page, a surrogate pair, a tab and three formats.
void TestRtfCodec::writerOutput()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QString courier = QStringLiteral("Courier New");
    // Red Courier New at 8 pt; the header expected below uses \ansicpg1251 and gives both fonts
    // \fcharset204.
    cursor.insertText(QStringLiteral("Привет \\{}"), format(MakeColorValue(255, 0, 0), courier, 8));
    // No colour: the line break and the text after it are written with \cf0.
    cursor.insertText(QStringLiteral("\né€\U0001F4A9\tz"), format(std::nullopt, courier, 8));
    // An explicit DefaultTextColor gets its own colour table entry, 192,192,192, so it stays
    // distinct from no colour; 10.5 pt becomes \fs21.
    cursor.insertText(QStringLiteral("q"),
                      format(editor::DefaultTextColor, QStringLiteral("Arial"), 10.5));
    const QByteArray rtf = files::WriteRtf(document);

    QVERIFY2(
        rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl"
                       "{\\f0\\fnil\\fcharset204 Courier New;}{\\f1\\fnil\\fcharset204 Arial;}}"
                       "\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red192\\green192\\blue192;}"
                       "\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs16\\'cf"),
        rtf.constData());
    // Cyrillic letters go out as cp1251 hex bytes, and the backslash and both braces are escaped
    // with a backslash.
    QVERIFY2(rtf.contains("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\\\\\{\\}"), rtf.constData());
    // The break takes the next line's format: \cf0, no colour of its own.
    QVERIFY2(rtf.contains("\\cf0\\par\r\n\\u233?\\'88\\u-10179?\\u-9047?\\tab z"), rtf.constData());
    // The text ends with \par even though it has no final break, since the reader drops a last
    // \par.
    QVERIFY2(rtf.contains("\\cf2\\f1\\fs21 q\\par\r\n}"), rtf.constData());
    QVERIFY(rtf.endsWith("}\r\n"));
    // One \par for the inserted line break and one closing the text.
    QCOMPARE(rtf.count("\\par\r\n"), 2);
}

// Builds 300 seeded random documents and requires that WriteRtf followed by ReadRtf reproduces
// both the text and every character's format.
void TestRtfCodec::roundTripRandom()
{
    const QStringList pieces = {
        QStringLiteral("a"),      QStringLiteral("Z"),          QStringLiteral("7"),
        QStringLiteral(" "),      QStringLiteral("  "),         QStringLiteral("\\"),
        QStringLiteral("{"),      QStringLiteral("}"),          QStringLiteral(";"),
        QStringLiteral("?"),      QStringLiteral("-"),          QStringLiteral("\t"),
        QStringLiteral("\n"),     QStringLiteral("\n\n"),       QStringLiteral("Жёлтый"),
        QStringLiteral("№"),      QStringLiteral("é"),          QStringLiteral("€"),
        QStringLiteral("中文"),   QStringLiteral("\U0001F600"), QStringLiteral("\U00010332"),
        QStringLiteral("\u00A0"), QStringLiteral("—"),          QStringLiteral("\\par"),
        QStringLiteral("\\u-5?"), QStringLiteral("'e9")};
    // Family names with ';', braces and a backslash test escaping in the font table, where ';'
    // ends an entry.
    const QStringList families = {QStringLiteral("Courier New"), QStringLiteral("Arial"),
                                  QStringLiteral("Шрифт Тест"), QStringLiteral("Odd;Name {x}\\")};
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator random(seed);
        QTextDocument document;
        QTextCursor cursor(&document);
        const int runs = int(random.bounded(30));
        for (int r = 0; r < runs; ++r) {
            std::optional<ColorValue> color;
            // kind 0 or 2 leaves no colour, 1 gives an explicit DefaultTextColor, and 3 to 9 a
            // random colour below 0x1000000.
            const int kind = int(random.bounded(10));
            if (kind == 1)
                color = editor::DefaultTextColor; // an explicit grey is not "no colour"
            else if (kind > 2)
                color = ColorValue(random.bounded(0x1000000));
            const QString family = families.at(random.bounded(families.size()));
            // (2 + 0..149) / 2 gives 1 to 75.5 in half-point steps, sizes that \fs holds exactly;
            // for example 19 gives 10.5.
            const double points = (2 + int(random.bounded(150))) / 2.0;
            QString text;
            const int count = 1 + int(random.bounded(6));
            for (int i = 0; i < count; ++i)
                text += pieces.at(random.bounded(pieces.size()));
            cursor.insertText(text, format(color, family, points));
        }
        const QByteArray rtf = files::WriteRtf(document);
        QTextDocument back;
        QVERIFY(files::ReadRtf(rtf, back));
        // Text is compared first so that a failure shows the whole strings before the
        // per-character report.
        QCOMPARE(CommentDocument(&back).Text(), CommentDocument(&document).Text());
        const QString diff = difference(snapshot(document), snapshot(back));
        QVERIFY2(
            diff.isEmpty(),
            qPrintable(
                QStringLiteral("seed %1: %2\n%3").arg(seed).arg(diff, QString::fromLatin1(rtf))));
    }
}

// Each row names a fixture file, the start of the expected text, fragments it must contain, the
// length of Text(), and format checks for chosen fragments.
void TestRtfCodec::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("start"); // the text starts so ("\n" = CR LF)
    QTest::addColumn<QStringList>("contains");
    QTest::addColumn<int>("length"); // of Text(), -1: not checked
    QTest::addColumn<QList<Check>>("checks");

    const ColorValue black = MakeColorValue(0, 0, 0);
    const ColorValue white = MakeColorValue(255, 255, 255);

    QTest::newRow("Ukrainian cp1251 RichEdit")
        << QStringLiteral("striprtf-bytes.rtf")
        << QStringLiteral(
               "\nУХВАЛА\n \n27 грудня 2018 року\nм. Київ\n \nсправа № 127\\7798/17\n"
               "провадження № 61-42473св18\n \nВерховний Суд у складі колегії суддів "
               "Другої судової палати Касаційного цивільного суду: ЧервинськоїМ. Є. (суд")
        << QStringList() << 3704 + 52 /* line breaks count twice */
        << QList<Check>{{QStringLiteral("УХВАЛА"), black, QStringLiteral("Calibri"), 12},
                        {QStringLiteral("розглянув у попередньому"), black,
                         QStringLiteral("Roboto Condensed"), 14}};
    QTest::newRow("Russian via fcharset204 under ansicpg1252")
        << QStringLiteral("tika-testFontAfterBufferedText.rtf")
        << QStringLiteral("\nУважаемый клиент!") << QStringList() << 19
        << QList<Check>{{QStringLiteral("Уважаемый клиент!"), Auto, QStringLiteral("Arial"), 10}};
    QTest::newRow("Russian via ansicpg1251, nested tables")
        << QStringLiteral("rtfpipe-Issue34.rtf") << QStringLiteral("У Х В А Л А")
        << QStringList{QStringLiteral("Б.І. Гулько"), QStringLiteral("М.Є.Червинська"),
                       QStringLiteral("В.А.Черненко")}
        << -1 << QList<Check>{};
    QTest::newRow("Czech via fcharset238")
        << QStringLiteral("tika-testRTFWordPadCzechCharacters.rtf")
        << QStringLiteral("Článek týdne\nČást svitku s textem Knihy Izajáš\nSvitky od Mrtvého "
                          "moře jsou starověké židovské náboženské texty")
        << QStringList{QStringLiteral("př.\u2009n.\u2009l."), QStringLiteral("letopočtu.")} << 471
        << QList<Check>{{QStringLiteral("Článek"), Auto, QStringLiteral("Calibri"), 11}};
    QTest::newRow("Polish cp1250") << QStringLiteral("tika-testRTFWindowsCodepage1250.rtf")
                                   << QStringLiteral("zażółć gęślą jaźń\nZAŻÓŁĆ GĘŚLĄ JAŹŃ")
                                   << QStringList() << -1 << QList<Check>{};
    // These checks test colour only; highlighting without a colour gives no foreground brush.
    QTest::newRow("colours")
        << QStringLiteral("rtfjs-colors.rtf")
        << QStringLiteral("\nNormal Line 1\nNormal Line 2\nColored Line\nHighlighted Line\n"
                          "Colored & Highlighted Line")
        << QStringList() << 90
        << QList<Check>{{QStringLiteral("Normal Line 1"), Auto, QStringLiteral("Courier New"), 8.5},
                        {QStringLiteral("Colored Line"), MakeColorValue(0, 255, 0)},
                        {QStringLiteral("Highlighted Line"), Auto},
                        {QStringLiteral("Colored & Highlighted Line"), white}};
    QTest::newRow("surrogate pair, trailing NUL")
        << QStringLiteral("rtfjs-pile-of-poo.rtf") << QStringLiteral("Iñtërnâtiônàlizætiøn☃💩")
        << QStringList() << 23
        << QList<Check>{
               {QStringLiteral("Iñtërnâtiônàlizætiøn"), Auto, QStringLiteral("Calibri"), 11},
               {QStringLiteral("☃💩"), Auto, QStringLiteral("Segoe UI Symbol"), 11}};
    QTest::newRow("three colours")
        << QStringLiteral("rtfpipe-Issue42.rtf")
        << QStringLiteral("Overview of Policy/Claims\n") + QString(250, QLatin1Char(' '))
        << QStringList() << 277
        << QList<Check>{
               {QStringLiteral("Overview of Policy/Claims"), black, QStringLiteral("Arial"), 16},
               {QString(250, QLatin1Char(' ')), MakeColorValue(122, 122, 122),
                QStringLiteral("Arial"), 12}};
    QTest::newRow("Japanese DBCS pairs")
        << QStringLiteral("rtfparserkit-testMultiByteHex.rtf") << QStringLiteral("お元気ですか？")
        << QStringList() << 7 << QList<Check>{};
    QTest::newRow("Korean font name, ASCII body")
        << QStringLiteral("rtfparserkit-testKoreanEncoding.rtf")
        << QStringLiteral("MS Project Addin ProjectPlus") << QStringList() << -1
        << QList<Check>{{QStringLiteral("MS Project"), Auto, QStringLiteral("맑은 고딕"), 0}};
    QTest::newRow("Shift-JIS under ansicpg1252")
        << QStringLiteral("rtfpipe-RtfParserTest_4.rtf")
        << QStringLiteral("バージョンアップ注文書（銀行振込）") << QStringList() << -1
        << QList<Check>{};
    QTest::newRow("Japanese and Chinese by font")
        << QStringLiteral("rtfjs-infer-double-width.rtf") << QString()
        << QStringList{QStringLiteral("要やフぎば要立クモフ")} << -1 << QList<Check>{};
    QTest::newRow("GBK TextEdit")
        << QStringLiteral("striprtf-issue_28.rtf")
        << QStringLiteral("印刷情况反映：\n201-003-00155 (Multiple)\n\n市政府情况反映：\n"
                          "022-021-00768 (Multiple)")
        << QStringList() << 71 << QList<Check>{};
    QTest::newRow("Greek per font")
        << QStringLiteral("rtfparserkit-testGreekEncoding.rtf") << QStringLiteral("Unicode €Ω")
        << QStringList() << 10 << QList<Check>{};
    QTest::newRow("negative unicode, hyperlink")
        << QStringLiteral("rtfparserkit-testNegativeUnicode.rtf") << QStringLiteral("From: ")
        << QStringList{QStringLiteral("\nF700\uF700\uF701"), QStringLiteral("F720\uF720")} << -1
        << QList<Check>{{QStringLiteral("http://unicode-table.com/en/#private-use-area"),
                         MakeColorValue(0, 0, 255)}};
    QTest::newRow("Unicode scripts")
        << QStringLiteral("rtfparserkit-testUnicode.rtf") << QStringLiteral("Արամ\nJohann Strauß")
        << QStringList{QStringLiteral("বাংলা"), QStringLiteral("中国"),
                       QStringLiteral("Česká republika")}
        << -1 << QList<Check>{};
    QTest::newRow("special characters")
        << QStringLiteral("rtfparserkit-testSpecialChars.rtf")
        << QStringLiteral("Tab A\tB\nTab A\tB\nCR A\nB\nLF A\nB\n")
        << QStringList{QStringLiteral("Emdash: —"), QStringLiteral("Bullet: •"),
                       QStringLiteral("Rdblquote: ”")}
        << -1 << QList<Check>{};
    QTest::newRow("Gothic surrogates")
        << QStringLiteral("tika-testRTFUnicodeGothic.rtf") << QStringLiteral("𐌲𐌿𐍄𐌹𐍃𐌺")
        << QStringList() << 12 << QList<Check>{};
    QTest::newRow("invalid unicode")
        << QStringLiteral("tika-testRTFInvalidUnicode.rtf")
        << QStringLiteral("Unpaired hi \uFFFD here Unpaired lo \uFFFD here Mismatched pair "
                          "\uFFFD\uFFFD here")
        << QStringList() << -1 << QList<Check>{};
    QTest::newRow("uc2 doubling") << QStringLiteral(
                                         "tika-testRTFUnicodeUCNControlWordCharacterDoubling.rtf")
                                  << QStringLiteral("0 年 abc 念") << QStringList() << 9
                                  << QList<Check>{};
    QTest::newRow("pandoc fallbacks")
        << QStringLiteral("pandoc-unicode.rtf") << QStringLiteral("“hi”‘hi’\uF0B7αä")
        << QStringList() << 11 << QList<Check>{};
    QTest::newRow("uc0") << QStringLiteral("striprtf-issue_37.rtf") << QStringLiteral("≤\n≤")
                         << QStringList() << 4 << QList<Check>{};
    QTest::newRow("ansicpg0") << QStringLiteral("striprtf-issue_20.rtf") << QStringLiteral("Test")
                              << QStringList() << 4 << QList<Check>{};
    QTest::newRow("pictures skipped")
        << QStringLiteral("rtfjs-simplepict.rtf")
        << QStringLiteral("This is a simple document with images.  These images are actually "
                          "embedded in WMF images.\nFirst a PNG:  (which is really a WMF image)\n")
        << QStringList() << 221 << QList<Check>{};
    // The file holds only a picture, and the text must be empty.
    QTest::newRow("binary png") << QStringLiteral("rtfjs-simplepngbin.rtf") << QString()
                                << QStringList() << 0 << QList<Check>{};
    QTest::newRow("bin with brace, object") << QStringLiteral("tika-testBinControlWord.rtf")
                                            << QString() << QStringList() << 0 << QList<Check>{};
    QTest::newRow("brace mismatch") << QStringLiteral("kota7-brace_mismatch_1.rtf")
                                    << QStringLiteral("This file contains mismatched braces.")
                                    << QStringList() << 37 << QList<Check>{};
    QTest::newRow("junk after end")
        << QStringLiteral("rtfpipe-RtfParserTest_fail_1.rtf")
        << QStringLiteral("Hello world in {RTF}…\n") << QStringList() << 23 << QList<Check>{};
    QTest::newRow("one brace too many")
        << QStringLiteral("rtfpipe-RtfParserTest_fail_2.rtf")
        << QStringLiteral("Hello world in {RTF}…\n") << QStringList() << 23 << QList<Check>{};
    // An empty family leaves the font of "Hello world" unchecked, while both checks require 16 pt.
    QTest::newRow("truncated") << QStringLiteral("rtfpipe-RtfParserTest_fail_3.rtf")
                               << QStringLiteral("Hello world in {RTF}…") << QStringList() << 21
                               << QList<Check>{{QStringLiteral("Hello world"), Auto, {}, 16},
                                               {QStringLiteral("{RTF}"), Auto,
                                                QStringLiteral("Courier New"), 16}};
    QTest::newRow("body inside font table")
        << QStringLiteral("rtfpipe-Issue49.rtf") << QStringLiteral(" Verdana;") << QStringList()
        << 9 << QList<Check>{};
    QTest::newRow("raw 8-bit font name, unicode body")
        << QStringLiteral("rtfpipe-Issue23.rtf") << QStringLiteral("\t\n就诊时间:")
        << QStringList{QStringLiteral("一日前无明显诱因出现发热，咳嗽。")} << -1
        << QList<Check>{{QStringLiteral("就诊时间"), black, QStringLiteral("宋体"), 0}};
    QTest::newRow("uc2 Shift-JIS fallbacks")
        << QStringLiteral("kota7-europe.rtf") << QString()
        << QStringList{QStringLiteral("Test for European languages\n\nスペイン語\n¡Hola"),
                       QStringLiteral("Les difficultés à définir"), QStringLiteral("Österreich")}
        << -1 << QList<Check>{};
    QTest::newRow("lists") << QStringLiteral("rtfpipe-List.rtf")
                           << QStringLiteral(
                                  "Paragraph\nBullet\nBullet 2\nParagraph 2\nList 1\nList 2")
                           << QStringList() << 56 << QList<Check>{};
    QTest::newRow("simplified Chinese")
        << QStringLiteral("rtfpipe-RtfParserTest_8.rtf")
        << QStringLiteral("FlashFXP v3.1.5 build 1054 Beta\n\n新功能\n") << QStringList() << -1
        << QList<Check>{};
    QTest::newRow("sizes and fonts")
        << QStringLiteral("rtfparserkit-testStyles.rtf") << QStringLiteral("Test 1 - normal.\n")
        << QStringList() << -1
        << QList<Check>{
               {QStringLiteral("Test 6 - Arial 11."), Auto, QStringLiteral("Arial"), 11},
               {QStringLiteral("Test 6 - Arial 12."), Auto, QStringLiteral("Arial"), 12},
               {QStringLiteral("Test 5 - Calibri 11."), Auto, QStringLiteral("Calibri"), 11}};
    QTest::newRow("two colours")
        << QStringLiteral("rtfjs-simple2.rtf")
        << QStringLiteral("This is a simple two paragraph document.\n") << QStringList() << 71
        << QList<Check>{{QStringLiteral("second"), MakeColorValue(0, 77, 187), {}, 11}};
}

void TestRtfCodec::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, start);
    QFETCH(QStringList, contains);
    QFETCH(int, length);
    QFETCH(QList<Check>, checks);
    // Without the fixture folder every row is skipped rather than failed.
    if (fixtureDir().isEmpty())
        QSKIP(NoFixtures);
    const QByteArray rtf = readFixture(file);
    QVERIFY2(!rtf.isEmpty(), qPrintable(file));

    QTextDocument document;
    QString error;
    QVERIFY2(files::ReadRtf(rtf, document, &error), qPrintable(error));
    const CommentDocument model(&document);
    const QString text = model.Text();
    // On failure the first 300 characters of the text are shown.
    QVERIFY2(text.startsWith(crlf(start)), qPrintable(text.left(300)));
    for (const QString& fragment : contains)
        QVERIFY2(text.contains(crlf(fragment)), qPrintable(fragment));
    if (length >= 0)
        QCOMPARE(text.size(), length);

    const QList<CharInfo> chars = snapshot(document);
    // snapshot() must give one entry per character of Text(), or the indices below would point at
    // the wrong characters.
    QCOMPARE(chars.size(), text.size());
    for (const Check& check : checks) {
        // Only the first occurrence of the fragment is checked.
        const qsizetype at = text.indexOf(crlf(check.fragment));
        QVERIFY2(at >= 0, qPrintable(check.fragment));
        // The range uses the length of the CR LF form, so breaks inside a fragment are checked
        // too.
        for (qsizetype i = at; i < at + crlf(check.fragment).size(); ++i) {
            const CharInfo& c = chars[i];
            const QString where = check.fragment + QStringLiteral(": ") + describe(c);
            if (check.color == Auto)
                QVERIFY2(!c.brush, qPrintable(where));
            else
                QVERIFY2(c.brush && c.color == check.color, qPrintable(where));
            if (!check.family.isEmpty())
                QVERIFY2(c.family == check.family, qPrintable(where));
            if (check.points > 0)
                QVERIFY2(qFuzzyCompare(c.points, check.points), qPrintable(where));
        }
    }
}

// Open -> save -> open gives the same comment, never a longer one, for every
// file; saving that again gives the same bytes.
void TestRtfCodec::fixturesReopen()
{
    if (fixtureDir().isEmpty())
        QSKIP(NoFixtures);
    const QStringList files = QDir(fixtureDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // At least 30 files are required, so a nearly empty fixture folder fails instead of passing
    // with little checked.
    QVERIFY(files.size() >= 30);
    for (const QString& file : files) {
        QTextDocument first;
        QVERIFY2(files::ReadRtf(readFixture(file), first), qPrintable(file));
        const QByteArray saved = files::WriteRtf(first);
        QTextDocument second;
        QVERIFY2(files::ReadRtf(saved, second), qPrintable(file));
        const QString diff = difference(snapshot(first), snapshot(second));
        QVERIFY2(diff.isEmpty(), qPrintable(file + QStringLiteral(": ") + diff));
        // Writing the reread document must give identical bytes, so the writer's output does not
        // change after the first save.
        QCOMPARE(files::WriteRtf(second), saved);
    }
}

void TestRtfCodec::controlCharactersLeftOut_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("ESC as \\u hides nothing")
        << QByteArray("{\\rtf1 a\\u27?[8mb}") << QStringLiteral("a[8mb");
    QTest::newRow("ESC as hex") << QByteArray("{\\rtf1 a\\'1b[1;31mb}")
                                << QStringLiteral("a[1;31mb");
    QTest::newRow("raw ESC byte") << QByteArray("{\\rtf1 a\x1b[0mb}") << QStringLiteral("a[0mb");
    QTest::newRow("BEL, SUB, NUL")
        << QByteArray("{\\rtf1 a\\u7?b\\'1ac\\u0?d}") << QStringLiteral("abcd");
    QTest::newRow("DEL and C1") << QByteArray("{\\rtf1 a\\'7fb\\u133?c\\u155?d}")
                                << QStringLiteral("abcd");
    // Hex 85 is decoded in code page 1252 before filtering, so it becomes an ellipsis and is kept.
    QTest::newRow("byte 0x85 in 1252 is an ellipsis, not C1")
        << QByteArray("{\\rtf1\\ansi a\\'85b}") << QStringLiteral("a\u2026b");
    QTest::newRow("bidirectional controls")
        << QByteArray("{\\rtf1 a\\u8238?b\\u8234?c\\u8294?d\\u8297?e}") << QStringLiteral("abcde");
    // -4 is read as 65532, U+FFFC, which is dropped like the controls.
    QTest::newRow("object replacement") << QByteArray("{\\rtf1 a\\u-4?b}") << QStringLiteral("ab");
    // With the Symbol charset, a and b map into U+F0xx like other bytes, while byte 0c gives
    // nothing.
    QTest::newRow("form feed from a symbol font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 a\\'0cb}")
        << QStringLiteral("\uF061\uF062");
    QTest::newRow("tab and line breaks stay")
        << QByteArray("{\\rtf1 a\\tab b\\line c\\u9?d\\u13?\\u10?e}")
        << QStringLiteral("a\tb\nc\td\ne");
    QTest::newRow("nothing but controls") << QByteArray("{\\rtf1 \\u27?\\u7?\\u-4?}") << QString();
}

void TestRtfCodec::controlCharactersLeftOut()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QVERIFY(files::ReadRtf(rtf, document));
    QCOMPARE(CommentDocument(&document).Text(), crlf(text));
}

// A rich-edit control saving in code page 65001 writes "{\urtf1" with UTF-8
// text, whatever the fonts' character sets and \ansicpg say.
void TestRtfCodec::utf8Rtf()
{
    const QByteArray rtf =
        "{\\urtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 "
        "\xd0\x90rial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs16 \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2"
        "\xd0\xb5\xd1\x82 \\'e2\\'82\\'ac\\cf0  caf\xc3\xa9 \\u8364?\\par\r\n}\r\n";
    QTextDocument document;
    QString error;
    QVERIFY2(files::ReadRtf(rtf, document, &error), qPrintable(error));
    const CommentDocument model(&document);
    // Raw bytes are read as UTF-8 despite \ansicpg1252 and \fcharset204. The hex bytes e2 82 ac
    // are decoded together, giving €, and the double space after \cf0 leaves one space of text.
    QCOMPARE(model.Text(), QStringLiteral("Привет € café €"));
    QCOMPARE(model.ColorAt(0), MakeColorValue(255, 0, 0));
    // The font name is decoded as UTF-8 too; its first letter is Cyrillic.
    QCOMPARE(snapshot(document).first().family, QStringLiteral("Аrial"));
}

// Rows build lines of exactly MaxCommentLineLength x's and state whether reading must succeed.
void TestRtfCodec::tooLongLineIsRefused_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("read");
    const QByteArray head = "{\\rtf1\\ansi\\pard ";
    const QByteArray line(editor::MaxCommentLineLength, 'x');
    QTest::newRow("a line at the limit") << head + line + "\\par y\\par}" << true;
    QTest::newRow("one character more") << head + line + "x\\par y\\par}" << false;
    // The limit applies to the last line as well, even without a closing \par.
    QTest::newRow("the last line, one character more") << head + "y\\par " + line + "x}" << false;
    QTest::newRow("one character more, as a Unicode escape")
        << head + line + "\\u1046?\\par}" << false;
    // \line starts a new line as \par does, so two full lines stay within the limit.
    QTest::newRow("at the limit, then a manual line break")
        << head + line + "\\line " + line + "\\par}" << true;
}

void TestRtfCodec::tooLongLineIsRefused()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, read);
    files::RtfContent content;
    QString error;
    // A refusal must set tooLong and give a message, and acceptance must leave both clear.
    QCOMPARE(files::ParseRtf(rtf, content, &error), read);
    QCOMPARE(content.tooLong, !read);
    QCOMPARE(error.isEmpty(), read);
    if (read) {
        // Accepted text is split at '\n' to confirm that no line exceeds the limit.
        for (const QString& line : content.text.split(u'\n'))
            QVERIFY(line.size() <= editor::MaxCommentLineLength);
    }
}

void TestRtfCodec::tooLongTextIsRefused()
{
    const QByteArray head = "{\\rtf1\\ansi\\pard ";
    files::RtfContent content;
    QString error;
    // The text at its limit, in lines as long as a line may be.
    QByteArray text;
    qsizetype characters = 0;
    // Each full line counts MaxCommentLineLength plus one for its break, since content.text holds
    // a break as one '\n'. Lines are added while another whole line still fits.
    while (characters + editor::MaxCommentLineLength + 1 <= editor::MaxCommentTextLength) {
        text += QByteArray(editor::MaxCommentLineLength, 'x') + "\\par ";
        characters += editor::MaxCommentLineLength + 1;
    }
    // The remainder fills the last line so that the text is exactly MaxCommentTextLength
    // characters.
    text += QByteArray(editor::MaxCommentTextLength - characters, 'x');
    // At the limit the text is read whole, with its closing \par.
    QVERIFY(files::ParseRtf(head + text + "\\par}", content, &error));
    QCOMPARE(content.text.size(), editor::MaxCommentTextLength);
    QVERIFY(!content.tooLong);
    // One character more, as text or as a line break, and it is refused.
    for (const QByteArray& more : {QByteArray("x"), QByteArray("\\par\\par ")}) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("keep me"));
        // The refused ReadRtf must leave the document unchanged, as in notRtf().
        QVERIFY(!files::ReadRtf(head + text + more + "}", document, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(document.toPlainText(), QStringLiteral("keep me"));
    }
    // A single line longer than the whole limit is refused too, and the partial text is not kept.
    QVERIFY(
        !files::ParseRtf(head + QByteArray(editor::MaxCommentTextLength + 1, 'x') + "}", content));
    QVERIFY(content.tooLong);
    QVERIFY(content.text.isEmpty());

    // So are more lines than MaxCommentLines, however short.
    QByteArray lines = head;
    // Each \par here ends a line and the final one adds none, so exactly MaxCommentLines lines
    // result.
    for (qsizetype i = 0; i < editor::MaxCommentLines; ++i)
        lines += "a\\par\r\n";
    QVERIFY(files::ParseRtf(lines + "}", content));
    QCOMPARE(content.text.count(u'\n') + 1, editor::MaxCommentLines);
    // The b after the last \par starts one line more than allowed.
    QVERIFY(!files::ParseRtf(lines + "b}", content, &error));
    QVERIFY(content.tooLong);
    QVERIFY(!error.isEmpty());
}

// QTEST_MAIN supplies main(), which runs every private slot, and the .moc include carries the
// meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestRtfCodec)
#include "tst_rtfcodec.moc"
