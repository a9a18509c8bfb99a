#include "archive/attachplan.h"

#include "archive/archiverlocator.h"
#include "archive/attachrun.h"
#include "archive/rar5write.h"
#include "platform/filenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::AttachPlan".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::AttachPlan)
};

// Tells the format of the archive at `path` from the file opened once; a
// RAR 5 archive's headers are read for the program's writer from the same
// open file by `rar5`.
Recognition recognise(const QString& path, const std::function<void(ByteSource&)>& rar5)
{
    if (!QFileInfo(path).isFile())
        return RecogniseArchive(path); // missing, a folder, a device: named
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RecogniseArchive(path); // says why it cannot be read
    FileSource source(file);
    Recognition recognition = Recognise(source);
    if (!source.Error().isEmpty()) {
        recognition.status = Recognition::Status::Unreadable;
        recognition.detail = source.Error();
        return recognition;
    }
    if (recognition.IsArchive() && recognition.format == ArchiveFormat::Rar5 && rar5)
        rar5(source);
    return recognition;
}

QString archiverMissing(const AttachPlan& plan)
{
    if (plan.reason.isEmpty())
        return Text::tr("Комментарий в архив %1 \"%2\" добавляет только архиватор "
                        "RAR, а он не найден. Загрузить его можно со страницы %3")
            .arg(plan.formatName, platform::ShownName(plan.given), ArchiverDownloadPage());
    return Text::tr("Программа сама не добавит комментарий в архив \"%1\": %2. "
                    "Это сделает архиватор RAR, а он не найден. Загрузить его "
                    "можно со страницы %3")
        .arg(platform::ShownName(plan.given), plan.reason, ArchiverDownloadPage());
}

} // namespace

ArchiverOnDemand::ArchiverOnDemand(const QString& known) : m_path(known) {}

ArchiverOnDemand::ArchiverOnDemand(std::function<QString()> locate) : m_locate(std::move(locate)) {}

const QString& ArchiverOnDemand::Path()
{
    if (m_locate) {
        m_path = m_locate();
        m_locate = nullptr;
    }
    return m_path;
}

AttachPlan PlanAttach(const PreparedComment& prepared, const QString& archive,
                      AttachWriters writers)
{
    using Step = AttachPlan::Step;
    AttachPlan plan;
    plan.given = archive;
    // An absolute path can never be taken for one of the archiver's switches;
    // it names the file the user named.
    plan.archive = platform::PathAsGiven(archive);

    // The program's writer of RAR 5 comments is asked whether it takes the
    // archive only where it may write it: it reads the headers while the
    // archive is open for recognition (and again, locked, when it writes).
    // The archiver is looked for only here and for the other RAR archives.
    std::optional<FormatComment> rarComment;
    std::optional<Rar5CommentPlan> rar5Plan;
    const Recognition recognition = recognise(plan.archive, [&](ByteSource& source) {
        if (writers.choice == WriterChoice::Archiver ||
            (writers.choice == WriterChoice::Automatic && !writers.archiver.Path().isEmpty()))
            return;
        rarComment = CommentForFormat(prepared, Traits(ArchiveFormat::Rar5));
        rar5Plan = PlanRar5Comment(source, rarComment->bytes);
    });
    if (!recognition.IsArchive()) {
        plan.message = recognition.Message(archive);
        return plan;
    }
    plan.format = recognition.format;
    const FormatTraits traits = Traits(recognition.format);
    plan.formatName = traits.name;

    if (recognition.format == ArchiveFormat::Zip) {
        plan.zipEnd = recognition.zipEnd;
        plan.writer = AttachPlan::Writer::Program;
        // Where more than one end record could be meant, or bytes after the
        // comment would be dropped, the writer writes nothing: nothing is
        // asked either.
        if (plan.zipEnd && !plan.zipEnd->refuseWriting.isEmpty()) {
            plan.message = Text::tr("Не удалось добавить комментарий в архив \"%1\": %2.")
                               .arg(platform::ShownName(archive), plan.zipEnd->refuseWriting);
            return plan;
        }
        if (!writers.plainZip && prepared.coloured) {
            plan.step = Step::NeedsPlainAnswer;
            return plan;
        }
        AnswerPlainZip(plan, prepared, writers.plainZip.value_or(false));
        return plan;
    }

    // RAR: the archiver's code page, whoever writes.
    if (!rarComment)
        rarComment = CommentForFormat(prepared, traits);
    plan.bytes = rarComment->bytes;
    plan.check = rarComment->check;
    if (rar5Plan && rar5Plan->status == Rar5CommentPlan::Status::Ready) {
        plan.writer = AttachPlan::Writer::Program;
        plan.step = Step::Run;
        return plan;
    }
    if (rar5Plan)
        plan.reason = Rar5RefusalReason(*rar5Plan);
    plan.writer = AttachPlan::Writer::Archiver;
    plan.archiverPath = writers.archiver.Path();
    if (plan.archiverPath.isEmpty()) {
        plan.step = Step::NeedsArchiver;
        plan.message = archiverMissing(plan);
        return plan;
    }
    plan.step = Step::Run;
    return plan;
}

void AnswerPlainZip(AttachPlan& plan, const PreparedComment& prepared, bool plain)
{
    FormatComment zip = CommentForFormat(prepared, Traits(ArchiveFormat::Zip), plain);
    plan.bytes = std::move(zip.bytes);
    plan.check = std::move(zip.check);
    plan.plain = plain;
    plan.step = AttachPlan::Step::Run;
}

std::unique_ptr<AttachRun> MakeAttachRun(const AttachPlan& plan, const QString& folder,
                                         QString* error)
{
    Q_ASSERT(plan.IsRun());
    if (plan.writer == AttachPlan::Writer::Program)
        return plan.format == ArchiveFormat::Zip ? AttachRun::ForZip(plan.archive, plan.bytes)
                                                 : AttachRun::ForRar5(plan.archive, plan.bytes);
    return AttachRun::Create(plan.archiverPath, plan.archive, folder, plan.bytes, error);
}

} // namespace archive
