#include "editor/commenteditor.h"
#include "editor/pastelimits.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

namespace
{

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
};

void TestPasteLimits::depth_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::newRow("flat") << "<b>a</b><i>b</i>" << 1;
    QTest::newRow("nested") << "<div><p><span><b>a</b></span></p></div>" << 3;
    QTest::newRow("empty elements do not nest") << "<br><img src=x><hr/><span/>a" << 0;
    QTest::newRow("paragraphs without end tags") << "<p>a<p>b<li>c<li>d<td>e" << 0;
    QTest::newRow("comments and doctype") << "<!DOCTYPE html><!-- <b><b><b> -->a" << 0;
    QTest::newRow("unclosed") << "<font><font><font>a" << 3;
    QTest::newRow("stray closing tags") << "</b></b><b>a</b>" << 1;
    QTest::newRow("1000 spans in html and body") << nested("<span>", "</span>", 1000) << 1003;
}

void TestPasteLimits::depth()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QCOMPARE(editor::HtmlNestingDepth(html), depth);
    QCOMPARE(editor::IsPastedHtmlBounded(html), depth <= editor::MaxPastedHtmlDepth);
}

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
    auto* mime = new QMimeData;
    mime->setHtml(nested(QStringLiteral("<div>"), QStringLiteral("</div>"), depth));
    mime->setText(QStringLiteral("x"));
    QApplication::clipboard()->setMimeData(mime);
    editor.paste();
    QCOMPARE(editor.toPlainText(), QStringLiteral("x"));
    const QTextCharFormat format = editor.document()->begin().begin().fragment().charFormat();
    QCOMPARE(format.foreground().color() == QColor(255, 0, 0), coloured);
}

QTEST_MAIN(TestPasteLimits)
#include "tst_pastelimits.moc"
