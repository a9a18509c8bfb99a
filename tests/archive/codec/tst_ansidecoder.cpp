/*
 * Checks the ANSI comment decoder against raw bytes. It covers escape and control handling with
 * counts of dropped and changed items, encoding detection, SAUCE records and SUB, the size limits
 * with console-width line breaking, and a round trip through the encoder. Each case decodes with a
 * fresh AnsiDecoder, as an archive comment or as a file, and compares the text and the colour
 * runs, with letters() turning the runs into one letter per character. It also compares the
 * counters and flags of the DecodedComment. runsCoverText() is asserted wherever runs are checked,
 * and ConsoleScreen is the reference for how the console wraps a long line.
 */
#include "archive/codec/ansidecoder.h"
#include "archive/codec/commentencoder.h"
#include "archive/codec/consolescreen.h"
#include "archive/codec/escapeparser.h"
#include "editor/commentlimits.h"
#include "editor/palette.h"
#include "platform/codepage.h"

#include <QRandomGenerator>
#include <QTest>

using archive::AnsiDecoder;
using archive::AnsiSource;
using archive::CommentEncoding;
using archive::DecodedComment;
using editor::ColorValue;
using editor::CommentDocument;

namespace
{

// One letter per colour: the palette by its escape digit, "d" the default.
ColorValue colourOf(char letter)
{
    // Maps a test letter to the colour value the decoder reports. The palette-digits case below
    // pairs escape digits 31 to 37 with R, G, Y, B, V, C and W in that order, and any other
    // letter, 'd' included, gives the decoder's default colour.
    switch (letter) {
    case 'R':
        return 0x0000FF;
    case 'G':
        return 0x00FF00;
    case 'Y':
        return 0x00FFFF;
    case 'B':
        return 0xFF0000; // dark blue, 34
    case 'V':
        return 0xFF00FF;
    case 'C':
        return 0xFFFF00; // blue, 36
    case 'W':
        return 0xFFFFFF;
    default:
        return archive::DecodedDefaultColor;
    }
}

// The colours of a decoded comment as one letter per character.
QByteArray letters(const DecodedComment& decoded)
{
    QByteArray result;
    // Expands each run into run.length copies of its letter, so the result has one byte per UTF-16
    // unit of the text, line breaks included. A colour matching none of the eight candidates shows
    // as '?', and if two candidates shared a value the later one would win.
    for (const CommentDocument::ColorRun& run : decoded.runs) {
        char letter = '?';
        for (char candidate : QByteArrayView("RGYBVCWd"))
            if (colourOf(candidate) == run.color)
                letter = candidate;
        result.append(QByteArray(run.length, letter));
    }
    return result;
}

// The runs cover the text without gaps, each as long as it says, and no two
// neighbours share a colour.
bool runsCoverText(const DecodedComment& decoded)
{
    // Tracks where the last run ended and fails at once on a run that starts elsewhere, is empty,
    // or repeats its predecessor's colour. The final position must then equal the text's length,
    // so an empty text with no runs passes.
    int position = 0;
    for (std::size_t i = 0; i < decoded.runs.size(); ++i) {
        const auto& run = decoded.runs[i];
        if (run.start != position || run.length <= 0 ||
            (i > 0 && decoded.runs[i - 1].color == run.color))
            return false;
        position += run.length;
    }
    return position == decoded.text.size();
}

// A SAUCE record whose fields hold: character data in ANSI, 80 columns,
// `lines` comment lines, `fileSize` bytes before the record.
QByteArray sauceRecord(int lines, quint32 fileSize, const QByteArray& date = "20261213")
{
    // Laid out by offset: a 7-byte signature and version, 75 blank bytes for the three text
    // fields, then the 8-byte date, which brings the record to 90 bytes before the file size.
    QByteArray record = "SAUCE00" + QByteArray(35 + 20 + 20, ' ') + date;
    // File size in little-endian order, so 4 gives the bytes 04 00 00 00.
    for (int k = 0; k < 4; ++k)
        record.append(char((fileSize >> (8 * k)) & 0xFF));
    // Data type and file type bytes, then four 16-bit little-endian info fields, the first being
    // 0x50 for the 80 columns.
    record.append(QByteArray("\x01\x01\x50\x00\x19\x00\x00\x00\x00\x00", 10));
    // The comment-line count at offset 104, a zero flags byte and 22 zero filler bytes complete
    // the 128.
    record.append(char(lines)).append('\0').append(QByteArray(22, '\0'));
    Q_ASSERT(record.size() == 128);
    return record;
}

} // namespace

class TestAnsiDecoder : public QObject
{
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void encodings_data();
    void encodings();
    void sauceAndSub_data();
    void sauceAndSub();
    void limits_data();
    void limits();
    void wrappedPictureComesBackRowByRow_data();
    void wrappedPictureComesBackRowByRow();
    void notice();
    void lawOnRandomComments();
};

