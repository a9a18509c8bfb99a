/*
 * Drives CommentEditor as a widget and through its CommentDocument model: typed and pasted text
 * must become CR LF text in the comment font with colours kept and control characters dropped, and
 * what WriteRtf saves must read back with the same text and colour runs. A ConsoleColorHighlighter
 * on the document draws each letter in the colour the console would show, where a palette colour
 * stays in force over later colours outside the palette until the editor's default colour.
 * drawnColors reads those colours from the block layouts and consoleColors derives them from
 * ColorRuns; they must agree after edits, undo and reload, while the document's formats, undo
 * steps and modified flag stay as they were and LinesVisited grows by exactly the expected number
 * of lines. Zooming by steps, through ZoomBy or Ctrl with the wheel, changes only the drawn size,
 * and only the caret's line and the next one keep cached layouts.
 */
#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"
#include "editor/consolecolors.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "editor/viewzoom.h"
#include "files/rtfreader.h"
#include "files/rtfwriter.h"
#include "kit/colors.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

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
        // Return is checked first, so it is always a key press and never looked up in the palette.
        if (key == u"Return") {
            QTest::keyClick(&edit, Qt::Key_Return);
            continue;
        }
        // A key is matched against the text form of each palette entry's shortcut, so a name that
        // is no palette shortcut falls through and is typed.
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

// The colour each character of the document (line breaks left out) is drawn
// in: the shown colour set on its line's layout over its own.
QList<ColorValue> drawnColors(const QTextDocument& document)
{
    QList<ColorValue> colors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // colors spans all blocks while layout ranges count from the block's start, so first is
        // the index where this block's characters begin.
        const qsizetype first = colors.size();
        // Line breaks are not fragments of a block, so they never enter the list.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            colors.append(
                QList<ColorValue>(it.fragment().length(),
                                  editor::CommentDocument::ColorOf(it.fragment().charFormat())));
        // The layout's formats are the ranges set on top of the stored ones; each overwrites the
        // stored colour of the characters it covers.
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            for (int k = range.start; k < range.start + range.length; ++k)
                colors[first + k] = editor::FromQColor(range.format.foreground().color());
    }
    return colors;
}

// The colour the console shows each character of the comment (line breaks
// left out) in, from the comment's colour runs: a palette colour is shown as
// it is and stays in force, the editor's own colour ends it.
QList<ColorValue> consoleColors(const editor::CommentDocument& model)
{
    QList<ColorValue> colors;
    const QString text = model.Text();
    // entry is the palette entry in force, 0 for none, carried from run to run and across line
    // breaks.
    int entry = 0;
    for (const editor::CommentDocument::ColorRun& run : model.ColorRuns()) {
        // A palette colour takes over, the default colour clears it, and any other colour leaves
        // the one in force, so pink after red is shown red.
        if (const int own = editor::FindPaletteEntry(run.color))
            entry = own;
        else if (editor::IsDefaultColor(run.color))
            entry = 0;
        // CR and LF are skipped so the list lines up with drawnColors, which holds no line breaks.
        for (int k = run.start; k < run.start + run.length; ++k)
            if (text[k] != u'\r' && text[k] != u'\n')
                colors.append(editor::ConsoleColor(run.color, entry));
    }
    return colors;
}

// Writes "ab" in red, then `pinkText` in a pink outside the palette (the
// console shows it in the red still in force).
void insertRedThenPink(QTextCursor& cursor, const QString& pinkText)
{
    QTextCharFormat red;
    red.setForeground(editor::ToQColor(Red));
    cursor.insertText(QStringLiteral("ab"), red);
    QTextCharFormat pink;
    pink.setForeground(editor::ToQColor(0x8080FF));
    cursor.insertText(pinkText, pink);
}

} // namespace

