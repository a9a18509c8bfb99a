/*
 * Checks three control-character helpers against one table of code points. Each row states whether
 * a code point is forbidden, and rule() requires IsForbiddenControl, ContainsForbiddenControl and
 * StripControlCharacters to agree on it, testing it both alone and between the letters a and b.
 * strip() then runs whole strings that mix forbidden characters with tab, CR and LF, which must
 * survive.
 */
#include "editor/controlchars.h"

#include <QTest>

class TestControlChars : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void strip();
};

void TestControlChars::rule_data()
{
    QTest::addColumn<uint>("ch");
    QTest::addColumn<bool>("forbidden");
    // Rows sit on both sides of each range edge: tab, LF and CR among forbidden C0 codes, DEL and
    // both ends of C1, and the bidi codes 202A to 202E and 2066 to 2069 next to the allowed 202F,
    // 2065 and 206A.
    const struct {
        const char* name;
        uint ch;
        bool forbidden;
    } rows[] = {
        {"NUL", 0x00, true},      {"BEL", 0x07, true},      {"TAB", 0x09, false},
        {"LF", 0x0A, false},      {"VT", 0x0B, true},       {"FF", 0x0C, true},
        {"CR", 0x0D, false},      {"SUB", 0x1A, true},      {"ESC", 0x1B, true},
        {"US", 0x1F, true},       {"space", 0x20, false},   {"tilde", 0x7E, false},
        {"DEL", 0x7F, true},      {"C1 first", 0x80, true}, {"C1 last", 0x9F, true},
        {"NBSP", 0xA0, false},    {"Ж", 0x416, false},      {"LS", 0x2028, false},
        {"PS", 0x2029, false},    {"LRE", 0x202A, true},    {"RLO", 0x202E, true},
        {"NNBSP", 0x202F, false}, {"2065", 0x2065, false},  {"LRI", 0x2066, true},
        {"PDI", 0x2069, true},    {"206A", 0x206A, false},  {"FFFB", 0xFFFB, false},
        {"OBJ", 0xFFFC, true},    {"FFFD", 0xFFFD, false},  {"emoji", 0x1F4A9, false},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.ch << row.forbidden;
}

void TestControlChars::rule()
{
    QFETCH(uint, ch);
    QFETCH(bool, forbidden);
    QCOMPARE(editor::IsForbiddenControl(char32_t(ch)), forbidden);
    const QString text = QStringLiteral("a") +
                         QString::fromUcs4(reinterpret_cast<char32_t*>(&ch), 1) +
                         QStringLiteral("b");
    QCOMPARE(editor::ContainsForbiddenControl(text), forbidden);
    // With the character between a and b, stripping a forbidden one leaves exactly ab, and an
    // allowed one leaves the text unchanged.
    QCOMPARE(editor::StripControlCharacters(text), forbidden ? QStringLiteral("ab") : text);
}

void TestControlChars::strip()
{
    // The console sequence that hides the rest of a comment loses its ESC
    // and shows as harmless text.
    QCOMPARE(editor::StripControlCharacters(QStringLiteral("a\x1b[8mb\x1a\r\n\tc\u202e\uFFFC")),
             QStringLiteral("a[8mb\r\n\tc"));
    QCOMPARE(editor::StripControlCharacters(QStringLiteral("\x1b\x07") + QChar(0)), QString());
}

QTEST_GUILESS_MAIN(TestControlChars)
#include "tst_controlchars.moc"