// Each row gives archive-comment bytes, the expected text, one colour letter per text unit, and
// how many sequences or characters the decoder must count as dropped and as changed to a palette
// colour.
void TestAnsiDecoder::sequences_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("colours");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("changed");

    // The encoder's own forms.
    QTest::newRow("indent and red")
        << QByteArray("\x1b[4C\x1b[1;31mab") << "ab" << QByteArray("RR") << 0 << 0;
    // The CR LF takes red, the colour at its start, so four R come before the yellow c. Each
    // leading ESC[4C is the encoder's indent and leaves no spaces.
    QTest::newRow("line break takes the colour at its start")
        << QByteArray("\x1b[4C\x1b[1;31mab\r\n\x1b[4C\x1b[1;33mc") << "ab\r\nc"
        << QByteArray("RRRRY") << 0 << 0;
    // A reset after the last character adds no text and no count.
    QTest::newRow("trailing reset changes nothing")
        << QByteArray("\x1b[4C\x1b[1;32mx\x1b[0m") << "x" << QByteArray("G") << 0 << 0;
    // With only the indent and no colour sequence, every character gets the default colour.
    QTest::newRow("no sequence: default colour")
        << QByteArray("\x1b[4Cplain") << "plain" << QByteArray("ddddd") << 0 << 0;
    // Every palette digit.
    QTest::newRow("palette digits")
        << QByteArray(
               "\x1b[1;31m1\x1b[1;32m2\x1b[1;33m3\x1b[1;34m4\x1b[1;35m5\x1b[1;36m6\x1b[1;37m7")
        << "1234567" << QByteArray("RGYBVCW") << 0 << 0;
    // Bold and colour given in separate sequences still combine into bright cyan, with nothing
    // changed.
    QTest::newRow("bold set apart, then colour")
        << QByteArray("\x1b[1m\x1b[36mz") << "z" << QByteArray("C") << 0 << 0;
    // Resets.
    QTest::newRow("SGR 0, 22, 39 and empty SGR")
        << QByteArray(
               "\x1b[1;31ma\x1b[0mb\x1b[1;31mc\x1b[22md\x1b[1;31me\x1b[39mf\x1b[1;31mg\x1b[mh")
        << "abcdefgh" << QByteArray("RdRdRdRd") << 0 << 0;
    // 39 returns to the default colour but keeps bold, so the bare 35 after it is still bright
    // violet and counts as no change.
    QTest::newRow("39 keeps bold")
        << QByteArray("\x1b[1;31ma\x1b[39mb\x1b[35mc") << "abc" << QByteArray("RdV") << 0 << 0;
    // Changes and drops.
    QTest::newRow("normal intensity shown bright")
        << QByteArray("\x1b[31mab\x1b[32mc") << "abc" << QByteArray("RRG") << 0 << 2;
    // Black has no palette entry: it is shown in the default colour and counted as one change.
    QTest::newRow("black shown in the default colour")
        << QByteArray("\x1b[1;30mk") << "k" << QByteArray("d") << 0 << 1;
    // The background 44 is dropped as one attribute while 31 in the same sequence still applies.
    QTest::newRow("background dropped, colour kept")
        << QByteArray("\x1b[1;31;44mx") << "x" << QByteArray("R") << 1 << 0;
    // Each extended colour is dropped with its parameters, one count apiece. The 32 after 38;5 is
    // not read as green, so both letters stay d and dropped is 2.
    QTest::newRow("extended colour with its parameters")
        << QByteArray("\x1b[1;38;5;32mx\x1b[38;2;1;2;3my") << "xy" << QByteArray("dd") << 2 << 0;
    // 4:3 with its colon sub-parameter is a single dropped attribute, and green still applies.
    QTest::newRow("sub-parameters are one attribute")
        << QByteArray("\x1b[1;32;4:3mx") << "x" << QByteArray("G") << 1 << 0;
    // Blink 5 and underline 4 are dropped one count each.
    QTest::newRow("blink and underline")
        << QByteArray("\x1b[5;4mx") << "x" << QByteArray("d") << 2 << 0;
    // Cursor forward.
    QTest::newRow("cursor forward becomes spaces")
        << QByteArray("a\x1b[3Cb\x1b[Cc") << "a   b c" << QByteArray("ddddddd") << 0 << 0;
    // Only an ESC[4C at a line's start vanishes as the indent; the one after a becomes four
    // spaces.
    QTest::newRow("indent only at a line's start")
        << QByteArray("\x1b[4Ca\x1b[4Cb") << "a    b" << QByteArray("dddddd") << 0 << 0;
    // Two indents in a row: the first is the indent, the second gives four spaces.
    QTest::newRow("indent once per line")
        << QByteArray("\x1b[4C\x1b[4Ca") << "    a" << QByteArray("ddddd") << 0 << 0;
    // A forward other than 4 is spaces even at a line's start, here two.
    QTest::newRow("other forward at a line's start")
        << QByteArray("\x1b[2Ca") << "  a" << QByteArray("ddd") << 0 << 0;
    // Spaces made from a forward take the running colour, yellow.
    QTest::newRow("forward spaces take the colour")
        << QByteArray("\x1b[1;33ma\x1b[2Cb") << "a  b" << QByteArray("YYYY") << 0 << 0;
    // A count too large is bounded at 80 spaces, and the sequence is also counted once as dropped.
    QTest::newRow("huge forward is bounded")
        << QByteArray("\x1b[99999999999Cx") << QString(80, u' ') + u'x' << QByteArray(81, 'd') << 1
        << 0;
    // Everything else is dropped.
    QTest::newRow("cursor position, clear screen, mode")
        << QByteArray("\x1b[2J\x1b[1;1Ha\x1b[?25lb\x1b[Kc") << "abc" << QByteArray("ddd") << 4 << 0;
    // A key redefinition, ESC [ with quoted strings ending in p, is dropped whole with its
    // strings.
    QTest::newRow("key redefinition")
        << QByteArray("\x1b[0;\"dir\";13pZ") << "Z" << QByteArray("d") << 1 << 0;
    // The p inside the quotes does not end the sequence; only the p after the closing quote does,
    // so Z is all that remains.
    QTest::newRow("key redefinition starting with p")
        << QByteArray("\x1b[65;\"pwd\"pZ") << "Z" << QByteArray("d") << 1 << 0;
    // A redefinition made of numbers only still ends at p and is dropped.
    QTest::newRow("key redefinition, numbers only")
        << QByteArray("\x1b[0;68;13pZ") << "Z" << QByteArray("d") << 1 << 0;
    QTest::newRow("escape, OSC and DCS") << QByteArray("\x1b"
                                                       "7a\x1b]0;title\x07"
                                                       "b\x1bPq\x1b\\c")
                                         << "abc" << QByteArray("ddd") << 3 << 0;
    // BEL, BS, VT and FF are dropped (4), while TAB is kept as text.
    QTest::newRow("C0 controls but TAB")
        << QByteArray("a\x07\x08\x0b\x0c\tb") << "a\tb" << QByteArray("ddd") << 4 << 0;
    // Four decoded characters are dropped, one count each, leaving only a and b.
    QTest::newRow("C1, bidirectional controls and U+FFFC as characters")
        << QByteArray("a\xc2\x85\xe2\x80\xae\xe2\x81\xa6\xef\xbf\xbc"
                      "b")
        << "ab" << QByteArray("dd") << 4 << 0;
    // Line breaks.
    QTest::newRow("CR LF, lone LF, lone CR")
        << QByteArray("a\r\nb\nc\rd") << "a\r\nb\r\nc\r\nd" << QByteArray(10, 'd') << 0 << 0;
    // The CR, the reset sequence and the LF make one break that keeps red from its start, while b
    // takes the reset's default.
    QTest::newRow("CR, sequence, LF is one break")
        << QByteArray("\x1b[1;31ma\r\x1b[0m\nb") << "a\r\nb" << QByteArray("RRRd") << 0 << 0;
    // Two empty lines keep both breaks, four units all in the default colour.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << "\r\n\r\n"
                                 << QByteArray("dddd") << 0 << 0;
    // Two Cyrillic letters decoded from UTF-8 take dark blue.
    QTest::newRow("Cyrillic in UTF-8")
        << QByteArray("\x1b[1;34m\xd0\xaf\xd1\x91") << "Яё" << QByteArray("BB") << 0 << 0;
    // Empty input gives empty text and no runs.
    QTest::newRow("nothing") << QByteArray() << "" << QByteArray() << 0 << 0;

    // Inputs that once overran the terminal engine's 16 arguments: read whole
    // and dropped, or read up to the parser's bounds.
    for (int separators : {15, 16, 17, 20, 31, 32, 64})
        QTest::addRow("%d separators", separators) << "\x1b[" + QByteArray(separators, ';') + "x"
                                                   << "" << QByteArray() << 1 << 0;
    // The separators and the number all belong to one sequence, which ends at x and is dropped, so
    // only a stays.
    QTest::newRow("separators and a chosen number") << "\x1b[" + QByteArray(19, ';') + "305419896xa"
                                                    << "a" << QByteArray("d") << 1 << 0;
    // ESC before a byte outside ASCII is dropped as one escape. The byte itself comes out as a
    // character, and the bracket, 20 semicolons and x after it are plain text, 23 units in all.
    QTest::newRow("a letter outside ASCII after ESC")
        << "\x1b\xf4[" + QByteArray(20, ';') + "x"
        << QStringLiteral("Ї[") + QString(20, u';') + u'x' << QByteArray(23, 'd') << 1 << 0;
    // A CSI of 100 000 numeric arguments, far beyond the parser's bounds, is read to its final m
    // and dropped as one. The red at its end therefore never applies, and x stays d.
    QByteArray many = "\x1b[";
    for (int k = 0; k < 100000; ++k)
        many += QByteArray::number(k * 7919) + ';';
    QTest::newRow("a hundred thousand arguments") << many + "1;31mx"
                                                  << "x" << QByteArray("d") << 1 << 0;
    // MaxArguments - 2 zeros, each turned into "0;", give that many arguments; with 1 and 31 the
    // sequence holds exactly MaxArguments and applies red.
    const QByteArray zeros =
        QByteArray(archive::EscapeParser::MaxArguments - 2, '0').replace("0", "0;");
    QTest::newRow("as many arguments as the parser takes") << "\x1b[" + zeros + "1;31mx"
                                                           << "x" << QByteArray("R") << 0 << 0;
    // One more leading 0 makes MaxArguments + 1 arguments, and the whole sequence is dropped.
    QTest::newRow("one argument more is dropped") << "\x1b[0;" + zeros + "1;31mx"
                                                  << "x" << QByteArray("d") << 1 << 0;
    // MaxArgumentDigits - 2 zeros followed by 31 form an argument of exactly MaxArgumentDigits
    // digits, still read as 31, so the x is red.
    QTest::newRow("as many digits as the parser takes")
        << "\x1b[1;" + QByteArray(archive::EscapeParser::MaxArgumentDigits - 2, '0') + "31mx"
        << "x" << QByteArray("R") << 0 << 0;
    // One digit more and the sequence is dropped, leaving x in the default colour.
    QTest::newRow("one digit more is dropped")
        << "\x1b[1;" + QByteArray(archive::EscapeParser::MaxArgumentDigits - 1, '0') + "31mx"
        << "x" << QByteArray("d") << 1 << 0;
    // Strings, cut-off and interrupted sequences.
    QTest::newRow("SOS, PM and APC strings")
        << QByteArray("\x1bXsos\x1b\\\x1b^pm\x1b\\\x1b_apc\x07\x08\x1b\\z") << "z"
        << QByteArray("d") << 3 << 0;
    // A line break in a string: it was never ended, and the lines after it stay.
    QTest::newRow("OSC unterminated at the line's end")
        << QByteArray("a\x1b]0;title\r\nnext\r\nlast") << "a\r\nnext\r\nlast" << QByteArray(13, 'd')
        << 1 << 0;
    // A DCS broken off by a lone LF is one drop. The LF becomes a CR LF, and the green sequence
    // after it applies to b.
    QTest::newRow("DCS unterminated at a lone LF")
        << QByteArray("\x1bPq#0;2;0\n\x1b[1;32mb") << "\r\nb" << QByteArray("ddG") << 1 << 0;
    // A lone CR ends an unterminated APC in the same way and becomes a CR LF.
    QTest::newRow("APC unterminated at a lone CR")
        << QByteArray("\x1b_x\ry") << "\r\ny" << QByteArray("ddd") << 1 << 0;
    // An OSC ended by ST and a DCS ended by BEL give two drops and no text of their own.
    QTest::newRow("OSC ended by ST, DCS by BEL")
        << QByteArray("\x1b]8;;http://x\x1b\\a\x1bP1;2|3\x07"
                      "b")
        << "ab" << QByteArray("dd") << 2 << 0;
    // An OSC is ended after MaxStringLength characters, so bc become text. The BEL after them is
    // then dropped as a control, making two drops.
    QTest::newRow("a string past its bound ends")
        << "\x1b]" + QByteArray(archive::EscapeParser::MaxStringLength, 'a') + "bc\x07"
        << "bc" << QByteArray("dd") << 2 << 0;
    // ESC ends the OSC without its terminator, and the SGR it starts applies green.
    QTest::newRow("ESC ends a string without its terminator")
        << QByteArray("\x1b]0;title\x1b[1;32mx") << "x" << QByteArray("G") << 1 << 0;
    // A sequence cut off by the end of input counts as dropped but does not set cutAtEnd, which
    // sequences() asserts false for every row.
    QTest::newRow("sequence cut off at the end")
        << QByteArray("a\x1b[1;3") << "a" << QByteArray("d") << 1 << 0;
    // A string cut off by the end of input counts once as dropped, like a cut-off sequence.
    QTest::newRow("string cut off at the end")
        << QByteArray("a\x1bPq#0;2") << "a" << QByteArray("d") << 1 << 0;
    // A lone ESC at the end is one drop.
    QTest::newRow("ESC at the end") << QByteArray("a\x1b") << "a" << QByteArray("d") << 1 << 0;
    // The second ESC abandons the first sequence, dropped once, and starts its own, which applies
    // green.
    QTest::newRow("ESC interrupts a sequence")
        << QByteArray("\x1b[1;\x1b[1;32mx") << "x" << QByteArray("G") << 1 << 0;
    // CAN cancels the sequence, so it is dropped and x keeps the default colour.
    QTest::newRow("CAN cancels a sequence")
        << QByteArray("\x1b[1;31\x18x") << "x" << QByteArray("d") << 1 << 0;
    // CR LF inside a CSI act as a line break and the sequence goes on, so 31m still colours x and
    // nothing is counted.
    QTest::newRow("controls inside a sequence act")
        << QByteArray("\x1b[1;\r\n31mx") << "\r\nx" << QByteArray("ddR") << 0 << 0;
    // A CR inside the quoted string ends the key redefinition, dropped once, and breaks the line
    // before x.
    QTest::newRow("a control ends a key-redefinition string")
        << QByteArray("\x1b[0;\"dir\rx") << "\r\nx" << QByteArray("ddd") << 1 << 0;
    // A ? after a parameter makes the sequence malformed, and it is dropped whole.
    QTest::newRow("marker out of place")
        << QByteArray("\x1b[1?31mx") << "x" << QByteArray("d") << 1 << 0;
    // Characters the old terminal engine lost without a count.
    QTest::newRow("NUL and DEL counted, CR NUL LF one break")
        << QByteArray("a\r\0\n\x7f"
                      "b",
                      6)
        << "a\r\nb" << QByteArray("dddd") << 2 << 0;
    // U+FEFF after the indent is kept as text even at a line's start and takes the running red.
    // The second line stays red with no new sequence.
    QTest::newRow("U+FEFF at a line's start is kept")
        << QByteArray("\x1b[4C\x1b[1;31m\xef\xbb\xbf"
                      "a\r\n\x1b[4C\xef\xbb\xbf"
                      "b")
        << QStringLiteral("\uFEFFa\r\n\uFEFFb") << QByteArray("RRRRRR") << 0 << 0;
}