class TestCommentEditor : public QObject
{
    Q_OBJECT
private slots:
    void zoomSteps_data();
    void zoomSteps();
    void zoomChangesTheViewOnly();
    void controlWheelZooms();
    void typingGivesCrLfText();
    void caretLineKeepsItsGlyphs();
    void returnKeepsTheTypingColour_data();
    void returnKeepsTheTypingColour();
    void eventsAreRaised();
    void pastedRichTextKeepsColours();
    void copyAndPasteKeepEveryColour();
    void pasteLeavesOutControlCharacters_data();
    void pasteLeavesOutControlCharacters();
    void shownInTheArchiveColours_data();
    void shownInTheArchiveColours();
    void shownColoursFollowEdits_data();
    void shownColoursFollowEdits();
    void shownColoursAreNoEdit();
    void composedTextKeepsItsFormats();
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
    // Return and Shift+Return each end a paragraph, giving two CR LF.
    QCOMPARE(edit.model().Text(), QStringLiteral("ab\r\n\r\nЖё"));
    // The caret is at the text end, 2 + 2 + 2 + 2 = 8, each CR LF counted as two.
    QCOMPARE(edit.model().SelStart(), 8);
}

void TestCommentEditor::returnKeepsTheTypingColour_data()
{
    // keys are run through press, lastLetter is the colour of the final character, and encoded is
    // the expected EncodeComment output as Latin-1.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<ColorValue>("lastLetter");
    QTest::addColumn<QByteArray>("encoded"); // empty: not compared

    QTest::newRow("colour on the empty editor")
        << QStringList{"F3", "Return", "x"} << Red << QByteArray();
    QTest::newRow("two breaks after a red letter")
        << QStringList{"F3", "a", "Return", "Return", "b"} << Red << QByteArray();
    // Red is picked for a, then yellow on the empty line before its break, so the yellow must
    // colour that break and the b after it.
    QTest::newRow("colour chosen on an empty line")
        << QStringList{"F3", "a", "Return", "F4", "Return", "b"} << Yellow
        << QByteArray("\x1b[4C\x1b[1;31m"
                      "a\r\n\x1b[4C"
                      "\x1b[1;33m\r\n\x1b[4C"
                      "b\x1b[0m");
    // The first colour has to survive several empty lines, and the one chosen on an empty line
    // must colour the break after it and i.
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
    // NormalizeFont runs before any key so the document starts in the comment font the later font
    // check asks for.
    editor::NormalizeFont(edit.model());
    press(edit, keys);
    editor::CommentDocument& model = edit.model();
    const QString text = model.Text();
    // The last character of the text is the last letter typed.
    QCOMPARE(model.ColorAt(int(text.size()) - 1), lastLetter);
    // No line break falls back to the default colour, nor to another font.
    for (int p = 0; p < text.size(); ++p)
        QVERIFY2(model.ColorAt(p) != editor::DefaultTextColor, qPrintable(QString::number(p)));
    // Each block after the first opens with a line break whose format is the block's char format,
    // so this walks every break.
    for (QTextBlock block = model.document()->begin().next(); block.isValid(); block = block.next())
        QCOMPARE(block.charFormat().fontFamilies().toStringList(),
                 QStringList{editor::CommentFontName()});
    // Rows with no expected bytes skip the encoder check.
    if (!encoded.isEmpty())
        QCOMPARE(archive::EncodeComment(model).toLatin1(), encoded);

    // The saved file keeps every character's colour, the line breaks' too.
    QTextDocument reread;
    // Written with WriteRtf and read back into a fresh document, the comment must give the same
    // text and the same runs.
    QVERIFY(files::ReadRtf(files::WriteRtf(*model.document()), reread));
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
    // One key press raises exactly one KeyUp and one Change.
    QCOMPARE(change.count(), 1);
    // A click raises Click but, changing no text, no further Change.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 1);
    QCOMPARE(change.count(), 1);
}

