#pragma once

#include <QString>
#include <QtGlobal>

class QObject;
class QTextDocument;

namespace editor
{
class CommentDocument;
}
namespace mdlRegBas
{
class Store;
}
namespace mdlFileSystemObjects
{
class FileSystemObjects;
}
namespace mdlDlgBox
{
class DlgBox;
}
namespace platform
{
class Prompts;
}

namespace files
{

// Filter of the comment-file dialogs.
inline QString CommentFileFilter()
{
    return QStringLiteral("Файл комментария (*.mcw)|*.mcw");
}

// Default name the save dialog proposes: "Новый" followed by the number and ".mcw".
QString DefaultCommentFileName(qint32 saveCount);

// Reads the comment file at `path` into `document`, replacing its content.
// On failure the document is untouched and `error` says why (no such file,
// unreadable, not RTF, cut short).
bool LoadFile(QTextDocument& document, const QString& path, QString* error);

// Reads a comment from the file at `path` into `document`, replacing its
// content: a comment file (RTF, recognised by its content whatever the name)
// or ANSI text as an archive's comment holds it. On failure the document is
// untouched and `error` says why. `notice`, when given, receives what the
// reading of ANSI text dropped or changed (empty when nothing). ANSI text
// takes the decoder's one way into a document (archive::FillDocument), and
// the document starts without undo history, as with a comment file.
bool LoadCommentFile(QTextDocument& document, const QString& path, QString* error,
                     QString* notice = nullptr);

// Writes `document` to `path` as RTF. The file is replaced in one step, so a
// failed write leaves an existing file as it was.
bool SaveFile(const QTextDocument& document, const QString& path, QString* error);

// What the comment-file commands work with.
struct CommentFilesContext {
    editor::CommentDocument& document;
    qint32& saveCount; // the window's SaveCount
    mdlRegBas::Store& settings;
    mdlFileSystemObjects::FileSystemObjects& fso;
    mdlDlgBox::DlgBox& dialogs;
    platform::Prompts& prompts;
    QObject* owner; // the window the dialogs belong to
};

// The Open command: a comment file chosen by the user replaces the comment.
void OpenComment(CommentFilesContext& context);

// The Save command: the comment goes to a file the user names, proposed as
// the next numbered default name; the name and the number are remembered.
void SaveComment(CommentFilesContext& context);

// Writes the comment to the path in DialogFile, asking before replacing an
// existing file; empties DialogFile in every case.
void SaveCommentFile(CommentFilesContext& context);

// Start-up with a comment file named on the command line, in place of the
// restore: the running number comes back from the settings, and the file at
// `path` (a comment file or ANSI text) becomes the comment. A file that
// cannot be read is reported and leaves the editor empty.
void OpenCommentAtStart(CommentFilesContext& context, const QString& path);

// Start-up: the running number comes back from the settings, and the comment
// file saved last is loaded when it still exists. Fails silently.
void RestoreLastComment(CommentFilesContext& context);

} // namespace files