void TestAnsiDecoder::sequences()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, colours);
    QFETCH(int, dropped);
    QFETCH(int, changed);
    const DecodedComment decoded = AnsiDecoder().Decode(bytes, AnsiSource::ArchiveComment);
    QCOMPARE(decoded.text, text);
    QVERIFY(runsCoverText(decoded));
    QCOMPARE(letters(decoded), colours);
    QCOMPARE(decoded.dropped, dropped);
    QCOMPARE(decoded.changed, changed);
    QVERIFY(!decoded.cutAtEnd);
    // The notice is empty exactly when nothing was dropped or changed.
    QCOMPARE(decoded.Notice().isEmpty(), dropped == 0 && changed == 0);
}

// Each row gives file bytes, the expected text with its line breaks as given, and the
// CommentEncoding the decoder must report, as an int.
void TestAnsiDecoder::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    const QString word = QStringLiteral("Привет");
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") + word.toUtf8() << word << int(CommentEncoding::Utf8Bom);
    // Builds UTF-16 behind a byte-order mark by splitting each unit into its low and high byte, in
    // both orders. The red escape is encoded too and vanishes from the text.
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : QStringLiteral("\x1b[1;31m") + word) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 LE") << le << word << int(CommentEncoding::Utf16LE);
    QTest::newRow("UTF-16 BE") << be << word << int(CommentEncoding::Utf16BE);
    // A surrogate without its partner is a decoding error; a pair stays.
    QTest::newRow("UTF-16 lone surrogates")
        << QByteArray::fromHex("fffe 6100 00d8 6200 3dd8 00de 00dc")
        << QStringLiteral("a\uFFFDb😀\uFFFD") << int(CommentEncoding::Utf16LE);
    QTest::newRow("UTF-8") << word.toUtf8() << word << int(CommentEncoding::Utf8);
    // Plain ASCII is reported as UTF-8.
    QTest::newRow("ASCII is UTF-8") << QByteArray("abc") << "abc" << int(CommentEncoding::Utf8);
    // П р и в е т in code page 866.
    QTest::newRow("code page 866")
        << QByteArray::fromHex("8fe0a8a2a5e2") << word << int(CommentEncoding::OemLegacy);
    QTest::newRow("code page 866 box drawing")
        << QByteArray::fromHex("c9cdbb") << QStringLiteral("╔═╗")
        << int(CommentEncoding::OemLegacy);
    // Line by line: a stray byte spoils neither its own UTF-8 line nor the
    // others; a line of code page 866 among UTF-8 lines is read as such.
    QTest::newRow("UTF-8 with a stray byte")
        << "\xff" + word.toUtf8() + "\r\n" + word.toUtf8()
        << QStringLiteral("\uFFFDПривет\r\nПривет") << int(CommentEncoding::Utf8);
    // One line is UTF-8 and the next is code page 866, so the encoding is Mixed. The lone LF
    // before abc stays in the expected text, and encodings() normalises it.
    QTest::newRow("UTF-8 and code page 866 lines")
        << word.toUtf8() + "\r\n" + QByteArray::fromHex("8fe0a8a2a5e2") + "\nabc"
        << QStringLiteral("Привет\r\nПривет\nabc") << int(CommentEncoding::Mixed);
    // The stray bytes here outweigh the valid UTF-8, so the whole comment is read as code page 866
    // and no byte counts as replaced.
    QTest::newRow("too many stray bytes: code page 866")
        << QByteArray::fromHex("d0bfd180d0b8ffff") << QStringLiteral("╨┐╤А╨╕\u00A0\u00A0")
        << int(CommentEncoding::OemLegacy);
    // ╔╗ and ╚╝ (C9 BB, C8 BC) are also valid UTF-8 (ɻ, ȼ): among lines of
    // code page 866 they are box drawing.
    QTest::newRow("box drawing valid as UTF-8 among code page 866")
        << QByteArray::fromHex("c9bb0d0aba8fe0a8a2a5e2ba0d0ac8bc")
        << QStringLiteral("╔╗\r\n║Привет║\r\n╚╝") << int(CommentEncoding::OemLegacy);
    // A byte-order mark at the start of a later UTF-8 line is kept as U+FEFF.
    QTest::newRow("U+FEFF at a line's start in UTF-8")
        << QByteArray("a\n\xef\xbb\xbf\xd0\xaf") << QStringLiteral("a\n\uFEFFЯ")
        << int(CommentEncoding::Utf8);
}

