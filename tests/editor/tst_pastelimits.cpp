/*
 * Qt Test cases for the comment editor's limits on what reaches a comment. One group covers pasted
 * HTML: HtmlNestingDepth and IsPastedHtmlBounded are checked against hand-built markup, and a live
 * paste must drop formatting once the markup nests too deeply. The other group covers the per-line
 * length limit. Real typing, pasting, cutting, deleting and context-menu actions are checked
 * through the editor's Refused signal, and the pure checks FitsLineLimit and MoveFitsLineLimit are
 * checked with worked lengths. Each `_data` slot fills named columns that its matching slot reads
 * with QFETCH. Tests that paste replace the global clipboard first, so no row depends on what an
 * earlier one left there.
 */
#include "editor/commenteditor.h"
#include "editor/commentlimits.h"
#include "editor/pastelimits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace
{

// Builds a page with depth copies of open, then one red span holding "x", then depth copies of
// close. For example, nested("<span>", "</span>", 2) nests the red span inside two spans inside
// body and html. The single red span lets a test tell whether formatting survived a paste.
QString nested(const QString& open, const QString& close, int depth)
{
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < depth; ++i)
        html += open;
    html += QStringLiteral("<span style=\"color:#ff0000\">x</span>");
    for (int i = 0; i < depth; ++i)
        html += close;
    return html + QStringLiteral("</body></html>");
}

} // namespace

class TestPasteLimits : public QObject
{
    Q_OBJECT
private slots:
    void depth_data();
    void depth();
    void deepMarkupIsPastedAsPlainText_data();
    void deepMarkupIsPastedAsPlainText();
    void lineLimit_data();
    void lineLimit();
    void fitsLineLimit_data();
    void fitsLineLimit();
    void moveFitsLineLimit_data();
    void moveFitsLineLimit();
};

// The rows pin down how depth is counted. Void and self-closing tags add nothing, and elements
// whose end tag may be left out (p, li, td) add nothing. Comments and doctype are skipped,
// unclosed elements still count, and stray closing tags leave the count untouched.
void TestPasteLimits::depth_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::newRow("flat") << "<b>a</b><i>b</i>" << 1;
    // Four elements open here but the expected depth is 3: the p is not counted, matching the p,
    // li and td row below.
    QTest::newRow("nested") << "<div><p><span><b>a</b></span></p></div>" << 3;
    QTest::newRow("empty elements do not nest") << "<br><img src=x><hr/><span/>a" << 0;
    QTest::newRow("paragraphs without end tags") << "<p>a<p>b<li>c<li>d<td>e" << 0;
    QTest::newRow("comments and doctype") << "<!DOCTYPE html><!-- <b><b><b> -->a" << 0;
    QTest::newRow("unclosed") << "<font><font><font>a" << 3;
    QTest::newRow("stray closing tags") << "</b></b><b>a</b>" << 1;
    // The 1000 spans, plus html, body and the inner red span, give 1003.
    QTest::newRow("1000 spans in html and body") << nested("<span>", "</span>", 1000) << 1003;
}

void TestPasteLimits::depth()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QCOMPARE(editor::HtmlNestingDepth(html), depth);
    // This ties the bounded check to the number: a depth equal to MaxPastedHtmlDepth is still
    // bounded, so the limit is inclusive.
    QCOMPARE(editor::IsPastedHtmlBounded(html), depth <= editor::MaxPastedHtmlDepth);
}

// The rows rely on 10 nested divs staying within MaxPastedHtmlDepth and 50000 going past it;
// moving the bound beyond either number breaks them.
void TestPasteLimits::deepMarkupIsPastedAsPlainText_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("shallow markup keeps its colour") << 10 << true;
    QTest::newRow("deep markup comes as plain text") << 50000 << false;
}

void TestPasteLimits::deepMarkupIsPastedAsPlainText()
{
    QFETCH(int, depth);
    QFETCH(bool, coloured);
    editor::CommentEditor editor;
    // QClipboard::setMimeData takes ownership of the object, so it is created with new and never
    // deleted here.
    auto* mime = new QMimeData;
    mime->setHtml(nested(QStringLiteral("<div>"), QStringLiteral("</div>"), depth));
    // The HTML and plain text both read "x", so the text check passes either way; only the colour
    // shows which of the two the editor used.
    mime->setText(QStringLiteral("x"));
    QApplication::clipboard()->setMimeData(mime);
    editor.paste();
    QCOMPARE(editor.toPlainText(), QStringLiteral("x"));
    // This takes the first fragment of the first block, which is where the pasted "x" lands in an
    // empty editor.
    const QTextCharFormat format = editor.document()->begin().begin().fragment().charFormat();
    QCOMPARE(format.foreground().color() == QColor(255, 0, 0), coloured);
}

