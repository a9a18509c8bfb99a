#pragma once

#include "archive/codec/commentchecks.h"
#include "archive/codec/consolescreen.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace editor
{
class CommentEditor;
}

namespace app
{

class ConsoleView;

// "Просмотр комментария": the comment as the archiver's console will show it,
// from the very bytes the add-comment command writes, with an information
// line under it; or, with its check box, as ZIP tools show it when the comment
// goes without escape sequences (as the text alone). It follows the editor: a change is shown after
// a short pause in typing, and the caret's line is marked.
class PreviewWindow final : public QWidget
{
    Q_OBJECT
public:
    // Pause after the last change before the preview is drawn anew.
    static constexpr int IdleDelayMs = 250;

    explicit PreviewWindow(editor::CommentEditor& editor, QWidget* parent = nullptr);

    // Draws the comment as it is now (otherwise done after the idle pause).
    void Render();
    bool isRenderPending() const { return m_pending; }

    // The editor's text or colours changed: drawn anew after the idle pause.
    void scheduleRender();
    // The caret moved: its line is marked.
    void markCaretLine();

    const archive::ConsoleScreen& screen() const { return m_screen; }
    const archive::CommentCheck& check() const { return m_check; }
    ConsoleView* view() const { return m_view; }
    QLabel* informationLine() const { return m_information; }
    // Shows the plain form, as a ZIP archive gets it without escape sequences.
    QCheckBox* plainBox() const { return m_plain; }

signals:
    void rendered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    editor::CommentEditor& m_editor;
    archive::ConsoleScreen m_screen;
    archive::CommentCheck m_check;
    ConsoleView* m_view;
    QLabel* m_information;
    QCheckBox* m_plain;
    QTimer m_idle;
    bool m_pending = true;
};

} // namespace app
