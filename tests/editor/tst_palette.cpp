/*
 * Tests the colour palette: FindPaletteEntry maps a reported colour value to a palette index, with
 * 0 for no entry, and PaletteAt gives the value back. Further tests require an exact match for a
 * lookup and check that each entry's escape code and captions follow one pattern. They also check
 * that the 12 by 12 swatch image for each index has a shared frame around a filled square, with
 * SwatchIcon drawing the same pixels.
 */
#include "editor/palette.h"
#include "editor/swatch.h"

#include <QTest>

using editor::ColorValue;

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void valuesOneBitOffHaveNoEntry();
    void escapeCodes();
    void swatch_data();
    void swatch();
};

void TestPalette::lookup_data()
{
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");
    // Values keep red in the low byte, so 255 is red and 0xFF0000, red in RGB notation, lands on
    // dark blue.
    QTest::newRow("white") << true << 16777215 << 1;
    QTest::newRow("red") << true << 255 << 2;
    QTest::newRow("yellow") << true << 65535 << 3;
    QTest::newRow("green") << true << 65280 << 4;
    QTest::newRow("dark blue") << true << 16711680 << 5;
    QTest::newRow("violet") << true << 16711935 << 6;
    QTest::newRow("blue") << true << 16776960 << 7;
    QTest::newRow("black") << true << 0 << 0;
    QTest::newRow("red written 0xRRGGBB is dark blue") << true << 0xFF0000 << 5;
    // Black, the default grey and a missing value (a mixed selection) all give index 0; lookup()
    // only checks PaletteAt for nonzero indices.
    QTest::newRow("default grey") << true << int(editor::DefaultTextColor) << 0;
    QTest::newRow("mixed selection") << false << 0 << 0;
}

void TestPalette::lookup()
{
    QFETCH(bool, hasValue);
    QFETCH(int, value);
    QFETCH(int, index);
    const std::optional<ColorValue> reported =
        hasValue ? std::optional<ColorValue>(value) : std::nullopt;
    QCOMPARE(editor::FindPaletteEntry(reported), index);
    if (index)
        QCOMPARE(editor::PaletteAt(index).ColorValue, value);
}

void TestPalette::valuesOneBitOffHaveNoEntry()
{
    for (const editor::PaletteEntry& entry : editor::Palette) {
        QCOMPARE(editor::FindPaletteEntry(entry.ColorValue), entry.ColorIndex);
        for (int bit = 0; bit < 32; ++bit) {
            // Flipping any single bit of an entry's value, all 32 tried, must find no entry, so
            // the lookup matches whole values only.
            const ColorValue off = ColorValue(quint32(entry.ColorValue) ^ (1u << bit));
            QVERIFY2(editor::FindPaletteEntry(off) == 0,
                     qPrintable(QStringLiteral("%1 bit %2").arg(entry.ColorIndex).arg(bit)));
        }
    }
}

void TestPalette::escapeCodes()
{
    // SGR foreground digits in table order: white, red, yellow, green, blue,
    // magenta, cyan.
    const QByteArray digits("7132456");
    for (const editor::PaletteEntry& entry : editor::Palette) {
        QCOMPARE(entry.escapeCode(),
                 QByteArray("\x1b[1;3") + digits.at(entry.ColorIndex - 1) + 'm');
        QCOMPARE(entry.dropDownText(), entry.statusName());
        QCOMPARE(entry.menuCaption(), QLatin1Char('&') + entry.statusName());
    }
}

void TestPalette::swatch_data()
{
    QTest::addColumn<int>("colorIndex");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("white") << 1 << qRgb(255, 255, 255);
    QTest::newRow("red") << 2 << qRgb(255, 0, 0);
    QTest::newRow("yellow") << 3 << qRgb(255, 255, 0);
    QTest::newRow("green") << 4 << qRgb(0, 255, 0);
    QTest::newRow("dark blue") << 5 << qRgb(0, 0, 255);
    QTest::newRow("violet") << 6 << qRgb(255, 0, 255);
    QTest::newRow("blue") << 7 << qRgb(0, 255, 255);
}

void TestPalette::swatch()
{
    QFETCH(int, colorIndex);
    QFETCH(QRgb, fill);
    const QImage image = editor::Swatch(colorIndex);
    QCOMPARE(image.size(), QSize(12, 12));
    const QImage first = editor::Swatch(1);

    int filled = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Rows and columns 3 to 10 counted from 1, without the corners.
            const bool inFill =
                x >= 2 && x <= 9 && y >= 2 && y <= 9 && !((x == 2 || x == 9) && (y == 2 || y == 9));
            if (inFill) {
                QCOMPARE(pixel, fill);
                ++filled;
            } else {
                QCOMPARE(pixel, first.pixel(x, y)); // one frame for all seven
                QVERIFY(pixel != fill);
                // greyish blue: opaque, blue the strongest channel
                QCOMPARE(qAlpha(pixel), 255);
                QVERIFY(qBlue(pixel) > qRed(pixel) && qBlue(pixel) > qGreen(pixel));
            }
        }
    }
    QCOMPARE(filled, 60);

    const QImage fromIcon = editor::SwatchIcon(colorIndex).pixmap(QSize(12, 12)).toImage();
    // The icon's pixmap at 12 by 12, converted to ARGB32, must equal the swatch image pixel for
    // pixel.
    QCOMPARE(fromIcon.convertToFormat(QImage::Format_ARGB32), image);
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