void TestAnsiDecoder::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    // Turns every break, CR LF or lone LF, into CR LF. CR LF goes to LF first so it does not
    // become CR CR LF; "a\n" and "a\r\n" both end as "a\r\n".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\n', QStringLiteral("\r\n"));
    const DecodedComment decoded = AnsiDecoder().Decode(bytes, AnsiSource::File);
    QCOMPARE(decoded.text, shown);
    QCOMPARE(int(decoded.encoding), encoding);
    // A mixture of encodings is told; so is a byte that became U+FFFD.
    const int replaced = int(text.count(QChar::ReplacementCharacter));
    QCOMPARE(decoded.replaced, replaced);
    // A notice appears exactly when a byte was replaced or the encoding is Mixed.
    QCOMPARE(decoded.Notice().isEmpty(), replaced == 0 && encoding != int(CommentEncoding::Mixed));
    if (!decoded.Notice().isEmpty())
        QVERIFY(decoded.Notice().contains(QStringLiteral("Кодировка текста: ")));
}

// Each row gives bytes, whether they are read as a file or as an archive comment, the expected
// text, and whether text after a SUB was cut off.
void TestAnsiDecoder::sauceAndSub_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    // A five-byte tag and 128 bytes: the comment block that a count of 2 calls for.
    const QByteArray comnt = "COMNT" + QByteArray(128, 'c');
    // File size 4 counts art and its SUB, exactly the bytes before the record.
    QTest::newRow("SAUCE after SUB")
        << QByteArray("art\x1a") + sauceRecord(0, 4) << true << "art" << false;
    QTest::newRow("SAUCE without SUB")
        << QByteArray("art") + sauceRecord(0, 3) << true << "art" << false;
    QTest::newRow("SAUCE with comment block")
        << QByteArray("art\x1a") + comnt + sauceRecord(2, 0) << true << "art" << false;
    // Text after SUB is dropped and sets cut.
    QTest::newRow("SUB ends the comment")
        << QByteArray("shown\x1ahidden") << true << "shown" << true;
    // A SUB with nothing after it cuts nothing.
    QTest::newRow("SUB at the very end") << QByteArray("shown\x1a") << true << "shown" << false;
    QTest::newRow("SAUCE text in the middle stays")
        << QByteArray("a SAUCE00 b") << true << "a SAUCE00 b" << false;
    // A record is taken from a file only, and only when its fields hold;
    // otherwise its bytes are text (here after SUB, so cut off).
    const QByteArray sauceText = "SAUCE00" + QByteArray(121, ' ');
    // In an archive comment the signature and 121 spaces stay text, and nothing is cut.
    QTest::newRow("an archive comment has no SAUCE record")
        << "art" + sauceText << false << QString::fromLatin1("art" + sauceText) << false;
    // Even a valid record is not taken from an archive comment, so the SUB cuts it off and cut is
    // set.
    QTest::newRow("nor when it looks valid")
        << QByteArray("art\x1a") + sauceRecord(0, 4) << false << "art" << true;
    // The byte where the data type belongs is a space, so the record is refused and stays text;
    // with no SUB nothing is cut.
    QTest::newRow("data type out of range")
        << "art" + sauceText << true << QString::fromLatin1("art" + sauceText) << false;
    // The record claims two comment lines but no COMNT block precedes it, so it is refused and cut
    // off after the SUB.
    QTest::newRow("comment block missing")
        << QByteArray("art\x1a") + sauceRecord(2, 0) << true << "art" << true;
    // A size of 5 exceeds the 4 bytes before the record, so the record is refused.
    QTest::newRow("file size larger than the file")
        << QByteArray("art\x1a") + sauceRecord(0, 5) << true << "art" << true;
    // A date holding non-digits makes the record refused.
    QTest::newRow("date not a date")
        << QByteArray("art\x1a") + sauceRecord(0, 4, "2026-12-") << true << "art" << true;
    // A blank date is accepted, so the record goes silently and nothing counts as cut.
    QTest::newRow("blank date") << QByteArray("art\x1a") + sauceRecord(0, 4, QByteArray(8, ' '))
                                << true << "art" << false;
}

