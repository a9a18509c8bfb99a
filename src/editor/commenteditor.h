#pragma once

#include "editor/commentdocument.h"

#include <QTextEdit>

namespace editor
{

// The comment editor widget (rtbChief): a QTextEdit whose content and
// selection are reached through CommentDocument. It adds the three events the
// window routes: KeyUp, Change and Click.
class CommentEditor final : public QTextEdit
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

signals:
    void KeyUp();
    void Change();
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    CommentDocument* m_model;
    bool m_adopting = false;
};

} // namespace editor