void TestCommentEditor::pastedRichTextKeepsColours()
{
    CommentEditor edit;
    // The clipboard takes ownership of the mime data.
    auto* data = new QMimeData;
    // HTML and plain text are both offered; the colours kept show the HTML is used, and the image
    // adds no character.
    data->setHtml(QStringLiteral("<span style=\"color:#ff0000\">r</span><br>"
                                 "<span style=\"color:#00ff00\">g</span><img src=\"x.png\">"));
    data->setText(QStringLiteral("r\ng"));
    QGuiApplication::clipboard()->setMimeData(data);
    edit.paste();
    QCOMPARE(edit.model().Text(), QStringLiteral("r\r\ng"));
    // Position 3 is g, after r and the CR LF.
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
    // put inserts with an empty format when no colour is given, so cd and ef carry no foreground.
    put("ab", Red);
    put("cd", std::nullopt);
    put("\n", Yellow);
    put("\n", Green);
    put("ef", std::nullopt);
    const QString text = model.Text();
    const auto runs = model.ColorRuns();
    // Red ab, uncoloured cd, the yellow break, the green break and uncoloured ef.
    QCOMPARE(runs.size(), 5u);

    edit.selectAll();
    edit.copy();
    // Pasted after a red letter: uncoloured text stays uncoloured.
    edit.clear();
    QTest::keyClicks(&edit, "x");
    model.SetSelStart(0);
    model.SetSelLength(1);
    // x is made red and the caret put after it, so the paste lands at text position 1.
    model.SetSelColor(Red);
    model.SetSelStart(1);
    edit.paste();
    QCOMPARE(model.Text(), "x" + text);
    // Pasting at 1 shifts each run by one, and the red x merges with the red ab run, which then
    // starts at 0 and is one longer.
    std::vector<editor::CommentDocument::ColorRun> expected = runs;
    for (auto& run : expected)
        run.start += 1;
    expected.front().start = 0;
    expected.front().length += 1; // the red x joins the red run
    QCOMPARE(model.ColorRuns(), expected);
}

void TestCommentEditor::pasteLeavesOutControlCharacters_data()
{
    // format picks the QMimeData setter; text is the expected Text after the paste.
    QTest::addColumn<QString>("format"); // text/plain, text/html or the editor's own
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("text");
    // Only control and format characters are dropped: the printable rest of the escape sequence,
    // the tab and the CR LF stay, and the trailing NUL goes too.
    QTest::newRow("plain text") << "text/plain"
                                << QString::fromUtf16(u"a\x1b[31mb\x07\x1a\x7f\x85\u202Ec\u2066"
                                                      u"\uFFFC\td\r\ne\0")
                                << "a[31mbc\td\r\ne";
    // In HTML the control and format characters inside and after the span go as well, and br
    // becomes CR LF.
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
    // -1 leaves the piece with no foreground at all.
    constexpr int None = -1;
    // Grey here is the console's default colour, not the editor's.
    constexpr int Grey = editor::ConsoleDefaultColor;
    constexpr int Pink = 0x8080FF; // no palette colour
    // cd, with colour 0 before any palette colour, shows grey as well.
    QTest::newRow("before any colour: the console's grey")
        << QStringList{"ab", "cd", "ef"} << QList<int>{None, 0, Red} << QList<int>{Grey, Grey, Red};
    // Pink after red shows red; the uncoloured ef resets to grey, so the pink gh after it shows
    // grey until yellow.
    QTest::newRow("after a colour: that colour until the editor's own")
        << QStringList{"ab", "cd", "ef", "gh", "ij"} << QList<int>{Red, Pink, None, Pink, Yellow}
        << QList<int>{Red, Red, Grey, Grey, Yellow};
    // Black, 0, after blue does not stay blue but shows grey.
    QTest::newRow("black after a colour: the console's grey")
        << QStringList{"ab", "cd"} << QList<int>{Blue, 0} << QList<int>{Blue, Grey};
    // The green line break puts green in force, so the pink lines after it, across their own
    // breaks, show green.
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
    // Runs are taken before the window shows, so any write the highlighter made to stored formats
    // would show below.
    const auto runsBefore = model.ColorRuns();
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // The colour a letter is drawn in: the highlighter's format over its own.
    auto drawn = [&model](int textPosition) {
        // false rounds a position inside a CR LF down; letters are never inside one, so this is
        // the letter's own document position.
        const int position = model.ToDocumentPosition(textPosition, false);
        const QTextBlock block = model.document()->findBlock(position);
        const int offset = position - block.position();
        ColorValue color = model.ColorAt(textPosition);
        // Only ranges that set a foreground replace the stored colour, and the last one covering
        // the offset wins.
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (offset >= range.start && offset < range.start + range.length &&
                range.format.hasProperty(QTextFormat::ForegroundBrush))
                color = editor::FromQColor(range.format.foreground().color());
        return color;
    };
    int position = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Pieces use "\n" where the text has CR LF, so each is widened to keep position in step
        // with the text.
        const QString piece = QString(pieces[i]).replace("\n", "\r\n");
        for (qsizetype k = 0; k < piece.size(); ++k, ++position)
            if (piece[k] != u'\r' && piece[k] != u'\n')
                QCOMPARE(drawn(position), ColorValue(shown[i]));
    }
    // Only the display: the stored colours and the status bar's are unchanged.
    QCOMPARE(model.ColorRuns(), runsBefore);
    // The caret is right after the first piece, so SelColor reads its last character: its own
    // colour, or the default when it had none, never the shown one.
    model.SetSelStart(int(pieces[0].size()));
    QCOMPARE(model.SelColor(), own[0] >= 0 ? own[0] : editor::DefaultTextColor);
}

