#include "editor/encodeineditor.h"

#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"

namespace editor
{

void WhileHidden(editor::CommentEditor& editor, const std::function<void()>& work)
{
    editor.setVisible(false);
    // Paint what the editor uncovered now: the event loop does not run until
    // the command is done.
    if (QWidget* parent = editor.parentWidget())
        parent->repaint(editor.geometry());
    work();
    editor.setVisible(true);
}

QByteArray EncodeCommentInEditor(editor::CommentEditor& editor)
{
    QString encoded;
    WhileHidden(editor, [&editor, &encoded] {
        editor::CommentDocument& model = editor.model();
        encoded = archive::EncodeComment(model);
        model.SetSelStart(model.TextLength());
    });
    return archive::ConvertToOem(encoded);
}

} // namespace editor
