#include "archive/addcomment.h"

#include "archive/archiveformat.h"
#include "archive/archiverlocator.h"
#include "archive/archiverrun.h"
#include "archive/attachplan.h"
#include "archive/attachrun.h"
#include "archive/batchattach.h"
#include "archive/runfiles.h"
#include "editor/commentdocument.h"
#include "editor/controlchars.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/filesystemservice.h"
#include "platform/prompts.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <algorithm>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::AddComment".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::AddComment)
};

#ifdef Q_OS_WIN
using platform::FsoError;

void failure(platform::Prompts& prompts, const QString& text, const FsoError& error)
{
    QString message = text;
    if (!error.description.isEmpty())
        message += QStringLiteral("\r\n") + error.description;
    prompts.AppMsgBox(message, platform::MsgError);
}
#endif

void refuseEmpty(platform::Prompts& prompts)
{
    prompts.AppMsgBox(Text::tr("Невозможно добавить пустой комментарий!"), platform::MsgNotice);
}

} // namespace

void AddCommentsClick(AddCommentContext& context)
{
    if (context.document.TextLength() == 0) {
        refuseEmpty(context.services.prompts);
        return;
    }
    const PreparedComment prepared = context.prepare();
    // Spaces or line breaks alone are a comment too; a text of characters
    // that the comment leaves out is refused like no text at all.
    if (std::all_of(prepared.text.cbegin(), prepared.text.cend(),
                    [](QChar ch) { return editor::IsForbiddenControl(ch.unicode()); })) {
        refuseEmpty(context.services.prompts);
        return;
    }
    AddCommentToArchive(context, prepared);
}

QString ArchiverNeededQuestion(const QString& format, const QString& reason)
{
    // Why the program does not write this one itself, when it was asked.
    const QString why =
        reason.isEmpty()
            ? QString()
            : Text::tr("Программа сама не добавит комментарий в этот архив: %1.\r\n").arg(reason);
#ifdef Q_OS_WIN
    return why + Text::tr("Комментарий в архив %1 добавляет архиватор WinRAR, а он на "
                          "компьютере не обнаружен.\r\nБез него комментарий можно добавить в "
                          "архивы ZIP и RAR 5.\r\nХотите скачать WinRAR с сайта разработчика?")
                     .arg(format);
#else
    return why + Text::tr("Комментарий в архив %1 добавляет консольный архиватор rar, а он на "
                          "компьютере не обнаружен.\r\nБез него комментарий можно добавить в "
                          "архивы ZIP и RAR 5.\r\nХотите скачать rar с сайта разработчика?")
                     .arg(format);
#endif
}

QString PlainZipQuestion()
{
    return Text::tr("Программы для архивов ZIP показывают коды цвета как текст: вместо цвета "
                    "будут видны знаки вроде «^[[1;31m».\r\n\r\nДобавлять комментарий в "
                    "архивы ZIP без кодов, только текст и переносы строк?\r\n"
                    "Ответ будет запомнен.");
}

std::optional<bool> KeptPlainZip(settings::Store& settings)
{
    const qint32 kept = settings::ZipPlain(settings);
    if (kept == settings::NumberFailure)
        return std::nullopt;
    return kept == 1;
}

bool AskPlainZip(settings::Store& settings, platform::Prompts& prompts, bool* cancelled)
{
    *cancelled = false;
    const int answer =
        prompts.Choose(PlainZipQuestion(), Text::tr("Без кодов цвета"), Text::tr("С кодами цвета"));
    if (answer != platform::AnswerYes && answer != platform::AnswerNo) {
        *cancelled = true;
        return false;
    }
    const bool plain = answer == platform::AnswerYes;
    settings::SetZipPlain(settings, plain);
    return plain;
}

namespace
{

// The attaches to several archives chosen at once: each archive planned, the
// questions asked once for all, the runs handed over as one batch.
void attachToMany(AddCommentContext& context, const PreparedComment& prepared,
                  const QStringList& chosen)
{
    ArchiverOnDemand archiver(context.archiverPath);
    const std::optional<bool> kept = KeptPlainZip(context.services.settings);
    std::vector<AttachPlan> plans;
    plans.reserve(std::size_t(chosen.size()));
    for (const QString& name : chosen)
        plans.push_back(PlanAttach(prepared, platform::PathAsGiven(name),
                                   {archiver, WriterChoice::Automatic, kept}));

    // The plain-ZIP question, once for every ZIP archive.
    const auto waits = [](const AttachPlan& plan) {
        return plan.step == AttachPlan::Step::NeedsPlainAnswer;
    };
    if (std::any_of(plans.cbegin(), plans.cend(), waits)) {
        bool cancelled = false;
        const bool plain =
            AskPlainZip(context.services.settings, context.services.prompts, &cancelled);
        if (cancelled)
            return;
        for (AttachPlan& plan : plans)
            if (waits(plan))
                AnswerPlainZip(plan, prepared, plain);
    }
    // Too large, or letters the code page lacks: asked once for the ZIP
    // archives and once for the RAR ones (their bytes are the same for all of
    // them); No attaches to none.
    bool askedZip = false;
    bool askedRar = false;
    for (const AttachPlan& plan : plans) {
        bool& asked = plan.format == ArchiveFormat::Zip ? askedZip : askedRar;
        if (!plan.IsRun() || asked ||
            (SizeQuestion(plan.check).isEmpty() && LostCharactersQuestion(plan.check).isEmpty()))
            continue;
        asked = true;
        if (!ConfirmAttach(plan.check, context.services.prompts))
            return;
    }

    // The archiver's runs share one comment file in the private temporary
    // folder, made only when the archiver is to run.
    QString commentFile;
    const auto byArchiver = std::find_if(plans.cbegin(), plans.cend(), [](const AttachPlan& plan) {
        return plan.IsRun() && plan.writer == AttachPlan::Writer::Archiver;
    });
    if (byArchiver != plans.cend()) {
        platform::FileSystemService& fso = context.services.fso;
        const QString folder = fso.GetSpecialFolderPath(platform::TemporaryFolder);
        if (folder.isEmpty() || !fso.Fso())
            return;
        QString error;
        commentFile = CreateRunFile(folder, AttachFileKind, byArchiver->bytes, &error);
        if (commentFile.isEmpty()) {
            context.services.prompts.AppMsgBox(
                Text::tr("Не удалось записать файл комментария.\r\n%1").arg(error),
                platform::MsgError);
            return;
        }
        fso.Fso()->SetAttributes(commentFile, platform::AttrHidden | platform::AttrArchive);
    }
    auto batch = std::make_unique<BatchAttach>(std::move(plans), commentFile, 1);
    batch->OwnCommentFile();
    if (context.attachBatch)
        context.attachBatch(std::move(batch));
}

} // namespace

