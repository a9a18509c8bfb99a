#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"
#include "editor/consolecolors.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "editor/rtfreader.h"
#include "editor/rtfwriter.h"
#include "kit/colors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

using editor::ColorValue;
using editor::CommentEditor;

namespace
{

using namespace kit::color;

// Presses `keys` in the editor: "F2".."F8" run the colour command bound to
// that key, "Return" is the Return key, anything else is typed as text.
void press(CommentEditor& edit, const QStringList& keys)
{
    for (const QString& key : keys) {
        if (key == u"Return") {
            QTest::keyClick(&edit, Qt::Key_Return);
            continue;
        }
        const auto entry = std::find_if(editor::Palette.begin(), editor::Palette.end(),
                                        [&](const editor::PaletteEntry& e) {
                                            return QKeySequence(e.ShortcutKey).toString() == key;
                                        });
        if (entry != editor::Palette.end())
            editor::ApplyColor(edit.model(), entry->ColorIndex);
        else
            QTest::keyClicks(&edit, key);
    }
}

} // namespace

class TestCommentEditor : public QObject
{
    Q_OBJECT
private slots:
    void typingGivesCrLfText();
    void returnKeepsTheTypingColour_data();
    void returnKeepsTheTypingColour();
    void eventsAreRaised();
    void pastedRichTextKeepsColours();
    void copyAndPasteKeepEveryColour();
    void pasteLeavesOutControlCharacters_data();
    void pasteLeavesOutControlCharacters();
    void shownInTheArchiveColours_data();
    void shownInTheArchiveColours();
    void undoRestoresText();
    void newTextTakesTheCommentFont_data();
    void newTextTakesTheCommentFont();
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

void TestCommentEditor::returnKeepsTheTypingColour_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<ColorValue>("lastLetter");
    QTest::addColumn<QByteArray>("encoded"); // empty: not compared

    QTest::newRow("colour on the empty editor")
        << QStringList{"F3", "Return", "x"} << Red << QByteArray();
    QTest::newRow("two breaks after a red letter")
        << QStringList{"F3", "a", "Return", "Return", "b"} << Red << QByteArray();
    QTest::newRow("colour chosen on an empty line")
        << QStringList{"F3", "a", "Return", "F4", "Return", "b"} << Yellow
        << QByteArray("\x1b[4C\x1b[1;31m"
                      "a\r\n\x1b[4C"
                      "\x1b[1;33m\r\n\x1b[4C"
                      "b\x1b[0m");
    QTest::newRow("empty lines, then a colour on one")
        << QStringList{"F5", "g", "Return", "Return", "Return", "h", "Return", "F6", "Return", "i"}
        << DarkBlue
        << QByteArray("\x1b[4C\x1b[1;32m"
                      "g\r\n\x1b[4C\r\n\x1b[4C\r\n\x1b[4C"
                      "h\r\n\x1b[4C"
                      "\x1b[1;34m\r\n\x1b[4C"
                      "i\x1b[0m");
}

