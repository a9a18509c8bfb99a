#pragma once

#include "archive/codec/commentchecks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace editor
{
class CommentDocument;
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
class Shell;
} // namespace platform

namespace archive
{
class AttachRun;

// The archiver's arguments: its comment command C, the switch -z with the
// comment file, and the archive.
QStringList ArchiverArguments(const QString& commentFile, const QString& archive);

// What the add-comment command works with.
struct AddCommentContext {
    editor::CommentDocument& document;
    // Reads, encodes and checks the comment (PrepareComment), with the
    // editor hidden meanwhile: the bytes checked are the bytes written.
    std::function<PreparedComment()> prepare;
    mdlFileSystemObjects::FileSystemObjects& fso;
    mdlDlgBox::DlgBox& dialogs;
    platform::Prompts& prompts;
    platform::Shell& shell;
    QObject* owner;           // the window the dialog belongs to
    const QString& winRarExe; // the archiver found at start-up
    // Takes over an attach that is ready to start (where the archiver is a
    // console program): the caller starts it and reports its outcome.
    std::function<void(std::unique_ptr<AttachRun>)> attach;
};

// Click of the add-comment item: refuses an empty comment, asks when the
// checks find the comment too large or its characters lost, then attaches
// the comment to an archive the user chooses. The comment is encoded once.
void AddCommentsClick(AddCommentContext& context);

// Writes the comment's `bytes` to a comment file of its own in the private
// temporary folder, asks for the archive and hands both to the archiver: on
// Windows the GUI archiver is started and reports its own result (its comment
// file goes at the next start); elsewhere the console archiver runs as an
// AttachRun given to `attach`, which removes the file once it has ended. A
// cancelled choice removes the file at once. The editor's selection ends up
// empty after the last character.
void AddCommentToArchive(AddCommentContext& context, const QByteArray& bytes);

} // namespace archive