void TestAnsiDecoder::sauceAndSub()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, file);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    const DecodedComment decoded =
        AnsiDecoder().Decode(bytes, file ? AnsiSource::File : AnsiSource::ArchiveComment);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.cutAtEnd, cut);
    // An accepted record is removed without a notice; only a cut leaves one.
    QCOMPARE(decoded.Notice().isEmpty(), !cut);
}

// Each row gives the input, the number of lines after splitting on CR LF, the widest line, the
// last line, the expected linesBroken count and whether a limit cut the text.
void TestAnsiDecoder::limits_data()
{
    using editor::MaxCommentLineLength;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("lines");
    QTest::addColumn<qsizetype>("longest");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("linesBroken");
    QTest::addColumn<bool>("cutAtLimit");
    const QByteArray line(MaxCommentLineLength, 'a');
    // A line of exactly the maximum length is not broken.
    QTest::newRow("a line at the limit")
        << line + "\r\nb" << qsizetype(2) << MaxCommentLineLength << "b" << 0 << false;
    // 4 098 characters: 51 console rows of 80 and one of 18, then the next line.
    QTest::newRow("a line past it is broken at 80 columns, the next stays")
        << line + "bc\r\nd" << qsizetype(53) << qsizetype(80) << "d" << 1 << false;
    // 4 095 a and one surrogate pair make 4 096 columns in 4 097 units, past the limit. That gives
    // 51 rows of 80 and 16 columns left, 15 a and the pair, so 52 lines.
    QTest::newRow("a surrogate pair is one column, kept whole")
        << line.first(MaxCommentLineLength - 1) + "\xf0\x9f\x98\x80" << qsizetype(52)
        << qsizetype(80) << QString(15, u'a') + QStringLiteral("\U0001F600") << 1 << false;
    // A tab goes to the next stop of eight columns, as on the console.
    QTest::newRow("tabs take their columns")
        << "\t" + QByteArray(MaxCommentLineLength, 'b') << qsizetype(52) << qsizetype(80)
        << QString(24, u'b') << 1 << false;
    // Each ESC[80C moves a whole console row of 80 columns.
    QByteArray forward;
    for (int k = 0; k < 52; ++k)
        forward += "\x1b[80C";
    // 4 160 spaces and the x: 52 full rows, the x on a row of its own.
    QTest::newRow("cursor forward past the line's end")
        << forward + "x\r\ny" << qsizetype(54) << qsizetype(80) << "y" << 1 << false;
    // 256 KiB of ESC "[80C" once decoded to 4 Mi spaces, broken into rows
    // until the text's limit: 253 times a line of 4 096 characters grows and
    // is broken into 51 rows, the 16 characters left over starting the next;
    // the last, unfinished, stops at the limit (1 048 576 characters with a
    // line break each counted as one) 3 433 characters long.
    QByteArray bomb;
    // Adds 5-byte moves while another one fits, so the input ends at or just below
    // MaxCommentFileSize.
    while (bomb.size() + 5 <= archive::MaxCommentFileSize)
        bomb += "\x1b[80C";
    QTest::newRow("a file of cursor moves")
        << bomb << qsizetype(253 * 51 + 1) << qsizetype(3433) << QString(3433, u' ') << 1 << true;
    // The text stops at its limit: 300 lines of 4 096 characters.
    QByteArray full;
    for (int k = 0; k < 300; ++k)
        full += line + "\r\n";
    // Each full line counts 4 096 characters plus one for its break, so the limit holds that many
    // whole lines and one more cut to the remainder. With the 1 048 576 limit that is 255 lines
    // and a last one of 3 841.
    const qsizetype fullLines = editor::MaxCommentTextLength / (MaxCommentLineLength + 1) + 1;
    QTest::newRow("the text's limit")
        << full << fullLines << MaxCommentLineLength
        << QString(line.first(editor::MaxCommentTextLength % (MaxCommentLineLength + 1))) << 0
        << true;
    // A file of LF bytes alone is cut at MaxCommentLines lines, all of them empty.
    QTest::newRow("the lines' limit") << QByteArray(archive::MaxCommentFileSize, '\n')
                                      << editor::MaxCommentLines << qsizetype(0) << "" << 0 << true;
}

