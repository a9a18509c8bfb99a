#pragma once

#include "editor/commentdocument.h"

#include <QImage>
#include <QPlainTextEdit>

class QMenu;

namespace editor
{

// The comment editor widget (commentEditor): a QPlainTextEdit whose content and
// selection are reached through CommentDocument. Its layout lays out only the
// lines it shows, so a keystroke costs about the same in a big comment as in a
// small one; every character keeps its own format. It adds the three events
// the window routes: KeyUp, Change and Click.
class CommentEditor final : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Clipboard format of text copied here: the selection as a comment file
    // (RTF) holds, so that a paste gives every character its colour back,
    // the line breaks' and the default colour's included.
    static QString CommentMimeType() { return QStringLiteral("application/x-tintnote-comment"); }

    explicit CommentEditor(QWidget* parent = nullptr);

    CommentDocument& model() { return *m_model; }
    const CommentDocument& model() const { return *m_model; }

    // The context menu: Qt's standard one, whose Cut and Delete are refused
    // (with the note) where they would join the lines around the selection
    // past MaxCommentLineLength, as the keys are. The caller owns it.
    QMenu* CommentContextMenu(const QPoint& position);

    // The zoom of the view, in percent (viewzoom.h): the comment is drawn
    // larger or smaller; its characters keep their font and size.
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    // `steps` steps larger (negative: smaller); 0 back to 100 %.
    void ZoomBy(int steps);

signals:
    void KeyUp();
    void Change();
    void Click();
    // An edit was refused: a line would pass MaxCommentLineLength. `note`
    // tells the user why (LineTooLongNote()); a key held down is refused
    // without a note after the first.
    void Refused(const QString& note);
    // The view's zoom changed (SetZoom, ZoomBy, Ctrl+wheel).
    void ZoomChanged(int percent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The text typed next comes in the comment font, also after everything
    // was deleted (the empty editor would otherwise fall back to its own font).
    void keepCommentFont();
    // Whether `inserted` in place of the selection of `range` keeps every
    // line within the limit.
    bool fitsLine(const QTextCursor& range, QStringView inserted) const;
    // The selection a key would delete when it joins two lines (Backspace at
    // a line's start, Delete at its end, either or Cut on a selection over
    // lines); a null cursor for every other key.
    QTextCursor joinedByKey(const QKeyEvent& event) const;
    // Keeps the shaped glyphs of the caret's line and the lines next to it
    // between paints (Qt drops them after each paint), so that the caret's
    // blink does not shape them again every half second; the lines the caret
    // left drop them again.
    void keepCaretLineShaped();

    CommentDocument* m_model;
    bool m_adopting = false;
    bool m_shown = false;
    int m_shapedLine = -1; // the number of the caret's line whose glyphs are kept
    int m_zoom = 100;
    int m_wheelTurn = 0; // a part of a wheel step, from fine-grained wheels
    // What the layout measures the text for while zoomed: a device whose
    // resolution is the screen's times the zoom, so that the characters'
    // point sizes come out larger or smaller in pixels.
    QImage m_zoomDevice;
};

} // namespace editor