void TestCommentEditor::shownColoursFollowEdits_data()
{
    // Steps on six lines "ab", "cd", "ef" (red, pink, pink: shown red), "gh"
    // (green), "ij", "kl" (pink: shown green), every line break in the colour
    // of the line after it: "select START LENGTH" (in the text, CR LF
    // counted), "Undo", "Redo", "Delete", "reload" (the comment read again
    // from its file), or keys as press() takes them. `visited`: the lines
    // gone through again for the steps.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("visited");
    QTest::newRow("a colour changed: the lines after it shown in it up to a line's own colour")
        << QStringList{"select 0 2", "F4"} << 4;
    // Undo and redo each walk the same 4 lines again, giving 8 and then 12.
    QTest::newRow("that change undone") << QStringList{"select 0 2", "F4", "Undo"} << 8;
    QTest::newRow("and done again") << QStringList{"select 0 2", "F4", "Undo", "Redo"} << 12;
    // Text 8..10 is ef, right before the green gh line, so only ef's line and gh's are visited.
    QTest::newRow("a colour changed right before a line's own colour")
        << QStringList{"select 8 2", "F8"} << 2;
    QTest::newRow("a letter typed: its line alone") << QStringList{"select 5 0", "x"} << 1;
    QTest::newRow("two lines joined") << QStringList{"select 2 0", "Delete"} << 1;
    // Splitting cd between c and d at text 5 revisits both resulting lines.
    QTest::newRow("a line split") << QStringList{"select 5 0", "Return"} << 2;
    QTest::newRow("the break before the green line deleted: the rest follows")
        << QStringList{"select 10 2", "Delete", "select 0 2", "F2"} << 4;
    // 32 runs past the 22 characters, 2 + 5 × 4, and is clamped, so the whole comment goes and one
    // empty line is left.
    QTest::newRow("everything deleted") << QStringList{"select 0 32", "Delete"} << 1;
    // Clearing the document goes over its one empty line twice.
    QTest::newRow("the comment read again") << QStringList{"reload"} << 2 + 6;
}

void TestCommentEditor::shownColoursFollowEdits()
{
    QFETCH(QStringList, steps);
    QFETCH(int, visited);
    constexpr ColorValue Pink = 0x8080FF;
    CommentEditor edit;
    editor::CommentDocument& model = edit.model();
    QTextCursor cursor(model.document());
    // Each piece after the first starts with its line break, so the break takes the colour of the
    // line it opens.
    const QStringList pieces{"ab", "\ncd", "\nef", "\ngh", "\nij", "\nkl"};
    const QList<ColorValue> own{Red, Pink, Pink, Green, Pink, Pink};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QTextCharFormat format;
        format.setForeground(editor::ToQColor(own[i]));
        cursor.insertText(pieces[i], format);
    }
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The highlighter is a child of the document and found by type; its LinesVisited count tells
    // how many lines were highlighted.
    const auto* layer = model.document()->findChild<editor::ConsoleColorHighlighter*>();
    QVERIFY(layer);
    // Before any edit the drawn colours already match the console's.
    QCOMPARE(drawnColors(*model.document()), consoleColors(model));

    // Only lines visited during the steps count, not those of the first paint.
    const qint64 before = layer->LinesVisited();
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        if (words[0] == u"select") {
            model.SetSelStart(words[1].toInt());
            model.SetSelLength(words[2].toInt());
        } else if (step == u"Undo") {
            edit.undo();
        } else if (step == u"Redo") {
            edit.redo();
        } else if (step == u"Delete") {
            QTest::keyClick(&edit, Qt::Key_Delete);
        } else if (step == u"reload") {
            // The comment is written and read back into the same document, replacing its whole
            // content.
            QVERIFY(files::ReadRtf(files::WriteRtf(*model.document()), *model.document()));
        } else {
            press(edit, {step});
        }
    }
    QCOMPARE(layer->LinesVisited() - before, visited);
    QCOMPARE(drawnColors(*model.document()), consoleColors(model));
}