void TestAnsiDecoder::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, lines);
    QFETCH(qsizetype, longest);
    QFETCH(QString, lastLine);
    QFETCH(int, linesBroken);
    QFETCH(bool, cutAtLimit);
    const DecodedComment decoded = AnsiDecoder().Decode(bytes, AnsiSource::File);
    QVERIFY(runsCoverText(decoded));
    const QStringList split = decoded.text.split(QStringLiteral("\r\n"));
    QCOMPARE(split.size(), lines);
    qsizetype widest = 0;
    for (const QString& line : split)
        widest = std::max(widest, line.size());
    QCOMPARE(widest, longest);
    QCOMPARE(split.last(), lastLine);
    // A line break is one character in the editor.
    QVERIFY(decoded.text.size() - (lines - 1) <= editor::MaxCommentTextLength);
    QCOMPARE(decoded.linesBroken, linesBroken);
    QCOMPARE(decoded.cutAtLimit, cutAtLimit);
    // The notice names the count of broken lines exactly when there is one.
    QCOMPARE(decoded.Notice().contains(QStringLiteral("консоль: %1").arg(linesBroken)),
             linesBroken > 0);
    // Below the limits nothing is lost: every character that was not a
    // line break is there, in its order.
    if (!cutAtLimit) {
        // ToText gives the bytes' text before decoding. Expanding each ESC[80C to 80 spaces and
        // removing every CR and LF on both sides leaves what the decoder must keep, since breaking
        // only adds line breaks.
        QString given = AnsiDecoder::ToText(bytes);
        given.replace(QStringLiteral("\x1b[80C"), QString(80, u' '));
        given.remove(u'\r');
        given.remove(u'\n');
        QString kept = decoded.text;
        kept.remove(u'\r');
        kept.remove(u'\n');
        QCOMPARE(kept, given);
    }
    // The notice carries its cut-off wording exactly when a limit cut the text.
    QCOMPARE(decoded.Notice().contains(QStringLiteral("отброшен")), cutAtLimit);
}

