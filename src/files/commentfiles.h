#pragma once

#include "platform/services.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

class QObject;
class QTextDocument;

namespace editor
{
class CommentDocument;
}

namespace files
{

// Filter of the comment-file dialogs.
inline QString CommentFileFilter()
{
    return QCoreApplication::translate("files::CommentFiles", "Файл комментария (*.mcw)|*.mcw");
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
// takes the decoder's one way into a document (files::FillDocument), and
// the document starts without undo history, as with a comment file.
bool LoadCommentFile(QTextDocument& document, const QString& path, QString* error,
                     QString* notice = nullptr);

// Writes `document` to `path` as RTF. The file is replaced in one step, so a
// failed write leaves an existing file as it was.
bool SaveFile(const QTextDocument& document, const QString& path, QString* error);

// What the comment-file commands work with.
struct CommentFilesContext {
    editor::CommentDocument& document;
    qint32& saveCount; // the session's saveCounter
    const platform::Services& services;
    QObject* owner; // the window the dialogs belong to
};

// The question asked before a changed comment is replaced or closed.
QString SaveChangesQuestion();

// Whether the comment differs from what was last saved or opened (typing,
// colours, anything undo would take back).
bool CommentChanged(const editor::CommentDocument& document);
// The comment as it is now counts as saved or opened.
void MarkCommentUnchanged(editor::CommentDocument& document);

// Before the comment is replaced or closed: when it has changed since it was
// last saved or opened, asks SaveChangesQuestion() (Save / Don't save /
// Cancel) and saves on Save. True when the comment may go: unchanged, saved,
// or the user chose not to save it. False on Cancel, and when the save was
// cancelled, refused or failed.
bool ConfirmDiscard(CommentFilesContext& context);

// The Open command: after ConfirmDiscard(), a comment file chosen by the
// user replaces the comment and becomes the latest of the Recent list.
void OpenComment(CommentFilesContext& context);

// A file named by the Recent list or dropped on the window: after
// ConfirmDiscard(), the comment file or ANSI text at `path` replaces the
// comment and becomes the latest of the Recent list; what the reading of ANSI
// text dropped or changed, or why the file could not be read, is told. True
// when the comment was replaced.
bool OpenCommentFile(CommentFilesContext& context, const QString& path);

// The Save command: the comment goes to a file the user names, proposed as
// the next numbered default name; the number is remembered, and the file as
// the comment saved last once it is written. True when the comment was saved.
bool SaveComment(CommentFilesContext& context);

// Writes the comment to the path in DialogFile, asking before replacing an
// existing file; empties DialogFile in every case. True when the file was
// written.
bool SaveCommentFile(CommentFilesContext& context);

// A message for the user, shown once the main window is up.
struct Note {
    QString text;
    int style = 0; // platform::MsgStyle
};

// Start-up with a comment file named on the command line, in place of the
// restore: the running number comes back from the settings, and the file at
// `path` (a comment file or ANSI text) becomes the comment. Gives what to
// tell the user once the window shows: why a file could not be read (the
// editor stays empty), or what the reading of ANSI text dropped or changed;
// empty text when there is nothing to tell.
Note OpenCommentAtStart(CommentFilesContext& context, const QString& path);

// Start-up: the running number comes back from the settings, and the comment
// file saved last is loaded when it still exists. Fails silently.
void RestoreLastComment(CommentFilesContext& context);

} // namespace files
