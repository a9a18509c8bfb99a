#pragma once

#include "archive/codec/commentchecks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace editor
{
class CommentDocument;
}
namespace platform
{
class FileSystemService;
class Dialogs;
} // namespace platform
namespace settings
{
class Store;
}
namespace platform
{
class Prompts;
class Shell;
struct Services;
} // namespace platform

namespace archive
{
class AttachRun;
class BatchAttach;

// What the add-comment command works with.
struct AddCommentContext {
    editor::CommentDocument& document;
    // Reads, encodes and checks the comment (PrepareComment), with the
    // editor hidden meanwhile: the bytes checked are the bytes written.
    std::function<PreparedComment()> prepare;
    // The settings keep the answer to the ZIP question.
    const platform::Services& services;
    QObject* owner;              // the window the dialog belongs to
    const QString& archiverPath; // the archiver found at start-up; empty when there is none
    // Takes over an attach that is ready to start (where the archiver is a
    // console program): the caller starts it and reports its outcome.
    std::function<void(std::unique_ptr<AttachRun>)> attach;
    // Takes over the attaches to several archives chosen at once, ready to
    // start: the caller starts them and reports their outcome in one summary.
    std::function<void(std::unique_ptr<BatchAttach>)> attachBatch = {};
};

// Click of the add-comment item: refuses an empty comment, then attaches the
// comment to an archive the user chooses. The comment is encoded once.
void AddCommentsClick(AddCommentContext& context);

// Asks for the archive and has the attach planned (PlanAttach): a missing
// file, one that is no archive or a damaged one is named in a message and
// nothing more happens; a RAR archive that only the missing archiver writes
// says that it is needed and offers its download page. Then the questions
// the plan leaves open are asked: whether a ZIP archive gets a coloured
// comment without escape sequences (PlainZipQuestion, the first time, the
// answer kept in the settings) and the format's checks (its comment limit,
// its code page). What the program writes itself (ZIP, RAR 5 without the
// archiver) is an AttachRun handed to `attach`. For the archiver the
// comment's bytes are written to a comment file of their own in the private
// temporary folder: on Windows the GUI archiver is started and reports its
// own result (its comment file goes at the next start); elsewhere the console
// archiver runs as an AttachRun given to `attach`, which removes the file
// once it has ended. Several archives chosen at once are each planned the
// same way; the questions are asked once for all of them (the plain-ZIP
// question, and each format's checks for the first archive of that format
// they concern: No attaches to none), and the runs go as one BatchAttach to
// `attachBatch`, which reports them in one summary (the archives refused by
// their plans among them). The editor's selection ends up empty after the last
// character.
void AddCommentToArchive(AddCommentContext& context, const PreparedComment& prepared);

// The question before the first coloured comment goes to a ZIP archive: ZIP
// tools show escape sequences as text; Yes attaches the comment without them.
QString PlainZipQuestion();

// The answer to PlainZipQuestion kept in `settings`; none when it was never
// given (or the value was deleted to be asked again).
std::optional<bool> KeptPlainZip(settings::Store& settings);

// Asks PlainZipQuestion and keeps the answer in `settings`: true for the
// comment without escape sequences. False with `cancelled` set when the user
// cancels.
bool AskPlainZip(settings::Store& settings, platform::Prompts& prompts, bool* cancelled);

// The question when a RAR archive is chosen that only the missing archiver
// writes: open its download page? `reason`: why the program's own writer
// does not take it, when it was asked.
QString ArchiverNeededQuestion(const QString& format, const QString& reason = {});

} // namespace archive