void TestAnsiDecoder::wrappedPictureComesBackRowByRow_data()
{
    QTest::addColumn<int>("rows");
    // The issue's picture: 5 200 characters on one line (65 rows), and a
    // picture one row short of the text's limit of lines.
    QTest::newRow("65 rows") << 65;
    QTest::newRow("1 000 rows") << 1000;
}

// ANSI art that is one long line, drawn for the console's wrap at 80 columns:
// each row the console shows comes back as a line of its own, every
// character in its colour, none lost.
void TestAnsiDecoder::wrappedPictureComesBackRowByRow()
{
    QFETCH(int, rows);
    constexpr int Columns = archive::ConsoleScreen::Columns;
    // The letter letters() gives each palette entry's colour.
    const auto letterOf = [](const editor::PaletteEntry& entry) {
        for (const char candidate : QByteArrayView("RGYBVCW"))
            if (colourOf(candidate) == entry.ColorValue)
                return candidate;
        return '?';
    };
    QByteArray picture;
    QByteArray expectedColours;
    QStringList expectedRows;
    // Builds each row from ten groups of eight characters, with palette index and letter moving
    // along row and column. Row 1, column 16 gives index (1 + 2) % 7 = 3 and letter 'a' + (3 + 16)
    // % 26 = 't'.
    for (int row = 0; row < rows; ++row) {
        QString text;
        for (int column = 0; column < Columns; column += 8) {
            // Eight characters a colour, the colours moving along each row.
            const int index = (row + column / 8) % 7;
            const char letter = char('a' + (row * 3 + column) % 26);
            // Each group starts with its palette escape and nothing breaks a line, so the whole
            // picture is a single source line.
            picture += editor::Palette[std::size_t(index)].escapeCode() + QByteArray(8, letter);
            expectedColours += QByteArray(8, letterOf(editor::Palette[std::size_t(index)]));
            text += QString(8, QChar::fromLatin1(letter));
        }
        expectedRows << text;
    }
    // What the console shows of it.
    archive::ConsoleScreen screen;
    // The console wraps the line at Columns, giving exactly one screen row per built row.
    screen.PrintUtf8(picture);
    QCOMPARE(screen.RowCount(), rows);
    for (int row = 0; row < rows; ++row)
        QCOMPARE(screen.RowText(row), expectedRows.at(row));

    const DecodedComment decoded = AnsiDecoder().Decode(picture, AnsiSource::File);
    QVERIFY(runsCoverText(decoded));
    QCOMPARE(decoded.text.split(QStringLiteral("\r\n")), expectedRows);
    const QByteArray colours = letters(decoded);
    // A line break takes the colour before it.
    for (qsizetype at = decoded.text.indexOf(u'\r'); at >= 0;
         at = decoded.text.indexOf(u'\r', at + 1)) {
        // Both halves of each CR LF the decoder inserted carry the colour of the character before
        // it.
        QCOMPARE(colours.at(at), colours.at(at - 1));
        QCOMPARE(colours.at(at + 1), colours.at(at - 1));
    }
    // Once the break units are removed, the colours must match the built ones exactly: none lost
    // and none shifted.
    QByteArray withoutBreaks;
    for (qsizetype k = 0; k < decoded.text.size(); ++k)
        if (decoded.text[k] != u'\r' && decoded.text[k] != u'\n')
            withoutBreaks += colours.at(k);
    QCOMPARE(withoutBreaks, expectedColours);
    // The whole picture is one source line, so exactly one line counts as broken.
    QCOMPARE(decoded.linesBroken, 1);
    QVERIFY(!decoded.cutAtLimit);
    QCOMPARE(decoded.dropped, 0);
}