void TestCommentEditor::shownColoursAreNoEdit()
{
    // Text already in the document is shown at once, as no change of it.
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    QTextCursor cursor(&document);
    insertRedThenPink(cursor, QStringLiteral("cd\nef"));
    // The document is marked unmodified so that any write by the highlighter would show in
    // isModified.
    document.setModified(false);
    const int undoSteps = document.availableUndoSteps();
    // The number of stored formats is kept to show that highlighting adds no char format to the
    // document.
    const qsizetype formats = document.allFormats().size();
    QSignalSpy changed(&document, &QTextDocument::contentsChanged);
    QSignalSpy undoAdded(&document, &QTextDocument::undoCommandAdded);
    // The model and the highlighter come after the spies, so anything they write is counted.
    editor::CommentDocument model(&document);
    // The highlighter is parented to the document, which deletes it.
    new editor::ConsoleColorHighlighter(&document);
    // ab is red and the pink cd, break and ef are shown red: six letters, no line break.
    QCOMPARE(drawnColors(document), (QList<ColorValue>{Red, Red, Red, Red, Red, Red}));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(undoAdded.size(), 0);
    QVERIFY(!document.isModified());
    QCOMPARE(document.availableUndoSteps(), undoSteps);
    QCOMPARE(document.allFormats().size(), formats);

    // An edit and its undo leave the document as it was, unmodified, and
    // the shown colours with it.
    model.SetSelStart(0);
    model.SetSelLength(2);
    // Green over ab also recolours the pink text shown after it, and adds one undo step.
    model.SetSelColor(Green);
    QCOMPARE(drawnColors(document), (QList<ColorValue>{Green, Green, Green, Green, Green, Green}));
    QCOMPARE(document.availableUndoSteps(), undoSteps + 1);
    // Undo must bring the red shown colours back along with the stored ones.
    document.undo();
    QVERIFY(!document.isModified());
    QCOMPARE(document.availableUndoSteps(), undoSteps);
    QCOMPARE(drawnColors(document), (QList<ColorValue>{Red, Red, Red, Red, Red, Red}));
}

