#pragma once

#include "app/services.h"

#include <QString>

class QObject;

namespace editor
{
class CommentDocument;
}
namespace files
{
struct CommentFilesContext;
struct CommentIoContext;
struct Note;
} // namespace files
namespace archive
{
struct AddCommentContext;
}

namespace app
{

class ArchiverTasks;
class EditorHost;
class Session;
class WindowHost;

// What every command works with: the comment, the platform services, the
// session's state the commands share, the archiver's running tasks, and the
// little that only the window can do. No widgets: the session builds it,
// over the window or over the test kit's doubles.
struct CommandContext {
    editor::CommentDocument& document;
    const Services& services;
    Session& session;         // the archiver's path, the save counter, the last comment
    ArchiverTasks& tasks;     // attaches and read-backs at work, status panel 1
    EditorHost& editor;       // focus, hiding while encoding, redo
    WindowHost& window;       // preview, help, status bar, closing
    QObject* owner = nullptr; // the window the dialogs belong to
    // The file an entry of the Recent list or a drop on the window names,
    // while the command run from it runs; empty otherwise.
    QString file;

    // The contexts of the commands of the other folders, each built here
    // alone.
    files::CommentFilesContext commentFiles() const;
    files::CommentIoContext commentIo() const;
    // Encodes with the editor hidden; an attach goes to the running tasks.
    archive::AddCommentContext addComment() const;
};

// The comment at start-up: the file named on the command line (a comment file
// or ANSI text) when there is one, the comment saved last otherwise; the
// running number comes back from the settings either way. Gives what to tell
// the user once the window is up (see files::OpenCommentAtStart).
files::Note LoadStartComment(CommandContext& context, const QString& commentFile);

} // namespace app
