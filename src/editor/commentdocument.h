#pragma once

#include "editor/colorvalue.h"

#include <QObject>
#include <QString>
#include <QTextCursor>

#include <optional>
#include <vector>

class QTextDocument;
class QTextBlock;

namespace editor
{

// The comment as the rest of the program sees it: a plain text in which a line
// break is the two characters CR and LF, with a colour, font and size for
// every character, and a selection given in positions of that text.
//
// The content lives in a QTextDocument (the editor widget's own document).
// There a line break is a single paragraph separator, so positions are mapped:
// the text position of a document position d in block b is d + b. A selection
// edge that falls between a CR and its LF is kept exactly here and rounded
// outwards for the document (start down, end up).
//
// The CR and LF of a line break both take the colour of the paragraph
// separator, which is the character format the next block starts with.
class CommentDocument final : public QObject
{
    Q_OBJECT
public:
    explicit CommentDocument(QTextDocument* document, QObject* parent = nullptr);

    QTextDocument* document() const { return m_document; }

    // --- the members callers rely on
    QString Text() const;
    int TextLength() const; // length of Text() without building it
    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selLength; }
    void SetSelStart(int position);
    void SetSelLength(int count);
    std::optional<ColorValue> SelColor() const;
    void SetSelColor(ColorValue color);
    QString SelText() const;
    void SetSelFontName(const QString& family);
    void SetSelFontSize(double points);
    // Both at once: one change of the document instead of two.
    void SetSelFont(const QString& family, double points);

    // --- bulk access for the encoder and the file codec
    struct ColorRun {
        int start;  // position in Text()
        int length; // characters, CR and LF counted
        ColorValue color;
        friend bool operator==(const ColorRun&, const ColorRun&) = default;
    };
    // Maximal runs of one colour covering Text() from start to end.
    std::vector<ColorRun> ColorRuns() const;
    // Colour of the character at `position` (0 <= position < TextLength()).
    ColorValue ColorAt(int position) const;
    static ColorValue ColorOf(const QTextCharFormat& format);

    // The document cursor that mirrors the selection and the typing format.
    QTextCursor cursor() const { return m_cursor; }
    // True while a colour or font is being set: a change of formatting only,
    // which is not a change of the text.
    bool IsFormatting() const { return m_formatting; }

    // The view moved the caret or the selection: adopt it.
    void SyncFromCursor(const QTextCursor& cursor);

    // Position mapping between Text() and the document.
    int ToTextPosition(int documentPosition) const;
    int ToDocumentPosition(int textPosition, bool roundUp) const;

signals:
    // The selection or the typing format was changed here; the view adopts cursor().
    void cursorChanged();

private:
    void applySelectionToCursor();
    void mergeFormat(const QTextCharFormat& format);
    QTextBlock blockForTextPosition(int textPosition) const;

    QTextDocument* m_document;
    QTextCursor m_cursor;
    int m_selStart = 0;
    int m_selLength = 0;
    // Colour set at the caret for the text typed next, until the caret moves.
    std::optional<ColorValue> m_typingColor;
    bool m_formatting = false;
};

} // namespace editor
