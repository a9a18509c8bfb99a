#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

// Name of the temporary comment file in the private temporary folder.
inline QString CommentFileName()
{
    return QStringLiteral("zv.tmp");
}

// The archiver's arguments: its comment command C, the switch -z with the
// comment file, and the archive.
QStringList ArchiverArguments(const QString& commentFile, const QString& archive);

// What the add-comment command works with.
struct AddCommentContext {
    const editor::CommentDocument& document;
    // Runs the encoder over the editor (which hides it meanwhile) and gives
    // the bytes of the comment.
    std::function<QByteArray()> encode;
    mdlFileSystemObjects::FileSystemObjects& fso;
    mdlDlgBox::DlgBox& dialogs;
    platform::Prompts& prompts;
    platform::Shell& shell;
    QObject* owner;           // the window the dialog belongs to
    const QString& winRarExe; // the archiver found at start-up
};

// Click of the add-comment item: refuses an empty comment, otherwise attaches
// the comment to an archive the user chooses.
void AddCommentsClick(AddCommentContext& context);

// Writes the encoded comment to the temporary comment file, asks for the
// archive and starts the archiver on it without waiting.
void AddCommentToArchive(AddCommentContext& context);

} // namespace archive
