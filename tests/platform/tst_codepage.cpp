/*
 * Checks the conversions between text and bytes for a given code page. Each table row is encoded
 * and decoded again and must match byte for byte and character for character, with the lossless
 * flag set. Further cases check what stands in for what a code page cannot carry: a question mark
 * when encoding and U+FFFD when decoding. They also check the fallback for an unknown code page
 * and the mapping from charset numbers to code pages.
 */
#include "platform/codepage.h"

#include <QTest>

using namespace platform::codepage;

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void missingCharactersBecomeQuestionMarks();
    void invalidBytesBecomeReplacementCharacters();
    void charsets();
};

// Each row pairs a code page with a text and the exact bytes it must encode to. The rows cover
// single-byte pages, a double-byte page, and UTF-8 with a character that QString holds as two
// units.
void TestCodePage::roundTrip_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1251") << 1251 << QStringLiteral("Жёлтый")
                          << QByteArray("\xC6\xB8\xEB\xF2\xFB\xE9");
    QTest::newRow("866") << 866 << QStringLiteral("Жёлтый")
                         << QByteArray("\x86\xF1\xAB\xE2\xEB\xA9");
    QTest::newRow("866 greeting") << 866 << QStringLiteral("Привет")
                                  << QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2");
    QTest::newRow("437") << 437 << QStringLiteral("café ½") << QByteArray("caf\x82 \xAB");
    QTest::newRow("1250") << 1250 << QStringLiteral("čř") << QByteArray("\xE8\xF8");
    QTest::newRow("932 double-byte")
        << 932 << QStringLiteral("日本") << QByteArray("\x93\xFA\x96\x7B");
    QTest::newRow("utf-8 outside the BMP")
        << 65001 << QStringLiteral("a😀") << QByteArray("a\xF0\x9F\x98\x80");
}

void TestCodePage::roundTrip()
{
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QVERIFY(IsSupported(codePage));
    // The flag starts false, so the check below proves that FromUnicode set it rather than leaving
    // it alone.
    bool lossless = false;
    QCOMPARE(FromUnicode(codePage, text, &lossless), bytes);
    QVERIFY(lossless);
    QCOMPARE(ToUnicode(codePage, bytes), text);
}

void TestCodePage::missingCharactersBecomeQuestionMarks()
{
    bool lossless = true;
    // Each character the page lacks gives one question mark, even one held as a surrogate pair, so
    // four characters and six units give four bytes.
    QCOMPARE(FromUnicode(866, QStringLiteral("a€😀b"), &lossless), QByteArray("a??b"));
    QVERIFY(!lossless);
    // UTF-8 has no form for a lone surrogate; a proper pair is kept.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    QString lone = QStringLiteral("a") + high + QStringLiteral("b") + low + high + low + low;
    lossless = true;
    // Traced: a, the lone high (?), b, the lone low (?), the high-low pair (four UTF-8 bytes),
    // then the trailing low (?).
    QCOMPARE(FromUnicode(65001, lone, &lossless), QByteArray("a?b?\xF0\x9F\x98\x80?"));
    QVERIFY(!lossless);
    lossless = true;
    QCOMPARE(FromUnicode(65001, QString(high), &lossless), QByteArray("?"));
    QVERIFY(!lossless);
    QVERIFY(!CanEncode(1251, U'ř'));
    QVERIFY(CanEncode(1251, U'Ж'));
}

void TestCodePage::invalidBytesBecomeReplacementCharacters()
{
    // 0x98 is unassigned in 1251; a lone lead byte at the end of Shift-JIS.
    QCOMPARE(ToUnicode(1251, QByteArray("a\x98"
                                        "b")),
             QStringLiteral("a\uFFFDb"));
    QCOMPARE(ToUnicode(932, QByteArray("a\x93")), QStringLiteral("a\uFFFD"));
    QCOMPARE(ToUnicode(99999, QByteArray("\xE9")), QStringLiteral("é")); // falls back to 1252
}

void TestCodePage::charsets()
{
    QCOMPARE(CodePageOfCharset(204), 1251);
    QCOMPARE(CodePageOfCharset(0), 1252);
    QCOMPARE(CodePageOfCharset(238), 1250);
    QCOMPARE(CodePageOfCharset(136), 950);
    QCOMPARE(CodePageOfCharset(2), 0);
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
