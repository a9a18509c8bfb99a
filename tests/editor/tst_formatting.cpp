// NormalizeFont: the whole text and the text typed next in the comment font,
// colours kept, the caret at the end; a text in that font already untouched.
#include "editor/commentdocument.h"
#include "editor/fontfamily.h"
#include "editor/formatting.h"
#include "editor/palette.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using editor::CommentDocument;

namespace
{

// Inserts `pieces`, each in the font `families[i]` at `sizes[i]` points and
// red; "\n" is a line break.
void insert(QTextDocument& document, const QStringList& pieces, const QStringList& families,
            const QList<double>& sizes)
{
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QTextCharFormat format;
        editor::SetFontFamily(format, families.at(i));
        format.setFontPointSize(sizes.at(i));
        format.setForeground(editor::ToQColor(0x0000FF));
        cursor.insertText(pieces.at(i), format);
    }
}

// Every character and line break: "family size colour", distinct ones in order.
QStringList fonts(const QTextDocument& document)
{
    QStringList seen;
    auto note = [&](const QTextCharFormat& format) {
        const QString entry = QStringLiteral("%1 %2 %3")
                                  .arg(format.fontFamilies().toStringList().join(u','))
                                  .arg(format.fontPointSize())
                                  .arg(CommentDocument::ColorOf(format), 0, 16);
        if (!seen.contains(entry))
            seen << entry;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockNumber() > 0)
            note(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            note(it.fragment().charFormat());
    }
    return seen;
}

} // namespace

class TestFormatting : public QObject
{
    Q_OBJECT
private slots:
    void normalizeFont_data();
    void normalizeFont();
    void commentFontAlreadyChangesNothing();
};

void TestFormatting::normalizeFont_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QList<double>>("sizes");
    const QString courier = QStringLiteral("Courier New");
    QTest::newRow("another font") << QStringList{"ab\ncd"} << QStringList{"Arial"}
                                  << QList<double>{12};
    QTest::newRow("right font, wrong size")
        << QStringList{"ab"} << QStringList{courier} << QList<double>{9};
    QTest::newRow("one piece of many differs")
        << QStringList{"ab", "c\nd", "ef"} << QStringList{courier, "Arial", courier}
        << QList<double>{8, 8, 8};
    QTest::newRow("only the line break differs")
        << QStringList{"ab", "\n", "cd"} << QStringList{courier, "Arial", courier}
        << QList<double>{8, 8, 8};
    QTest::newRow("empty") << QStringList{} << QStringList{} << QList<double>{};
}

void TestFormatting::normalizeFont()
{
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, families);
    QFETCH(QList<double>, sizes);
    QTextDocument textDocument;
    insert(textDocument, pieces, families, sizes);
    CommentDocument document(&textDocument);
    const QString text = document.Text();
    editor::NormalizeFont(document);

    QCOMPARE(document.Text(), text);
    if (!text.isEmpty())
        QCOMPARE(fonts(textDocument), QStringList{QStringLiteral("Courier New 8 ff")});
    QCOMPARE(document.SelStart(), text.size());
    QCOMPARE(document.SelLength(), 0);
    // The text typed next is in the comment font too.
    QTextCursor typed = document.cursor();
    typed.insertText(QStringLiteral("z"));
    QCOMPARE(typed.charFormat().fontFamilies().toStringList(),
             QStringList{editor::CommentFontName()});
    QCOMPARE(typed.charFormat().fontPointSize(), editor::CommentFontSize);
}

void TestFormatting::commentFontAlreadyChangesNothing()
{
    // A comment file as the program writes it: nothing to change, so no
    // change is made (no relayout, nothing to undo).
    QTextDocument textDocument;
    insert(textDocument, {"ab", "\n", "cd"}, {"Courier New", "Courier New", "Courier New"},
           {8, 8, 8});
    QTextCursor(&textDocument).setBlockCharFormat(textDocument.begin().next().charFormat());
    CommentDocument document(&textDocument);
    const int undoSteps = textDocument.availableUndoSteps();
    QSignalSpy changes(&textDocument, &QTextDocument::contentsChange);
    editor::NormalizeFont(document);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(textDocument.availableUndoSteps(), undoSteps);
    QCOMPARE(document.SelStart(), document.TextLength());
}

QTEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