// Typing, pasting (plain text, rich text, a comment editor's own copy) and
// joining lines by Backspace or Delete, next to a line near the limit: what
// keeps every line within MaxCommentLineLength is done, anything else is
// refused whole, with the note, and the comment stays as it was.
void TestPasteLimits::lineLimit_data()
{
    using editor::MaxCommentLineLength;
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line"); // where the caret is
    QTest::addColumn<int>(
        "column"); // -1: the line's end; -2: the line's end, the next line selected
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("done");
    // nearly leaves room for exactly two more characters on its line; full leaves none.
    const QString nearly(MaxCommentLineLength - 2, u'a');
    const QString full(MaxCommentLineLength, u'a');
    QTest::newRow("typing up to the limit") << QStringList{nearly} << 0 << -1 << "type"
                                            << "xy" << true;
    QTest::newRow("typing past it") << QStringList{full} << 0 << -1 << "type"
                                    << "x" << false;
    QTest::newRow("typing in the middle of a full line") << QStringList{full} << 0 << 10 << "type"
                                                         << "x" << false;
    QTest::newRow("typing on the next line") << QStringList{full, "b"} << 1 << -1 << "type"
                                             << "x" << true;
    QTest::newRow("plain text that fits") << QStringList{nearly} << 0 << -1 << "plain"
                                          << "xy" << true;
    QTest::newRow("plain text past it") << QStringList{nearly} << 0 << -1 << "plain"
                                        << "xyz" << false;
    // The first line reaches the limit exactly (nearly plus "xy"), and "\r\n" counts as one break,
    // so "longer line" stands on a line of its own.
    QTest::newRow("plain text whose lines fit") << QStringList{nearly} << 0 << -1 << "plain"
                                                << "xy\r\nlonger line" << true;
    // With the caret at column 5, the last pasted line takes the rest of the original line: 9 +
    // (MaxCommentLineLength - 7) = MaxCommentLineLength + 2, so the whole paste is refused.
    QTest::newRow("plain text pushing the rest of the line past it")
        << QStringList{nearly} << 0 << 5 << "plain"
        << "x\ny\nxyzxyzxyz" << false;
    QTest::newRow("rich text past it") << QStringList{nearly} << 0 << -1 << "html"
                                       << "<b style=\"color:#ff0000\">xyz</b>" << false;
    QTest::newRow("rich text that fits") << QStringList{nearly} << 0 << -1 << "html"
                                         << "<b style=\"color:#ff0000\">xy</b>" << true;
    QTest::newRow("a comment editor's copy past it") << QStringList{nearly} << 0 << -1 << "comment"
                                                     << "xyz" << false;
    QTest::newRow("a comment editor's copy that fits")
        << QStringList{nearly} << 0 << -1 << "comment"
        << "x\ny" << true;
    // Backspace at the start of the second line joins nearly with "xyz", giving
    // MaxCommentLineLength + 1 characters.
    QTest::newRow("Backspace joining lines past it")
        << QStringList{nearly, "xyz"} << 1 << 0 << "backspace"
        << "" << false;
    QTest::newRow("Backspace joining lines that fit")
        << QStringList{nearly, "xy"} << 1 << 0 << "backspace"
        << "" << true;
    QTest::newRow("Delete joining lines past it")
        << QStringList{"xyz", nearly} << 0 << -1 << "delete"
        << "" << false;
    // Here -2 selects from the end of the first line through the empty line to the start of "xyz".
    // Cutting that joins nearly with "xyz": one too many, while "xy" in the next row lands exactly
    // on the limit.
    QTest::newRow("Ctrl+X joining lines past it")
        << QStringList{nearly, "", "xyz"} << 0 << -2 << "cut"
        << "" << false;
    QTest::newRow("Ctrl+X joining lines that fit")
        << QStringList{nearly, "", "xy"} << 0 << -2 << "cut"
        << "" << true;
    QTest::newRow("Delete within a full line") << QStringList{full} << 0 << 3 << "delete"
                                               << "" << true;
    QTest::newRow("Cut from the context menu joining lines past it")
        << QStringList{nearly, "", "xyz"} << 0 << -2 << "menu:edit-cut"
        << "" << false;
    QTest::newRow("Cut from the context menu joining lines that fit")
        << QStringList{nearly, "", "xy"} << 0 << -2 << "menu:edit-cut"
        << "" << true;
    QTest::newRow("Delete from the context menu joining lines past it")
        << QStringList{nearly, "", "xyz"} << 0 << -2 << "menu:edit-delete"
        << "" << false;
}

