// The checks made before a comment is attached: size against the archive's
// limit, characters the comment file's code page cannot hold, line widths.
#include "archive/codec/commentchecks.h"
#include "archive/codec/commentencoder.h"
#include "editor/commentdocument.h"
#include "kit/doubles.h"
#include "platform/codepage.h"

#include <QLocale>
#include <QTest>
#include <QTextDocument>

using archive::CommentCheck;
using archive::LostCharacter;
using archive::MaxCommentBytes;

namespace
{

// The encoder's view of a comment in one colour the palette lacks (black):
// the indent and the text, line breaks with their next indent.
QString encodedPlain(const QString& text)
{
    // The run starts at 0, covers every code unit and has colour 0 (black), which the encoder
    // writes with no sequence. The encoded form is then just the indents, the text and the line
    // breaks, and the rows' byte counts count only those.
    const editor::CommentDocument::ColorRun run{0, int(text.size()), 0};
    // Empty text gets an empty span, so the encoder is given no run at all rather than one of
    // length zero.
    return archive::EncodeComment(text, std::span(&run, text.isEmpty() ? 0 : 1));
}

} // namespace

// QTest columns and QFETCH need the vector type registered with Qt's meta-type system before a row
// can hold a list of lost characters.
Q_DECLARE_METATYPE(std::vector<LostCharacter>)

class TestCommentChecks : public QObject
{
    Q_OBJECT
private slots:
    // Numbers as the Russian interface writes them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void size_data();
    void size();
    void lostCharacters_data();
    void lostCharacters();
    void widths_data();
    void widths();
    void confirm_data();
    void confirm();
    void documentIsCheckedAsItIsWritten();
};

void TestCommentChecks::size_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("tooLarge");

    // 'x' is one byte in UTF-8, so room letters plus the indent come to exactly MaxCommentBytes:
    // the limit itself is allowed, and one byte more is too large.
    const qsizetype room = MaxCommentBytes - 4; // the first line's indent takes 4 bytes
    QTest::newRow("at the limit") << QString(room, u'x') << 65001 << MaxCommentBytes << false;
    QTest::newRow("one byte over")
        << QString(room + 1, u'x') << 65001 << MaxCommentBytes + 1 << true;
    // Cyrillic takes two bytes in UTF-8 and one in the DOS code page.
    const QString cyrillic(room / 2 + 1, u'Ж');
    // room / 2 + 1 letters at two bytes each, plus the indent, come to at least MaxCommentBytes +
    // 1. The same letters in 866 stay near half the limit, so here the code page alone decides.
    QTest::newRow("Cyrillic, UTF-8") << cyrillic << 65001 << 4 + 2 * cyrillic.size() << true;
    QTest::newRow("Cyrillic, 866") << cyrillic << 866 << 4 + cyrillic.size() << false;
    // Every line break is written as CR LF and the next line's indent.
    const QString lines = QString(QStringLiteral("ab\r\n")).repeated(MaxCommentBytes / 8);
    // Each "ab\r\n" is four characters but eight bytes: a, b, CR, LF and the next line's four-byte
    // indent, the last one included. The text is half the limit in characters, yet its bytes are
    // expected to exceed it.
    QTest::newRow("line breaks count") << lines << 65001 << 4 + (MaxCommentBytes / 8) * 8 << true;
}

void TestCommentChecks::size()
{
    QFETCH(QString, text);
    QFETCH(int, codePage);
    QFETCH(qsizetype, size);
    QFETCH(bool, tooLarge);
    const CommentCheck check = archive::CheckComment(text, encodedPlain(text), codePage);
    QCOMPARE(check.size, size);
    QCOMPARE(check.tooLarge(), tooLarge);
    // A size question is produced exactly when the comment is too large, and only then does the
    // information line say "больше предела RAR 5" (more than the RAR 5 limit).
    QCOMPARE(archive::SizeQuestion(check).isEmpty(), !tooLarge);
    QCOMPARE(archive::InformationLine(check).contains(QStringLiteral("больше предела RAR 5")),
             tooLarge);
}

