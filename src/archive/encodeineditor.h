#pragma once

#include <QByteArray>

namespace editor
{
class CommentEditor;
}

namespace archive
{

// Encodes the comment shown in `editor` into the bytes of the archiver's
// comment file (EncodeComment, then ConvertToOem). The editor is hidden while
// the comment is read, so that whatever lies beneath it (the window's
// processing label) shows, and is shown again afterwards. Text and colours stay
// as they are; the selection ends up empty after the last character.
QByteArray EncodeCommentInEditor(editor::CommentEditor& editor);

} // namespace archive