void TestPasteLimits::lineLimit()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, action);
    QFETCH(QString, payload);
    QFETCH(bool, done);
    editor::CommentEditor editor;
    // The editor is shown and exposed before key clicks and menu actions are sent to it.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setPlainText(lines.join(u'\n'));
    const QString before = editor.toPlainText();
    // The caret starts at the block's start, then goes either to its end (negative column) or to
    // column characters in.
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::StartOfBlock);
    if (column < 0)
        cursor.movePosition(QTextCursor::EndOfBlock);
    else
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, column);
    // Two NextBlock moves with KeepAnchor stretch the selection from the line's end over the line
    // break, the next line and its break, ending at the start of the line after it.
    if (column == -2) {
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    }
    editor.setTextCursor(cursor);
    // The spy is made after setPlainText and the caret moves, so only the action under test can
    // add to its count.
    QSignalSpy refused(&editor, &editor::CommentEditor::Refused);

    if (action == u"type") {
        QTest::keyClicks(&editor, payload);
    } else if (action == u"backspace") {
        QTest::keyClick(&editor, Qt::Key_Backspace);
    } else if (action == u"delete") {
        QTest::keyClick(&editor, Qt::Key_Delete);
    } else if (action == u"cut") {
        QTest::keySequence(&editor, QKeySequence::Cut);
    } else if (action.startsWith(u"menu:")) {
        // The menu is owned here and deleted at scope exit. sliced(5) strips "menu:", so
        // "menu:edit-cut" looks up the action whose objectName is "edit-cut".
        const std::unique_ptr<QMenu> menu(editor.CommentContextMenu({1, 1}));
        QAction* item = menu->findChild<QAction*>(action.sliced(5));
        QVERIFY2(item && item->isEnabled(), qPrintable(action));
        item->trigger();
    } else if (action == u"comment") {
        // Copied from another comment editor, in its own format.
        editor::CommentEditor source;
        // A second editor copies its whole text. The check below makes sure the clipboard carries
        // CommentMimeType, so the paste goes through the editor's own format rather than plain
        // text.
        source.setPlainText(payload);
        source.selectAll();
        source.copy();
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(
            editor::CommentEditor::CommentMimeType()));
        editor.paste();
    } else {
        auto* mime = new QMimeData;
        if (action == u"html")
            mime->setHtml(payload);
        else
            mime->setText(payload);
        QApplication::clipboard()->setMimeData(mime);
        editor.paste();
    }

    // An accepted action must change the text without a refusal. A refused one must emit Refused
    // once, with LineTooLongNote as its first argument, and leave the text exactly as before, so
    // refusals are all or nothing.
    if (done) {
        QCOMPARE(refused.count(), 0);
        QVERIFY(editor.toPlainText() != before);
    } else {
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), editor::LineTooLongNote());
        QCOMPARE(editor.toPlainText(), before);
    }
    // Whatever the row, no line may end up past the limit.
    for (const QString& shown : editor.toPlainText().split(u'\n'))
        QVERIFY(shown.size() <= editor::MaxCommentLineLength);
}

