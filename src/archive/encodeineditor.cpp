#include "archive/encodeineditor.h"

#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"

namespace archive
{

QByteArray EncodeCommentInEditor(editor::CommentEditor& editor)
{
    editor.setVisible(false);
    // Paint what the editor uncovered now: the event loop does not run until
    // the command is done.
    if (QWidget* parent = editor.parentWidget())
        parent->repaint(editor.geometry());

    editor::CommentDocument& model = editor.model();
    const QString encoded = EncodeComment(model);
    model.SetSelStart(model.TextLength());

    editor.setVisible(true);
    return ConvertToOem(encoded);
}

} // namespace archive
