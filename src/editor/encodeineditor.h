#pragma once

#include <QByteArray>

#include <functional>

namespace editor
{
class CommentEditor;
}

namespace editor
{

// Runs `work` (a reading of the comment) with `editor` hidden, so that
// whatever lies beneath it (the window's processing label) shows, painted at
// once, since the event loop does not run until the command is done; then
// shows the editor again.
void WhileHidden(editor::CommentEditor& editor, const std::function<void()>& work);

// Encodes the comment shown in `editor` into the bytes of the archiver's
// comment file (EncodeComment, then ConvertToOem), with the editor hidden
// while the comment is read (WhileHidden). Text and colours stay as they are;
// the selection ends up empty after the last character.
QByteArray EncodeCommentInEditor(editor::CommentEditor& editor);

} // namespace editor