void TestAnsiDecoder::notice()
{
    // Red without bold counts as one change, the clear screen and the blue background as two
    // drops, and the SUB cuts off c. The notice states those counts and the UTF-8 encoding.
    const DecodedComment decoded = AnsiDecoder().Decode(QByteArray("\x1b[31ma\x1b[2J\x1b[44mb\x1a"
                                                                   "c"),
                                                        AnsiSource::ArchiveComment);
    QCOMPARE(decoded.Notice(),
             QStringLiteral("Часть оформления не перенесена: пропущено управляющих "
                            "последовательностей и символов: 2; цветов заменено цветами палитры: "
                            "1; текст после символа конца файла (SUB) отброшен. Кодировка текста: "
                            "UTF-8."));
}

// The encoder and the decoder are inverse on comments in palette colours:
// random text with Cyrillic, spaces, tabs and line breaks in random palette
// colours comes back as it was, with and without a reset at the end.
void TestAnsiDecoder::lawOnRandomComments()
{
    // A seed taken from the environment replays a failing run; otherwise a fresh system seed is
    // drawn each time.
    const quint32 seed = qEnvironmentVariableIsSet("TINTNOTE_LAW_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TINTNOTE_LAW_SEED"))
                             : QRandomGenerator::system()->generate();
    QRandomGenerator random(seed);
    // The alphabet mixes ASCII, Cyrillic, quotes, brackets, a tab and U+FEFF, so each of them must
    // pass through the encoder unchanged.
    const QString alphabet = QStringLiteral("abcXYZ019 .,;:!?\"'[]-АБВЯабвяЁё№\t\uFEFF");
    for (int round = 0; round < 400; ++round) {
        QString text;
        std::vector<CommentDocument::ColorRun> runs;
        // One to eleven pieces, each of 1 to 19 draws, in a random palette colour.
        const int pieces = random.bounded(1, 12);
        for (int p = 0; p < pieces; ++p) {
            const ColorValue colour =
                editor::Palette[std::size_t(random.bounded(editor::PaletteSize))].ColorValue;
            const int start = int(text.size());
            const int length = random.bounded(1, 20);
            for (int k = 0; k < length; ++k) {
                // About one draw in eight is a CR LF, and both halves go into the same piece, so a
                // break never spans two colours.
                if (random.bounded(8) == 0)
                    text += QStringLiteral("\r\n"); // both halves in one colour
                else
                    text += alphabet.at(random.bounded(int(alphabet.size())));
            }
            // A piece in the colour of the previous one extends that run, keeping the
            // no-equal-neighbours rule that decoded runs follow.
            if (!runs.empty() && runs.back().color == colour)
                runs.back().length += int(text.size()) - start;
            else
                runs.push_back({start, int(text.size()) - start, colour});
        }
        // Encodes and converts to code page bytes, as for an archive comment, then decodes those
        // bytes.
        const QByteArray encoded = archive::ConvertToOem(archive::EncodeComment(text, runs));
        // A trailing reset must change neither the text, the runs nor the notice.
        for (const QByteArray& bytes : {encoded, encoded + "\x1b[0m"}) {
            const DecodedComment decoded = AnsiDecoder().Decode(bytes, AnsiSource::ArchiveComment);
            // Puts the seed, round and percent-encoded bytes in the failure message, so a failure
            // can be replayed by setting TINTNOTE_LAW_SEED.
            const QByteArray context = "seed " + QByteArray::number(seed) + ", round " +
                                       QByteArray::number(round) + ": " + bytes.toPercentEncoding();
            QVERIFY2(decoded.text == text, context.constData());
            QVERIFY2(decoded.runs == runs, context.constData());
            QVERIFY2(decoded.Notice().isEmpty(), context.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestAnsiDecoder)
#include "tst_ansidecoder.moc"
