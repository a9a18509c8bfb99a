/*
 * Tests platform::QtPrompts by letting MsgBox, Choose and ReportingShell::OpenUrl show a real
 * QMessageBox. Each test inspects the box from a zero-delay timer that fires inside the box's
 * modal loop. The timer reads the box's title, label, buttons or geometry, then clicks a button or
 * presses Escape so the call returns. The test then compares the returned answer, kept as an int,
 * with the expected platform answer value. The label is found by its object name
 * "qt_msgbox_label", and RecordingShell records the addresses it is asked to open and reports
 * success as its opens field says.
 */
#include "kit/doubles.h"
#include "platform/qtprompts.h"
#include "platform/shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

class TestQtPrompts : public QObject
{
    Q_OBJECT
private slots:
    void linesAreNotWrapped();
    void wholeTextShows_data();
    void wholeTextShows();
    void saveQuestionButtons_data();
    void saveQuestionButtons();
    void choiceButtonsSayWhatTheyDo_data();
    void choiceButtonsSayWhatTheyDo();
    void addressNotOpenedIsShown_data();
    void addressNotOpenedIsShown();
};

void TestQtPrompts::linesAreNotWrapped()
{
    // The overwrite question of the Save command.
    const QString question =
        QStringLiteral("В текущей директории имеется файл с таким именем. \r\n"
                       "- Если Вы хотите перезаписать существующий файл, нажмите [Да]\r\n"
                       "- Для отмены сохранения, нажмите [Нет]");
    QString title;
    // Starts at -1 so the comparison below fails if the timer never ran.
    int wrappedHeight = -1;
    int lineHeight = 0;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // Measured with the label's own font, so both heights come from the same metrics the label
        // uses.
        const QFontMetrics metrics(label->font());
        // The height the label's text takes at the label's width, wrapped
        // where it must be.
        wrappedHeight = metrics
                            .boundingRect(QRect(0, 0, label->contentsRect().width(), 100000),
                                          Qt::TextWordWrap, label->text())
                            .height();
        // With no wrap flag and an effectively unbounded width, this is the height of the three
        // \r\n-separated lines as they are. An equal wrapped height means none of them broke
        // further.
        lineHeight = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, label->text()).height();
        // A question box must carry a No button. Clicking it ends MsgBox with AnswerNo.
        box->button(QMessageBox::No)->click();
    });
    platform::QtPrompts prompts;
    // The third argument becomes the window title, compared below.
    QCOMPARE(prompts.MsgBox(question, platform::MsgQuestion, QStringLiteral("Tintnote")),
             platform::AnswerNo);
    QCOMPARE(title, QStringLiteral("Tintnote"));
    QVERIFY(lineHeight > 0);
    QCOMPARE(wrappedHeight, lineHeight); // three lines, none of them wrapped
}

void TestQtPrompts::wholeTextShows_data()
{
    QTest::addColumn<QString>("text");
    // The phrase is 33 characters with its trailing space, so twelve copies give 396 characters.
    // That is wide enough to need wrapping at any usual box width.
    const QString words = QStringLiteral("последовательности цветов замене ").repeated(12);
    QTest::newRow("an import note on one long line")
        << QStringLiteral("При чтении отброшено управляющих последовательностей: 12; ") + words;
    QTest::newRow("an attach failure with the archiver's lines")
        << QStringLiteral("Не удалось добавить комментарий в архив \"/srv/release/%1.rar\".\r\n"
                          "Архиватор завершился с кодом 2: критическая ошибка.\r\n\r\n"
                          "Вывод архиватора:\r\n%2\r\n%2")
               .arg(QStringLiteral("том").repeated(40), words);
    QTest::newRow("a name without spaces wider than the screen")
        << QStringLiteral("Не удалось открыть файл \"%1\".").arg(QStringLiteral("x").repeated(600));
}

// However long its lines, a message stays inside its box: lines too wide are
// wrapped, and the whole text shows.
void TestQtPrompts::wholeTextShows()
{
    QFETCH(QString, text);
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // The label's rectangle in box coordinates must lie inside the box, so no part is clipped
        // at an edge.
        const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
        QVERIFY2(box->rect().contains(inBox),
                 qPrintable(QStringLiteral("label %1+%2 in a box %3 wide")
                                .arg(inBox.x())
                                .arg(inBox.width())
                                .arg(box->width())));
        // heightForWidth is the height the text needs at the label's current width. Not exceeding
        // the actual height means no line is cut off at the bottom.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("text %1 high in a label %2 high")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        const QScreen* screen = box->screen();
        // The box must not be wider than the usable area of the screen it is on.
        QVERIFY(box->width() <= screen->availableGeometry().width());
        // Proves the checks ran; a timer that never fired leaves this false.
        checked = true;
        box->button(QMessageBox::Ok)->click();
    });
    platform::QtPrompts prompts;
    QCOMPARE(prompts.MsgBox(text, platform::MsgNotice, QStringLiteral("Tintnote")),
             platform::AnswerOk);
    QVERIFY(checked);
}

