#include "editor/commenteditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using editor::CommentEditor;

class TestCommentEditor : public QObject
{
    Q_OBJECT
private slots:
    void typingGivesCrLfText();
    void eventsAreRaised();
    void pastedRichTextKeepsColours();
    void undoRestoresText();
};

void TestCommentEditor::typingGivesCrLfText()
{
    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier); // no soft break
    // Cyrillic goes through one key event per character.
    for (const QChar ch : QStringLiteral("Жё"))
        QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(edit.model().Text(), QStringLiteral("ab\r\n\r\nЖё"));
    QCOMPARE(edit.model().SelStart(), 8);
}

void TestCommentEditor::eventsAreRaised()
{
    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy keyUp(&edit, &CommentEditor::KeyUp);
    QSignalSpy change(&edit, &CommentEditor::Change);
    QSignalSpy click(&edit, &CommentEditor::Click);
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(keyUp.count(), 1);
    QCOMPARE(change.count(), 1);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 1);
    QCOMPARE(change.count(), 1);
}

void TestCommentEditor::pastedRichTextKeepsColours()
{
    CommentEditor edit;
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<span style=\"color:#ff0000\">r</span><br>"
                                 "<span style=\"color:#00ff00\">g</span><img src=\"x.png\">"));
    data->setText(QStringLiteral("r\ng"));
    QGuiApplication::clipboard()->setMimeData(data);
    edit.paste();
    QCOMPARE(edit.model().Text(), QStringLiteral("r\r\ng"));
    QCOMPARE(edit.model().ColorAt(0), editor::MakeColorValue(255, 0, 0));
    QCOMPARE(edit.model().ColorAt(3), editor::MakeColorValue(0, 255, 0));
}

void TestCommentEditor::undoRestoresText()
{
    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    edit.model().SetSelStart(0);
    edit.model().SetSelLength(3);
    edit.model().SetSelColor(0x0000FF);
    QCOMPARE(edit.model().ColorAt(1), 0x0000FF);
    edit.undo();
    QCOMPARE(edit.model().ColorAt(1), editor::DefaultTextColor);
    QCOMPARE(edit.model().Text(), QStringLiteral("abc"));
}

QTEST_MAIN(TestCommentEditor)
#include "tst_commenteditor.moc"
