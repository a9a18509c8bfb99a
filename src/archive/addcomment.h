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
namespace mdlRegBas
{
class Store;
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
    mdlRegBas::Store& settings; // where the answer to the ZIP question is kept
    QObject* owner;             // the window the dialog belongs to
    const QString& winRarExe;   // the archiver found at start-up; empty when there is none
    // Takes over an attach that is ready to start (where the archiver is a
    // console program): the caller starts it and reports its outcome.
    std::function<void(std::unique_ptr<AttachRun>)> attach;
};

// Click of the add-comment item: refuses an empty comment, then attaches the
// comment to an archive the user chooses. The comment is encoded once.
void AddCommentsClick(AddCommentContext& context);

// Asks for the archive and tells its format: a missing file, one that is no
// archive or a damaged one is named in a message and nothing more happens; a
// RAR archive without the archiver says that it is needed and offers its
// download page. Then the checks for that format (its comment limit, its
// code page) ask what they must. A ZIP archive gets the comment in UTF-8
// by the program itself, as an AttachRun handed to `attach`: without escape
// sequences when the user chose so (PlainZipQuestion, asked the first time a
// coloured comment goes to a ZIP archive, the answer kept in the settings).
// For a RAR archive the comment's bytes are written to a comment file of
// their own in the private temporary folder and handed to the archiver: on
// Windows the GUI archiver is started and reports its own result (its comment
// file goes at the next start); elsewhere the console archiver runs as an
// AttachRun given to `attach`, which removes the file once it has ended. The editor's selection
// ends up empty after the last character.
void AddCommentToArchive(AddCommentContext& context, const PreparedComment& prepared);

// The question before the first coloured comment goes to a ZIP archive: ZIP
// tools show escape sequences as text; Yes attaches the comment without them.
QString PlainZipQuestion();

// Whether a ZIP archive gets `prepared` without escape sequences: the answer
// kept in `settings`, or, for a coloured comment when none is kept, the
// user's answer to PlainZipQuestion, then kept. False with `cancelled` set
// when the user cancels.
bool ChoosePlainZip(const PreparedComment& prepared, mdlRegBas::Store& settings,
                    platform::Prompts& prompts, bool* cancelled);

// The question when a RAR archive is chosen that only the missing archiver
// writes: open its download page? `reason`: why the program's own writer
// does not take it, when it was asked.
QString ArchiverNeededQuestion(const QString& format, const QString& reason = {});

} // namespace archive