void TestQtPrompts::saveQuestionButtons_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("button"); // QMessageBox::StandardButton; 0: Escape
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("answer");
    const int save = platform::MsgSaveChanges;
    QTest::newRow("save") << save << int(QMessageBox::Save) << "Сохранить"
                          << int(platform::AnswerYes);
    QTest::newRow("don't save") << save << int(QMessageBox::Discard) << "Не сохранять"
                                << int(platform::AnswerNo);
    QTest::newRow("cancel") << save << int(QMessageBox::Cancel) << "Отмена"
                            << int(platform::AnswerCancel);
    // Escape rows use button 0 and an empty caption; the caption is not checked on that path.
    QTest::newRow("Escape") << save << 0 << "" << int(platform::AnswerCancel);
    // A question of two choices and a way back (48 | 3 | 0x1000).
    const int choice = 48 | 3 | 0x1000;
    QTest::newRow("choice: yes") << choice << int(QMessageBox::Yes) << "Да"
                                 << int(platform::AnswerYes);
    QTest::newRow("choice: no") << choice << int(QMessageBox::No) << "Нет"
                                << int(platform::AnswerNo);
    QTest::newRow("choice: cancel")
        << choice << int(QMessageBox::Cancel) << "Отмена" << int(platform::AnswerCancel);
    QTest::newRow("choice: Escape") << choice << 0 << "" << int(platform::AnswerCancel);
}

// The question before a changed comment goes: three buttons that say what
// they do, and Escape cancels; so does a question of two choices with Cancel.
void TestQtPrompts::saveQuestionButtons()
{
    QFETCH(int, style);
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(int, answer);
    QString text;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        // Both styles must show exactly three buttons, whichever is then pressed.
        QCOMPARE(box->buttons().size(), 3);
        if (button == 0) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        QAbstractButton* pressed = box->button(QMessageBox::StandardButton(button));
        QVERIFY(pressed);
        // Checks the caption of the Save, Discard or Cancel button; the Yes and No rows check the
        // captions of a plain question.
        QCOMPARE(pressed->text(), caption);
        pressed->click();
    });
    platform::QtPrompts prompts;
    QCOMPARE(prompts.MsgBox(QStringLiteral("Сохранить изменения в комментарии?"), style,
                            QStringLiteral("Tintnote")),
             answer);
    QCOMPARE(text, QStringLiteral("Сохранить изменения в комментарии?"));
}

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"

void TestQtPrompts::choiceButtonsSayWhatTheyDo_data()
{
    QTest::addColumn<int>("button"); // QMessageBox::StandardButton; 0: Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("the first choice") << int(QMessageBox::Yes) << int(platform::AnswerYes);
    QTest::newRow("the second choice") << int(QMessageBox::No) << int(platform::AnswerNo);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(platform::AnswerCancel);
    QTest::newRow("Escape") << 0 << int(platform::AnswerCancel);
}

// A choice's buttons carry the names given, Cancel its own; Escape cancels.
void TestQtPrompts::choiceButtonsSayWhatTheyDo()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    QStringList captions;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (const QMessageBox::StandardButton which :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            captions << (box->button(which) ? box->button(which)->text() : QString());
        if (button == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(button))->click();
    });
    platform::QtPrompts prompts;
    // The captions keep their '&', the Qt mnemonic mark, and are compared as given below.
    QCOMPARE(prompts.Choose(QStringLiteral("В какой кодировке?"), QStringLiteral("&UTF-8"),
                            QStringLiteral("&Кодовая страница 866")),
             answer);
    QCOMPARE(captions,
             QStringList({QStringLiteral("&UTF-8"), QStringLiteral("&Кодовая страница 866"),
                          QStringLiteral("Отмена")}));
}

void TestQtPrompts::addressNotOpenedIsShown_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("a browser opens it") << true;
    QTest::newRow("no browser") << false;
}

// An address the desktop could not open is shown in a notice whose text can
// be selected and copied; one that opened is not mentioned.
void TestQtPrompts::addressNotOpenedIsShown()
{
    QFETCH(bool, opens);
    const QString url = QStringLiteral("https://example.invalid/download.htm");
    QString shownText;
    Qt::TextInteractionFlags flags;
    // A QTimer object instead of singleShot: when no box comes up, the timer is destroyed with
    // this scope. Its lambda then never runs later against locals that are gone.
    QTimer answer;
    answer.setSingleShot(true);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shownText = label->text();
        flags = label->textInteractionFlags();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(0);
    kit::RecordingShell system;
    system.opens = opens;
    platform::QtPrompts prompts;
    // ReportingShell passes the address to the recording shell and shows a notice through prompts
    // when opening fails.
    platform::ReportingShell shell(system, prompts);
    // OpenUrl returns what the recording shell reported.
    QCOMPARE(shell.OpenUrl(url), opens);
    // The address is handed on exactly once, unchanged, in both rows.
    QCOMPARE(system.urls, QStringList{url});
    if (opens) {
        QVERIFY(shownText.isEmpty()); // no box: the answer never came
        return;
    }
    QVERIFY2(shownText.contains(url), qPrintable(shownText));
    // The notice label lets the mouse select text, so the address can be copied.
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
}
