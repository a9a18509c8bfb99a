// The test kit's own behaviour where a fault in it would hide faults in the
// program: a message box a test expects and the code never shows.

#include "kit/doubles.h"

#include <QTest>

class TestKit : public QObject
{
    Q_OBJECT

private slots:
    void boxesAreRecordedInOrder();
    void expectedBoxNeverShownFails_data();
    void expectedBoxNeverShownFails();
};

void TestKit::boxesAreRecordedInOrder()
{
    kit::ScriptedPrompts prompts;
    prompts.answers << platform::AnswerYes;
    QCOMPARE(prompts.MsgBox("first", kit::box::Question, "Tintnote"), platform::AnswerYes);
    // No answer left: a yes-no question is answered No.
    QCOMPARE(prompts.MsgBox("second", kit::box::Question, "Tintnote"), platform::AnswerNo);
    QCOMPARE(prompts.shown.first().prompt, QStringLiteral("first"));
    QCOMPARE(prompts.shown.last().prompt, QStringLiteral("second"));
    QCOMPARE(prompts.shown[1].style, kit::box::Question);
}

void TestKit::expectedBoxNeverShownFails_data()
{
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<int>("read"); // -1 first(), -2 last(), else [read]
    QTest::newRow("first of none") << 0 << -1;
    QTest::newRow("last of none") << 0 << -2;
    QTest::newRow("second of one") << 1 << 1;
}

// Reading a box that was never shown fails the test with a message, instead
// of reading past the end of the list (which crashed whole test programs).
void TestKit::expectedBoxNeverShownFails()
{
    QFETCH(int, shownBefore);
    QFETCH(int, read);
    kit::ScriptedPrompts prompts;
    for (int i = 0; i < shownBefore; ++i)
        prompts.MsgBox("shown", kit::box::Notice, "Tintnote");
    // The read must report the failure (an expected one here). Were it not
    // reported, the expectation would still stand at the check below, which
    // then counts as an unexpected pass, a failure.
    QEXPECT_FAIL("", "reads a message box that was never shown", Continue);
    const kit::ScriptedPrompts::Shown& box = read == -1   ? prompts.shown.first()
                                             : read == -2 ? prompts.shown.last()
                                                          : prompts.shown[read];
    QVERIFY2(box.prompt.isEmpty() && box.style == 0,
             "the kit handed back a box that was never shown");
}

QTEST_GUILESS_MAIN(TestKit)
#include "tst_kit.moc"
