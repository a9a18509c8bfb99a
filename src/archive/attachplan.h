#pragma once

#include "archive/archiveformat.h"
#include "archive/codec/commentchecks.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace archive
{

class AttachRun;

// Who writes a RAR 5 comment: `--writer` of the command line.
enum class WriterChoice {
    Automatic, // the archiver where it is installed, else the program
    Program,   // the program; the archiver takes what the program refuses
    Archiver,  // the archiver
};

// The RAR archiver, looked for only when a plan needs to know whether it is
// there (a ZIP archive never does): once, the first time it is asked.
class ArchiverOnDemand
{
public:
    // The archiver found already (empty: there is none).
    explicit ArchiverOnDemand(const QString& known);
    // Looks for it with `locate` when first asked.
    explicit ArchiverOnDemand(std::function<QString()> locate);

    const QString& Path();
    bool Looked() const { return !m_locate; }

private:
    std::function<QString()> m_locate;
    QString m_path;
};

// Who may write, as the caller knows it.
struct AttachWriters {
    ArchiverOnDemand& archiver;
    WriterChoice choice = WriterChoice::Automatic;
    // Whether a ZIP archive gets the comment without escape sequences: the
    // answer kept in the settings, --plain; none when not answered yet.
    std::optional<bool> plainZip;
};

// What attaching a prepared comment to one archive takes: which format the
// archive is, its bytes for that format and their check, and who writes them;
// or why nothing is written. Made once per archive by PlanAttach(); the
// questions for the user are asked from it by the caller.
struct AttachPlan {
    enum class Step {
        Run,              // `writer` writes `bytes`: the run is MakeAttachRun()'s
        Refused,          // nothing is written: `message` says why
        NeedsArchiver,    // only the archiver writes it, and it is missing
        NeedsPlainAnswer, // a coloured comment for a ZIP archive: AnswerPlainZip() first
    };
    enum class Writer { Program, Archiver };

    Step step = Step::Refused;
    QString given;   // the archive as it was named
    QString archive; // its path as the writer gets it (platform::PathAsGiven)
    ArchiveFormat format = ArchiveFormat::Zip;
    QString formatName; // "ZIP", "RAR 5", "RAR 4"
    Writer writer = Writer::Program;
    QString archiverPath; // the archiver, when it writes
    // The comment's bytes for this format: UTF-8 for ZIP (without escape
    // sequences when `plain`), the archiver's code page for RAR.
    QByteArray bytes;
    bool plain = false;
    // The format's check of `bytes`: its limit, and for RAR the characters
    // the code page lacks. The caller asks about them (ConfirmAttach) or
    // refuses.
    CommentCheck check;
    // Refused: the message naming the archive. NeedsArchiver: the same
    // for a caller that cannot ask (the command line).
    QString message;
    // NeedsArchiver: why the program's own writer does not take the
    // archive; empty when it was not asked (RAR 4, --writer archiver).
    QString reason;
    // For ZIP: the end record found when the archive was recognised.
    std::optional<ZipEnd> zipEnd;

    bool IsRun() const { return step == Step::Run; }
};

// Plans the attach of `prepared` to the archive named `archive`: the archive
// is opened once, its format told from its content (a missing file, one that
// is no archive or a damaged one: Refused), then who writes is decided — a
// ZIP archive's comment by the program; a RAR 4 archive's by the archiver; a
// RAR 5 archive's as `writers.choice` says, the program's writer asked whether
// it takes the archive (its headers are read from the same open file) and the
// archiver taking those it refuses — and NeedsArchiver when that one is
// missing. Then only that format's bytes are made and checked. A ZIP archive
// whose end the writer would not write (more than one end record could be
// meant, bytes after the comment, a later volume) is Refused here, before any
// question.
AttachPlan PlanAttach(const PreparedComment& prepared, const QString& archive,
                      AttachWriters writers);

// A plan that waited for the plain-ZIP answer gets its bytes and check.
void AnswerPlainZip(AttachPlan& plan, const PreparedComment& prepared, bool plain);

// The run that carries out a plan whose step is Run: the program's writer on
// a thread of its own, or the console archiver on a new private comment file
// in `folder` (only then is the folder used). Null, with `error` set, when
// that file cannot be written.
std::unique_ptr<AttachRun> MakeAttachRun(const AttachPlan& plan, const QString& folder,
                                         QString* error);

} // namespace archive