void TestCommentChecks::lostCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<std::vector<LostCharacter>>("lost");
    QTest::addColumn<int>("lostCount");

    const QString mixed = QStringLiteral("Ёлка ok\r\ncafé €5\r\n╔═╗ 日本");
    QTest::newRow("866: Cyrillic and box drawing kept, the rest lost")
        << mixed << 866
        << std::vector<LostCharacter>{{2, 4, U'é'}, {2, 6, U'€'}, {3, 5, U'日'}, {3, 6, U'本'}}
        << 4;
    QTest::newRow("UTF-8 holds every character")
        << mixed << 65001 << std::vector<LostCharacter>{} << 0;
    // 1251 holds Cyrillic and € but not é, the box drawing or the ideographs. Six characters are
    // lost, but only five are listed, so 本 shows in lostCount alone.
    QTest::newRow("1251 lacks é, the box and the ideographs")
        << mixed << 1251
        << std::vector<LostCharacter>{{2, 4, U'é'},
                                      {3, 1, U'╔'},
                                      {3, 2, U'═'},
                                      {3, 3, U'╗'},
                                      {3, 5, U'日'}}
        << 6;
    // A character outside the BMP is one column, not two code units.
    QTest::newRow("866: supplementary character")
        << QStringLiteral("a😀b") << 866 << std::vector<LostCharacter>{{1, 2, U'😀'}} << 1;
    // UTF-8 cannot encode an unpaired surrogate, so even code page 65001 reports it, at column 3
    // with its own value.
    QTest::newRow("UTF-8: a lone surrogate")
        << QString(QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("c")) << 65001
        << std::vector<LostCharacter>{{1, 3, char32_t(0xD800)}} << 1;
    // All twelve euro signs are lost in 866: lost keeps the first five, lostCount counts twelve,
    // and the question says seven more.
    QTest::newRow("866: only the first five are listed") << QString(12, u'€') << 866
                                                         << std::vector<LostCharacter>{{1, 1, U'€'},
                                                                                       {1, 2, U'€'},
                                                                                       {1, 3, U'€'},
                                                                                       {1, 4, U'€'},
                                                                                       {1, 5, U'€'}}
                                                         << 12;
}

void TestCommentChecks::lostCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, codePage);
    QFETCH(std::vector<LostCharacter>, lost);
    QFETCH(int, lostCount);
    // Each row's code page must be available on the platform, so a missing conversion fails here
    // rather than as a wrong lost list.
    QVERIFY(platform::codepage::IsSupported(codePage));
    const CommentCheck check = archive::CheckComment(text, encodedPlain(text), codePage);
    QCOMPARE(check.lost, lost);
    QCOMPARE(check.lostCount, qsizetype(lostCount));

    const QString question = archive::LostCharactersQuestion(check);
    QCOMPARE(question.isEmpty(), lostCount == 0);
    if (!lost.empty()) {
        const LostCharacter& first = lost.front();
        QVERIFY2(question.contains(
                     QStringLiteral("строка %1, столбец %2").arg(first.line).arg(first.column)),
                 qPrintable(question));
        QVERIFY(question.contains(u"\"?\""));
        // "и еще N" (and N more) appears only when more than the five listed are lost.
        QCOMPARE(question.contains(QStringLiteral("и еще %1").arg(lostCount - 5)), lostCount > 5);
    }
}

void TestCommentChecks::widths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("widestLine");

    QTest::newRow("empty") << QString() << 1 << 4;
    // 4 + 76 = 80 columns is the widest allowed; one letter more makes 81. lines stays 1, as it
    // counts the text's own line breaks, not console wrapping.
    QTest::newRow("76 letters fill the console") << QString(76, u'ш') << 1 << 80;
    QTest::newRow("77 letters wrap") << QString(77, u'ш') << 1 << 81;
    QTest::newRow("widest is the second line")
        << QStringLiteral("abc\r\nabcdefgh\r\nab") << 3 << 12;
    // A trailing line break opens a second, empty line, while the widest stays "abc" at 4 + 3 = 7.
    QTest::newRow("trailing line break opens a line") << QStringLiteral("abc\r\n") << 2 << 7;
    // U+0301 combines with the e before it, so e, accent and x take 4 + 2 = 6 columns.
    QTest::newRow("combining mark takes no column")
        << QString(QStringLiteral("e") + QChar(0x0301) + QStringLiteral("x")) << 1 << 6;
    // Each ideograph takes two columns: 4 + 2 × 2 = 8.
    QTest::newRow("ideographs take two columns") << QStringLiteral("日本") << 1 << 8;
    // After the indent (4) a tab goes on to column 8, the next stop.
    QTest::newRow("tab to the next stop") << QStringLiteral("\tx\tyz") << 1 << 18;
}