void TestCommentEditor::returnKeepsTheTypingColour()
{
    QFETCH(QStringList, keys);
    QFETCH(ColorValue, lastLetter);
    QFETCH(QByteArray, encoded);

    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    editor::NormalizeFont(edit.model());
    press(edit, keys);
    editor::CommentDocument& model = edit.model();
    const QString text = model.Text();
    QCOMPARE(model.ColorAt(int(text.size()) - 1), lastLetter);
    // No line break falls back to the default colour, nor to another font.
    for (int p = 0; p < text.size(); ++p)
        QVERIFY2(model.ColorAt(p) != editor::DefaultTextColor, qPrintable(QString::number(p)));
    for (QTextBlock block = model.document()->begin().next(); block.isValid(); block = block.next())
        QCOMPARE(block.charFormat().fontFamilies().toStringList(),
                 QStringList{editor::CommentFontName()});
    if (!encoded.isEmpty())
        QCOMPARE(archive::EncodeComment(model).toLatin1(), encoded);

    // The saved file keeps every character's colour, the line breaks' too.
    QTextDocument reread;
    QVERIFY(editor::ReadRtf(editor::WriteRtf(*model.document()), reread));
    editor::CommentDocument rereadModel(&reread);
    QCOMPARE(rereadModel.Text(), text);
    QCOMPARE(rereadModel.ColorRuns(), model.ColorRuns());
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

void TestCommentEditor::copyAndPasteKeepEveryColour()
{
    CommentEditor edit;
    editor::CommentDocument& model = edit.model();
    // Red, uncoloured, a yellow line break, an empty line whose break is
    // green, uncoloured again.
    QTextCursor cursor(model.document());
    auto put = [&cursor](const QString& text, std::optional<ColorValue> color) {
        QTextCharFormat format;
        if (color)
            format.setForeground(editor::ToQColor(*color));
        cursor.insertText(text, format);
    };
    put("ab", Red);
    put("cd", std::nullopt);
    put("\n", Yellow);
    put("\n", Green);
    put("ef", std::nullopt);
    const QString text = model.Text();
    const auto runs = model.ColorRuns();
    QCOMPARE(runs.size(), 5u);

    edit.selectAll();
    edit.copy();
    // Pasted after a red letter: uncoloured text stays uncoloured.
    edit.clear();
    QTest::keyClicks(&edit, "x");
    model.SetSelStart(0);
    model.SetSelLength(1);
    model.SetSelColor(Red);
    model.SetSelStart(1);
    edit.paste();
    QCOMPARE(model.Text(), "x" + text);
    std::vector<editor::CommentDocument::ColorRun> expected = runs;
    for (auto& run : expected)
        run.start += 1;
    expected.front().start = 0;
    expected.front().length += 1; // the red x joins the red run
    QCOMPARE(model.ColorRuns(), expected);
}

void TestCommentEditor::pasteLeavesOutControlCharacters_data()
{
    QTest::addColumn<QString>("format"); // text/plain, text/html or the editor's own
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain text") << "text/plain"
                                << QString::fromUtf16(u"a\x1b[31mb\x07\x1a\x7f\x85\u202Ec\u2066"
                                                      u"\uFFFC\td\r\ne\0")
                                << "a[31mbc\td\r\ne";
    QTest::newRow("rich text") << "text/html"
                               << QString::fromUtf16(u"<span style=\"color:#ff0000\">r\x1b\x9b"
                                                     u"\u2069</span><br>g\u202A")
                               << "r\r\ng";
    QTest::newRow("copied in the editor")
        << CommentEditor::CommentMimeType()
        << QString::fromLatin1("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                               "\\cf1 a\\'1bb\\u8238?c\\par d\\'07}")
        << "abc\r\nd";
}

void TestCommentEditor::pasteLeavesOutControlCharacters()
{
    QFETCH(QString, format);
    QFETCH(QString, data);
    QFETCH(QString, text);
    CommentEditor edit;
    auto* mime = new QMimeData;
    if (format == u"text/html")
        mime->setHtml(data);
    else if (format == u"text/plain")
        mime->setText(data);
    else
        mime->setData(format, data.toLatin1());
    QGuiApplication::clipboard()->setMimeData(mime);
    edit.paste();
    QCOMPARE(edit.model().Text(), text);
}

void TestCommentEditor::shownInTheArchiveColours_data()
{
    // Pieces of text with their own colours (-1: none) and the colour each
    // piece is shown in.
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<int>>("own");
    QTest::addColumn<QList<int>>("shown");
    constexpr int None = -1;
    constexpr int Grey = editor::ConsoleDefaultColor;
    constexpr int Pink = 0x8080FF; // no palette colour
    QTest::newRow("before any colour: the console's grey")
        << QStringList{"ab", "cd", "ef"} << QList<int>{None, 0, Red} << QList<int>{Grey, Grey, Red};
    QTest::newRow("after a colour: that colour until the editor's own")
        << QStringList{"ab", "cd", "ef", "gh", "ij"} << QList<int>{Red, Pink, None, Pink, Yellow}
        << QList<int>{Red, Red, Grey, Grey, Yellow};
    QTest::newRow("black after a colour: the console's grey")
        << QStringList{"ab", "cd"} << QList<int>{Blue, 0} << QList<int>{Blue, Grey};
    QTest::newRow("across lines, through a coloured line break")
        << QStringList{"ab\n", "\n", "cd\n", "ef"} << QList<int>{None, Green, Pink, Pink}
        << QList<int>{Grey, Green, Green, Green};
    QTest::newRow("a line break in the editor's own colour resets")
        << QStringList{"ab", "\n", "cd"} << QList<int>{Red, None, Pink}
        << QList<int>{Red, Grey, Grey};
}

void TestCommentEditor::shownInTheArchiveColours()
{
    QFETCH(QStringList, pieces);
    QFETCH(QList<int>, own);
    QFETCH(QList<int>, shown);
    CommentEditor edit;
    editor::CommentDocument& model = edit.model();
    QTextCursor cursor(model.document());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QTextCharFormat format;
        if (own[i] >= 0)
            format.setForeground(editor::ToQColor(own[i]));
        cursor.insertText(pieces[i], format);
    }
    const auto runsBefore = model.ColorRuns();
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // The colour a letter is drawn in: the highlighter's format over its own.
    auto drawn = [&model](int textPosition) {
        const int position = model.ToDocumentPosition(textPosition, false);
        const QTextBlock block = model.document()->findBlock(position);
        const int offset = position - block.position();
        ColorValue color = model.ColorAt(textPosition);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (offset >= range.start && offset < range.start + range.length &&
                range.format.hasProperty(QTextFormat::ForegroundBrush))
                color = editor::FromQColor(range.format.foreground().color());
        return color;
    };
    int position = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = QString(pieces[i]).replace("\n", "\r\n");
        for (qsizetype k = 0; k < piece.size(); ++k, ++position)
            if (piece[k] != u'\r' && piece[k] != u'\n')
                QCOMPARE(drawn(position), ColorValue(shown[i]));
    }
    // Only the display: the stored colours and the status bar's are unchanged.
    QCOMPARE(model.ColorRuns(), runsBefore);
    model.SetSelStart(int(pieces[0].size()));
    QCOMPARE(model.SelColor(), own[0] >= 0 ? own[0] : editor::DefaultTextColor);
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