void TestCommentEditor::composedTextKeepsItsFormats()
{
    // "ab" red, "cd" pink (shown red); an input method composes "xy" between them.
    CommentEditor edit;
    editor::CommentDocument& model = edit.model();
    QTextCursor cursor(model.document());
    insertRedThenPink(cursor, QStringLiteral("cd"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The caret sits between ab and cd.
    model.SetSelStart(2);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // Preedit "xy" is underlined over both characters with the input cursor after them; nothing
    // enters the text yet.
    QInputMethodEvent composing(
        QStringLiteral("xy"),
        {{QInputMethodEvent::TextFormat, 0, 2, underlined}, {QInputMethodEvent::Cursor, 2, 1, {}}});
    QApplication::sendEvent(&edit, &composing);

    const QTextLayout* layout = model.document()->begin().layout();
    // The composed text lives only in the layout's preedit area, between ab and cd.
    QCOMPARE(layout->preeditAreaText(), QStringLiteral("xy"));
    const QList<QTextLayout::FormatRange> formats = layout->formats();
    auto has = [&formats](int start, int length, auto check) {
        return std::any_of(formats.begin(), formats.end(), [&](const QTextLayout::FormatRange& r) {
            return r.start == start && r.length == length && check(r.format);
        });
    };
    // Layout ranges count the preedit: its underline sits at 2..4 and the shown red of cd has
    // moved on to 4..6.
    QVERIFY(has(2, 2, [](const QTextCharFormat& f) { return f.fontUnderline(); }));
    QVERIFY(has(4, 2, [](const QTextCharFormat& f) {
        return editor::FromQColor(f.foreground().color()) == Red;
    }));

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xy"));
    // The commit inserts xy for real, and the shown colours must again match the console's.
    QApplication::sendEvent(&edit, &commit);
    QCOMPARE(model.Text(), QStringLiteral("abxycd"));
    QCOMPARE(drawnColors(*model.document()), consoleColors(model));
}

void TestCommentEditor::undoRestoresText()
{
    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    edit.model().SetSelStart(0);
    edit.model().SetSelLength(3);
    // 0x0000FF is applied over all three typed characters.
    edit.model().SetSelColor(0x0000FF);
    QCOMPARE(edit.model().ColorAt(1), 0x0000FF);
    // One undo takes back only the colour, leaving the typed text.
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
    // Typed and plain text carry no colour and keep the default; both rich rows bring red.
    QTest::newRow("typed") << QString() << QString() << editor::DefaultTextColor;
    QTest::newRow("plain text") << "text/plain"
                                << "x\ny" << editor::DefaultTextColor;
    QTest::newRow("rich text in a 24-point serif")
        << "text/html"
        << "<span style=\"font-family:serif; font-size:24pt; color:#ff0000\">x<br>y</span>" << Red;
    // \fs48 is in half points, so 24 point in Times New Roman; both must give way to the comment
    // font.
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
    // Ctrl+A and Delete empty the editor through keys, leaving one empty block.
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
        // The first block has no line break before it; every other block's char format is that
        // break's.
        if (block != model.document()->begin())
            QVERIFY2(inCommentFont(block.charFormat()), "line break");
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY2(inCommentFont(it.fragment().charFormat()), qPrintable(it.fragment().text()));
    }
    // Position 0 is x and 3 is y, past the CR LF.
    QCOMPARE(model.ColorAt(0), color);
    QCOMPARE(model.ColorAt(3), color);
}

// The caret's line and the lines next to it keep their shaped glyphs between
// paints, the lines the caret left drop them; also when the text they were in
// has been replaced.
void TestCommentEditor::caretLineKeepsItsGlyphs()
{
    editor::CommentEditor editor;
    editor.resize(400, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Two passes: after the 300 lines the text is replaced once by an empty one and once by three
    // lines, and only the first two lines of the new text may keep a cache.
    for (const QString& replacement : {QString(), QStringLiteral("one\ntwo\nthree")}) {
        // 300 copies of "line\n" give 301 blocks, the last one empty.
        editor.setPlainText(QStringLiteral("line\n").repeated(300));
        editor.moveCursor(QTextCursor::End);
        // The repaint caches the caret's line at the end before the caret moves away.
        editor.repaint();
        const QTextBlock left = editor.textCursor().block();
        // After three lines up, the caret's line and the one below it are cached and the last line
        // the caret left is not.
        for (int up = 0; up < 3; ++up)
            editor.moveCursor(QTextCursor::Up);
        QVERIFY(editor.textCursor().block().layout()->cacheEnabled());
        QVERIFY(editor.textCursor().block().next().layout()->cacheEnabled());
        QVERIFY(!left.layout()->cacheEnabled());
        // The lines the caret was in are gone.
        editor.setPlainText(replacement);
        editor.moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor, QStringLiteral("x"));
        // The caret goes to the start, so block 0 is its line and block 1 its neighbour.
        editor.moveCursor(QTextCursor::Start);
        editor.repaint();
        const QTextDocument& document = *editor.document();
        for (QTextBlock line = document.begin(); line.isValid(); line = line.next())
            QCOMPARE(line.layout()->cacheEnabled(), line.blockNumber() <= 1);
    }
}

void TestCommentEditor::zoomSteps_data()
{
    // ZoomStep takes a percentage and a number of steps, negative for smaller, and gives the new
    // percentage.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("to");
    QTest::newRow("one larger") << 100 << 1 << 110;
    QTest::newRow("one smaller") << 100 << -1 << 90;
    QTest::newRow("three larger") << 100 << 3 << 150;
    // Steps stop at 400 and at 50 however many remain.
    QTest::newRow("stops at the largest") << 300 << 5 << 400;
    QTest::newRow("stops at the smallest") << 67 << -4 << 50;
    // From 105, between the steps 100 and 110, one step goes to the next step either way.
    QTest::newRow("between steps, larger") << 105 << 1 << 110;
    QTest::newRow("between steps, smaller") << 105 << -1 << 100;
    QTest::newRow("no steps keeps a step") << 175 << 0 << 175;
    // With no steps, a value that is a step stays, while 123, no step, and -1, nothing stored,
    // both give 100.
    QTest::newRow("no steps from a stored oddity") << 123 << 0 << 100;
    QTest::newRow("nothing stored") << -1 << 0 << 100;
}

void TestCommentEditor::zoomSteps()
{
    QFETCH(int, from);
    QFETCH(int, steps);
    QFETCH(int, to);
    QCOMPARE(editor::ZoomStep(from, steps), to);
}

// Zoomed, the comment is drawn larger; its text, formats, comment file and
// undo steps stay exactly as they were, and no change is reported.
void TestCommentEditor::zoomChangesTheViewOnly()
{
    CommentEditor edit;
    edit.resize(593, 209);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("zoom"));
    // Colour index 2 between the typed pieces gives the document more than one format to keep
    // through the zoom.
    editor::ApplyColor(edit.model(), 2);
    QTest::keyClicks(&edit, QStringLiteral(" me"));
    editor::NormalizeFont(edit.model());
    // The saved RTF, the line height and the undo state are kept to compare after zooming.
    const QByteArray file = files::WriteRtf(*edit.document());
    const int lineHeight = edit.cursorRect().height();
    const bool undoable = edit.document()->isUndoAvailable();
    QSignalSpy changes(&edit, &CommentEditor::Change);
    QSignalSpy zooms(&edit, &CommentEditor::ZoomChanged);

    edit.ZoomBy(3); // 150 %
    QCOMPARE(edit.Zoom(), 150);
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(zooms.first().first().toInt(), 150);
    const int zoomedHeight = edit.cursorRect().height();
    // Integer compares keep the zoomed caret height between 1.4 and 1.6 times the old one.
    QVERIFY2(zoomedHeight * 10 >= lineHeight * 14 && zoomedHeight * 10 <= lineHeight * 16,
             qPrintable(
                 QStringLiteral("%1 px at 100 %, %2 at 150 %").arg(lineHeight).arg(zoomedHeight)));
    // The file written after zooming is byte for byte the one before.
    QCOMPARE(files::WriteRtf(*edit.document()), file);
    QCOMPARE(edit.document()->isUndoAvailable(), undoable);
    QCOMPARE(changes.count(), 0);

    // What is typed while zoomed is in the comment's own size too.
    QTest::keyClicks(&edit, QStringLiteral("!"));
    QTextCursor last(edit.document());
    last.movePosition(QTextCursor::End);
    // The new character's size is CommentFontSize, not scaled by the zoom.
    QCOMPARE(last.charFormat().fontPointSize(), editor::CommentFontSize);

    // ZoomBy(0) goes back to 100 % and the caret to its old height.
    edit.ZoomBy(0);
    QCOMPARE(edit.Zoom(), 100);
    QCOMPARE(edit.cursorRect().height(), lineHeight);
    edit.ZoomBy(0); // no change, no signal
    QCOMPARE(zooms.count(), 2);
}

// Ctrl with the wheel zooms a step a notch; the wheel alone scrolls.
void TestCommentEditor::controlWheelZooms()
{
    CommentEditor edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QPointF at = edit.viewport()->rect().center();
    // turn sends only a vertical angle delta, no pixel delta, at the viewport's centre.
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent wheel(at, edit.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit.viewport(), &wheel);
    };
    // 120 is one notch and one step up; -240 is two steps down, from 110 to 90.
    turn(120, Qt::ControlModifier);
    QCOMPARE(edit.Zoom(), 110);
    turn(-240, Qt::ControlModifier);
    QCOMPARE(edit.Zoom(), 90);
    // A fine wheel's half notches add up to one step.
    turn(60, Qt::ControlModifier);
    QCOMPARE(edit.Zoom(), 90);
    turn(60, Qt::ControlModifier);
    QCOMPARE(edit.Zoom(), 100);
    // Without Ctrl the wheel leaves the zoom alone.
    turn(120, Qt::NoModifier);
    QCOMPARE(edit.Zoom(), 100);
}

QTEST_MAIN(TestCommentEditor)
#include "tst_commenteditor.moc"