void AddCommentToArchive(AddCommentContext& context, const PreparedComment& prepared)
{
    // Where the reading of the comment once left the selection.
    context.document.SetSelStart(context.document.TextLength());

    platform::Dialogs& dialogs = context.services.dialogs;
    dialogs.PrepareFileDialog(context.owner, ArchiveDialogFilter(), QString(), QString());
    dialogs.ShowOpenFilesDialog();
    if (dialogs.DialogFile().isEmpty()) {
        context.services.prompts.AppMsgBox(
            dialogs.NoFileText(Text::tr("Операция отменена пользователем!")), platform::MsgNotice);
        return;
    }
    if (dialogs.DialogFiles().size() > 1) {
        const QStringList chosen = dialogs.DialogFiles();
        dialogs.ClearDialogFile();
        attachToMany(context, prepared, chosen);
        return;
    }
    // An absolute path can never be taken for one of the archiver's switches.
    const QString archivePath = platform::PathAsGiven(dialogs.DialogFile());
    dialogs.ClearDialogFile();

    // What the archive is decides the limit, the encoding and who writes it;
    // nothing starts for a file that is no archive.
    ArchiverOnDemand archiver(context.archiverPath);
    AttachPlan plan =
        PlanAttach(prepared, archivePath,
                   {archiver, WriterChoice::Automatic, KeptPlainZip(context.services.settings)});
    switch (plan.step) {
    case AttachPlan::Step::Refused:
        context.services.prompts.AppMsgBox(plan.message, platform::MsgError);
        return;
    case AttachPlan::Step::NeedsArchiver:
        if (context.services.prompts.AppMsgBox(ArchiverNeededQuestion(plan.formatName, plan.reason),
                                               platform::MsgQuestion) == platform::AnswerYes)
            context.services.shell.OpenUrl(ArchiverDownloadPage());
        return;
    case AttachPlan::Step::NeedsPlainAnswer: {
        bool cancelled = false;
        const bool plain =
            AskPlainZip(context.services.settings, context.services.prompts, &cancelled);
        if (cancelled)
            return;
        AnswerPlainZip(plan, prepared, plain);
        break;
    }
    case AttachPlan::Step::Run:
        break;
    }
    // Too large for the archive, or letters its code page lacks: the user
    // decides. The size checked is the size of the form written.
    if (!ConfirmAttach(plan.check, context.services.prompts))
        return;
    // The program writes it on a thread of its own.
    if (plan.writer == AttachPlan::Writer::Program) {
        if (context.attach)
            context.attach(MakeAttachRun(plan, QString(), nullptr));
        return;
    }

    platform::FileSystemService& fso = context.services.fso;
    // The private temporary folder; when it cannot be had, its error box has
    // been shown and nothing is written anywhere else.
    const QString folder = fso.GetSpecialFolderPath(platform::TemporaryFolder);
    if (folder.isEmpty() || !fso.Fso())
        return;

    // Each attach has a file of its own: one still being read by the
    // archiver is never rewritten by the next.
    QString error;
    const QString path = CreateRunFile(folder, AttachFileKind, plan.bytes, &error);
    if (path.isEmpty()) {
        context.services.prompts.AppMsgBox(
            Text::tr("Не удалось записать файл комментария.\r\n%1").arg(error), platform::MsgError);
        return;
    }
    fso.Fso()->SetAttributes(path, platform::AttrHidden | platform::AttrArchive);
#ifdef Q_OS_WIN
    // The GUI archiver shows its own result.
    if (!context.services.shell.StartDetached(plan.archiverPath,
                                              ArchiverArguments(path, plan.archive))) {
        QFile::remove(path);
        failure(context.services.prompts,
                Text::tr("Не удалось запустить архиватор \"%1\".")
                    .arg(platform::ShownName(plan.archiverPath)),
                {});
    }
#else
    if (context.attach)
        context.attach(std::make_unique<AttachRun>(plan.archiverPath, path, plan.archive));
    else
        QFile::remove(path);
#endif
}

} // namespace archive