void TestCommentEditor::newTextTakesTheCommentFont_data()
{
    // How two lines come in after Ctrl+A and Delete emptied the editor: typed,
    // or pasted as one of the three kinds, each in a font of its own.
    QTest::addColumn<QString>("format"); // empty: typed
    QTest::addColumn<QString>("data");
    QTest::addColumn<ColorValue>("color");
    QTest::newRow("typed") << QString() << QString() << editor::DefaultTextColor;
    QTest::newRow("plain text") << "text/plain"
                                << "x\ny" << editor::DefaultTextColor;
    QTest::newRow("rich text in a 24-point serif")
        << "text/html"
        << "<span style=\"font-family:serif; font-size:24pt; color:#ff0000\">x<br>y</span>" << Red;
    QTest::newRow("copied in the editor, another font")
        << CommentEditor::CommentMimeType()
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
           "\\f0\\fs48\\cf1 x\\par y}"
        << Red;
}

void TestCommentEditor::newTextTakesTheCommentFont()
{
    QFETCH(QString, format);
    QFETCH(QString, data);
    QFETCH(ColorValue, color);
    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    editor::CommentDocument& model = edit.model();
    editor::NormalizeFont(model);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(model.Text(), QString());
    if (format.isEmpty()) {
        QTest::keyClick(&edit, Qt::Key_X);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClick(&edit, Qt::Key_Y);
    } else {
        auto* mime = new QMimeData;
        if (format == u"text/html")
            mime->setHtml(data);
        else if (format == u"text/plain")
            mime->setText(data);
        else
            mime->setData(format, data.toLatin1());
        QGuiApplication::clipboard()->setMimeData(mime);
        edit.paste();
    }
    QCOMPARE(model.Text(), QStringLiteral("x\r\ny"));
    // Every character, the line break's too, in the comment font and size.
    auto inCommentFont = [](const QTextCharFormat& shown) {
        return shown.fontFamilies().toStringList() == QStringList{editor::CommentFontName()} &&
               shown.fontPointSize() == editor::CommentFontSize;
    };
    for (QTextBlock block = model.document()->begin(); block.isValid(); block = block.next()) {
        if (block != model.document()->begin())
            QVERIFY2(inCommentFont(block.charFormat()), "line break");
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY2(inCommentFont(it.fragment().charFormat()), qPrintable(it.fragment().text()));
    }
    QCOMPARE(model.ColorAt(0), color);
    QCOMPARE(model.ColorAt(3), color);
}

QTEST_MAIN(TestCommentEditor)
#include "tst_commenteditor.moc"