// Each row's lengths add up as before plus the first inserted line, and the last inserted line
// plus after; any whole inserted line in between is checked alone.
void TestPasteLimits::fitsLineLimit_data()
{
    using editor::MaxCommentLineLength;
    QTest::addColumn<qsizetype>("before");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<qsizetype>("after");
    QTest::addColumn<bool>("fits");
    const qsizetype half = MaxCommentLineLength / 2;
    // half + 2 + (MaxCommentLineLength - half - 2) is exactly the limit; "abc" in the next row
    // adds one.
    QTest::newRow("at the limit") << half << "ab" << MaxCommentLineLength - half - 2 << true;
    QTest::newRow("one past") << half << "abc" << MaxCommentLineLength - half - 2 << false;
    // An empty insertion just joins before and after: half + (MaxCommentLineLength - half) is the
    // limit, and one more fails.
    QTest::newRow("a deletion joining two halves")
        << half << "" << MaxCommentLineLength - half << true;
    QTest::newRow("a deletion joining too much")
        << half << "" << MaxCommentLineLength - half + 1 << false;
    // Each of LF, CR, U+2028 and U+2029 must split the insertion. That gives (MaxCommentLineLength
    // - 1) + 1 on the first line and 1 + (MaxCommentLineLength - 1) on the last, both exactly at
    // the limit.
    for (const char16_t lineBreak : {u'\n', u'\r', u'\u2028', u'\u2029'})
        QTest::addRow("a line break U+%04X parts them", unsigned(lineBreak))
            << MaxCommentLineLength - 1 << QStringLiteral("x") + QChar(lineBreak) + u'y'
            << MaxCommentLineLength - 1 << true;
    // Here before and after are zero, yet the middle inserted line alone is one past the limit.
    QTest::newRow("a long line in the middle")
        << qsizetype(0) << "a\n" + QString(MaxCommentLineLength + 1, u'b') + "\nc" << qsizetype(0)
        << false;
}

void TestPasteLimits::fitsLineLimit()
{
    QFETCH(qsizetype, before);
    QFETCH(QString, inserted);
    QFETCH(qsizetype, after);
    QFETCH(bool, fits);
    QCOMPARE(editor::FitsLineLimit(before, inserted, after), fits);
}

// start and end bound the moved text and to is the drop position, all counted in the original
// text. In threeLines, "xyz" covers n + 1 to n + 4 and the text ends at n + 7.
void TestPasteLimits::moveFitsLineLimit_data()
{
    using editor::MaxCommentLineLength;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("fits");
    const QString nearly(MaxCommentLineLength - 2, u'a');
    // "aaa…a\nxyz\nbc": the line break and "xyz" taken out join the first line with "bc".
    const QString threeLines = nearly + u'\n' + QStringLiteral("xyz\nbc");
    const int n = int(nearly.size());
    // Dropping "xyz" at n, the end of the first line, gives nearly plus three characters, one past
    // the limit; two letters land exactly on it.
    QTest::newRow("a word onto a nearly full line") << threeLines << n + 1 << n + 4 << n << false;
    QTest::newRow("two letters onto it") << threeLines << n + 1 << n + 3 << n << true;
    QTest::newRow("a word onto the start of a nearly full line")
        << threeLines << n + 1 << n + 4 << 0 << false;
    // Dropped at n + 7, the end of the text, "xyz" joins the short last line, so it fits.
    QTest::newRow("a word to the last line") << threeLines << n + 1 << n + 4 << n + 7 << true;
    QTest::newRow("a line break taken out joins the lines past it")
        << threeLines << n << n + 1 << n + 7 << false;
    // In this text, n + 3 to n + 6 is "\nbc". Dropped at 0, it leaves an empty first line and a
    // line "bc" plus nearly, exactly MaxCommentLineLength long.
    QTest::newRow("a line break and a word taken out, the rest fits")
        << QString(nearly + u'\n' + QStringLiteral("xy\nbc")) << n + 3 << n + 6 << 0 << true;
    // The drop point lies inside the moved range.
    QTest::newRow("dropped within itself") << threeLines << n << n + 4 << n + 2 << true;
    // With U+2029 after nearly, "xyz" moved to n joins the first line for MaxCommentLineLength + 1
    // characters.
    QTest::newRow("U+2029 counts as a line break")
        << QString(nearly + QChar(QChar::ParagraphSeparator) + QStringLiteral("xyz")) << n + 1
        << n + 4 << n << false;
}

void TestPasteLimits::moveFitsLineLimit()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, to);
    QFETCH(bool, fits);
    QCOMPARE(editor::MoveFitsLineLimit(text, start, end, to), fits);
}

QTEST_MAIN(TestPasteLimits)
#include "tst_pastelimits.moc"