void TestCommentChecks::widths()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, widestLine);
    const CommentCheck check = archive::CheckComment(text, encodedPlain(text), 65001);
    QCOMPARE(check.lines, lines);
    QCOMPARE(check.widestLine, widestLine);
    QCOMPARE(check.tooWide(), widestLine > 80);
}

void TestCommentChecks::confirm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("attach");

    const int yes = platform::AnswerYes;
    const int no = platform::AnswerNo;
    // MaxCommentBytes letters plus the indent pass the limit by four bytes. Adding € also loses a
    // character in 866, so both questions apply: size first, then lost characters.
    const QString big = QString(MaxCommentBytes, u'x');
    const QString bigLost = big + QStringLiteral("€");
    QTest::newRow("nothing to ask") << QStringLiteral("fine") << QList<int>{} << 0 << true;
    QTest::newRow("too large, no") << big << QList<int>{no} << 1 << false;
    QTest::newRow("too large, yes") << big << QList<int>{yes} << 1 << true;
    QTest::newRow("lost characters, no") << QStringLiteral("€") << QList<int>{no} << 1 << false;
    // Yes to the size question leads on to the lost-characters question, where No still keeps the
    // comment out.
    QTest::newRow("both, yes then no") << bigLost << QList<int>{yes, no} << 2 << false;
    QTest::newRow("both, yes and yes") << bigLost << QList<int>{yes, yes} << 2 << true;
    QTest::newRow("both, no stops at once") << bigLost << QList<int>{no} << 1 << false;
}

void TestCommentChecks::confirm()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, attach);
    // ScriptedPrompts hands out the row's answers in order and records each prompt it shows.
    kit::ScriptedPrompts prompts;
    prompts.answers = answers;
    // Code page 866 loses € while every x is kept.
    const CommentCheck check = archive::CheckComment(text, encodedPlain(text), 866);
    QCOMPARE(archive::ConfirmAttach(check, prompts), attach);
    QCOMPARE(prompts.shown.size(), questions);
    for (const auto& shown : std::as_const(prompts.shown)) {
        // Exclamation icon, Yes and No, No the default.
        QCOMPARE(shown.style, kit::box::QuestionNoByDefault);
        QCOMPARE(shown.title, QStringLiteral("Tintnote"));
        // Every question ends with "Добавить комментарий все равно?" (add the comment anyway?).
        QVERIFY(shown.prompt.endsWith(QStringLiteral("Добавить комментарий все равно?")));
    }
    if (questions > 0 && check.tooLarge()) {
        // The size and the limit, grouped by thousands in whatever space.
        QString digits = prompts.shown[0].prompt;
        // The Russian locale groups digits with a no-break, narrow no-break or plain space
        // depending on its locale data, so all three are stripped. The limit must then read 262144
        // directly followed by байт (bytes).
        digits.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u' ');
        QVERIFY2(digits.contains(QStringLiteral("262144байт")), qPrintable(digits));
        // QString::number writes the size without separators, matching the stripped prompt.
        QVERIFY2(digits.contains(QString::number(check.size)), qPrintable(digits));
    }
}

void TestCommentChecks::documentIsCheckedAsItIsWritten()
{
    // The document's check uses the encoder and the comment file's code page,
    // and is of the very bytes the comment file gets.
    QTextDocument textDocument;
    editor::CommentDocument document(&textDocument);
    textDocument.setPlainText(QStringLiteral("Жёлтый\nok"));
    // PrepareComment reads the document once, and CommentForFormat gives the RAR 5 bytes together
    // with the check made of them.
    const archive::PreparedComment prepared = archive::PrepareComment(document);
    const archive::FormatComment rar =
        archive::CommentForFormat(prepared, archive::Traits(archive::ArchiveFormat::Rar5));
    const CommentCheck& check = rar.check;
    // The same bytes are built straight from the document: encoded, then converted to the OEM code
    // page.
    const QByteArray bytes = archive::ConvertToOem(archive::EncodeComment(document));
    QCOMPARE(rar.bytes, bytes);
    QCOMPARE(prepared.text, document.Text());
    // The checked size is the count of bytes actually written, not of characters.
    QCOMPARE(check.size, bytes.size());
    // The single \n gives two lines; the widest, Жёлтый, is 4 + 6 = 10 columns.
    QCOMPARE(check.lines, 2);
    QCOMPARE(check.widestLine, 10);
}

QTEST_MAIN(TestCommentChecks)
#include "tst_commentchecks.moc"
