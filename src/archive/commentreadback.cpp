/*
 * Reads an archive's comment either straight from the archive or through the console archiver's
 * write-comment command into a private file. PlanRead opens the archive once and recognises its
 * format. It takes a ZIP comment from the end record and a stored RAR 5 comment from the headers,
 * and marks every other recognised format as needing the archiver. CommentReadBack::Start carries
 * out that plan: a result that is already settled is emitted through a queued call; otherwise an
 * ArchiverRun is started, and conclude reads and size-checks the file, removes it and emits
 * finished. ReadBack::Message turns each status into the text shown to the user.
 */
#include "archive/commentreadback.h"

#include "archive/archiveformat.h"
#include "archive/archiverlocator.h"
#include "archive/codec/ansidecoder.h"
#include "archive/rar5comment.h"
#include "archive/runfiles.h"
#include "platform/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::CommentReadBack".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::CommentReadBack)
};

} // namespace

QStringList ReadBackArguments(const QString& archive, const QString& file)
{
    return {QStringLiteral("cw"), QStringLiteral("-y"), QDir::toNativeSeparators(archive),
            QDir::toNativeSeparators(file)};
}

QString ReadBack::Message(const QString& archive) const
{
    const QString shown = platform::ShownName(archive);
    switch (status) {
    case Status::Comment:
        return {};
    case Status::NoComment:
        return Text::tr("В архиве нет комментария.");
    case Status::ArchiveMissing:
        return Text::tr("Архив \"%1\" не найден.").arg(shown);
    case Status::ArchiveUnreadable:
        return Text::tr("Архив \"%1\" не удаётся прочитать.").arg(shown);
    // NotArchive carries a message already built by Recognition::Message or by the damaged RAR 5
    // path in PlanRead, so it is returned unchanged.
    case Status::NotArchive:
        return error;
    case Status::NeedsArchiver:
        return Text::tr("Комментарий архива \"%1\" читает только архиватор RAR (%2), а он "
                        "не найден.\r\nЗагрузить его можно со страницы %3")
            .arg(shown, error, ArchiverDownloadPage());
    case Status::NeedsPassword:
        return Text::tr("Заголовки архива \"%1\" зашифрованы: чтобы прочитать его "
                        "комментарий, нужен пароль.")
            .arg(shown);
    case Status::TooLarge:
        // The limit is shown in KB as MaxCommentFileSize divided by 1024, rounded down by integer
        // division.
        return Text::tr("Комментарий архива \"%1\" больше %2 КБ, предела комментария RAR; "
                        "он не прочитан.")
            .arg(shown)
            .arg(MaxCommentFileSize / 1024);
    case Status::FileError:
        return Text::tr("Не удалось прочитать комментарий архива \"%1\": %2").arg(shown, error);
    case Status::ArchiverFailed: {
        QString text = Text::tr("Не удалось прочитать комментарий архива \"%1\".\r\n%2")
                           .arg(shown, outcome.Description());
        // The archiver's kept output lines, when there are any, follow the description after a
        // blank line.
        if (!outcome.lastLines.isEmpty())
            text += Text::tr("\r\n\r\nВывод архиватора:\r\n") +
                    outcome.lastLines.join(QStringLiteral("\r\n"));
        return text;
    }
    }
    return {};
}

CommentReadBack::CommentReadBack(const QString& archiver, const QString& archive,
                                 const QString& folder, QObject* parent)
    : QObject(parent), m_archiver(archiver), m_archive(archive), m_folder(folder)
{
    // Registered so a ReadBack can travel through queued signal connections.
    qRegisterMetaType<archive::ReadBack>();
}

CommentReadBack::CommentReadBack(ReadPlan plan, const QString& archiver, const QString& folder,
                                 QObject* parent)
    : QObject(parent), m_archiver(archiver), m_archive(plan.archive), m_folder(folder),
      m_plan(std::move(plan))
{
    qRegisterMetaType<archive::ReadBack>();
}

CommentReadBack::~CommentReadBack()
{
    delete m_run; // waits for a busy archiver
    // The run is deleted first, so the archiver has ended before its file goes; after Abandon the
    // path is empty and the file stays.
    removeFile();
}

ReadPlan PlanRead(const QString& archive)
{
    ReadPlan plan;
    plan.archive = archive;
    ReadBack& result = plan.result;
    // Sets only the result; needsArchiver stays false, so Start uses this result as it is.
    const auto settle = [&result](ReadBack::Status status, const QString& error = {}) {
        result.status = status;
        result.error = error;
    };
    // Opened once: the format told, and a RAR 5 archive's headers read, from
    // the same open file.
    Recognition recognition;
    DirectComment direct;
    QFile file(archive);
    // A path that is no regular file, or that will not open, goes to RecogniseArchive for the
    // reason; if that still finds an archive, this open failed, so it counts as unreadable.
    if (!QFileInfo(archive).isFile() || !file.open(QIODevice::ReadOnly)) {
        recognition = RecogniseArchive(archive); // says what it is, or why it cannot be read
        if (recognition.IsArchive()) {
            settle(ReadBack::Status::ArchiveUnreadable);
            return plan;
        }
    } else {
        FileSource source(file);
        recognition = Recognise(source);
        // A read error during recognition overrides what was told, making it Unreadable, which the
        // switch below reports as NotArchive with its message.
        if (!source.Error().isEmpty()) {
            recognition.status = Recognition::Status::Unreadable;
            recognition.detail = source.Error();
        } else if (recognition.IsArchive() && recognition.format == ArchiveFormat::Rar5) {
            // The RAR 5 comment is read from the same open source, capped at MaxCommentFileSize.
            direct = ReadRar5Comment(source, MaxCommentFileSize);
        }
    }
    // Missing becomes ArchiveMissing; every other status that is not Archive, Unreadable included,
    // becomes NotArchive with Recognition's message.
    switch (recognition.status) {
    case Recognition::Status::Archive:
        break;
    case Recognition::Status::Missing:
        settle(ReadBack::Status::ArchiveMissing);
        return plan;
    default:
        settle(ReadBack::Status::NotArchive, recognition.Message(archive));
        return plan;
    }
    if (recognition.format == ArchiveFormat::Zip) {
        // Read with the archive's end record when its format was told.
        direct.bytes = recognition.zipEnd->comment;
        direct.status = direct.bytes.isEmpty() ? DirectComment::Status::NoComment
                                               : DirectComment::Status::Comment;
    } else if (recognition.format == ArchiveFormat::Rar5) {
        // A damaged RAR 5 header is worded like any damaged archive: a copy of the recognition,
        // marked Damaged and given the reader's detail, builds the message.
        if (direct.status == DirectComment::Status::Damaged) {
            Recognition damaged = recognition;
            damaged.status = Recognition::Status::Damaged;
            damaged.detail = direct.detail;
            direct.detail = damaged.Message(archive);
        }
    } else {
        // Any other recognised format is left to the archiver, with this reason shown through the
        // NeedsArchiver message.
        direct.status = DirectComment::Status::NeedsArchiver;
        direct.detail = Text::tr("комментарий архива RAR 4 сжат");
    }
    // Only Comment copies bytes and note; NeedsArchiver leaves the result at its default and sets
    // needsArchiver, so Start runs the archiver.
    switch (direct.status) {
    case DirectComment::Status::Comment:
        result.bytes = direct.bytes;
        result.note = direct.detail;
        settle(ReadBack::Status::Comment);
        break;
    case DirectComment::Status::NoComment:
        settle(ReadBack::Status::NoComment);
        break;
    case DirectComment::Status::TooLarge:
        settle(ReadBack::Status::TooLarge);
        break;
    case DirectComment::Status::NeedsPassword:
        settle(ReadBack::Status::NeedsPassword);
        break;
    case DirectComment::Status::Damaged:
        settle(ReadBack::Status::NotArchive, direct.detail);
        break;
    case DirectComment::Status::NeedsArchiver:
        plan.needsArchiver = true;
        plan.reason = direct.detail;
        break;
    }
    return plan;
}

void CommentReadBack::Start()
{
    // A plan given to the constructor is used as it is; otherwise the archive is planned now, on
    // the calling thread.
    if (!m_plan)
        m_plan = PlanRead(m_archive);
    QString error;
    if (!m_plan->needsArchiver) {
        // Read without the archiver, or refused.
        m_result = m_plan->result;
        m_finished = true;
    } else if (m_archiver.isEmpty()) {
        settle(ReadBack::Status::NeedsArchiver, m_plan->reason);
    } else if (!QFileInfo(m_archive).isReadable()) {
        settle(ReadBack::Status::ArchiveUnreadable);
    } else if (m_file = CreateRunFile(m_folder, ReadBackFileKind, {}, &error); m_file.isEmpty()) {
        settle(ReadBack::Status::FileError, error);
    } else {
        m_run = new ArchiverRun(m_archiver,
                                ReadBackArguments(platform::PathAsGiven(m_archive), m_file), this);
        connect(m_run, &ArchiverRun::finished, this, &CommentReadBack::conclude);
        m_run->Start();
        // finished comes later from conclude, once the run has ended.
        return;
    }
    // Each settled path emits through a queued call, so finished() never fires before Start()
    // returns, while WaitForFinished already sees m_finished set.
    QMetaObject::invokeMethod(
        this, [this] { emit finished(m_result); }, Qt::QueuedConnection);
}

void CommentReadBack::Abandon()
{
    if (m_finished || !m_run)
        return;
    m_run->Abandon();
    // Clearing the path keeps removeFile, in conclude or the destructor, from deleting the file
    // the archiver may still be writing.
    m_file.clear();
}

bool CommentReadBack::WaitForFinished(int msecs)
{
    if (!m_finished && m_run && m_run->WaitForFinished(msecs) && !m_finished)
        conclude(m_run->Outcome()); // ended before its signal could be delivered
    return m_finished;
}

void CommentReadBack::settle(ReadBack::Status status, const QString& error)
{
    m_result.status = status;
    m_result.error = error;
    m_finished = true;
}

void CommentReadBack::conclude(const ArchiverOutcome& outcome)
{
    // Makes a second call, such as the run's signal after WaitForFinished has already concluded,
    // do nothing, so finished is emitted once.
    if (m_finished)
        return;
    m_result.outcome = outcome;
    if (!outcome.Succeeded()) {
        settle(ReadBack::Status::ArchiverFailed);
    } else {
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly)) {
            // The archiver writes no file for an archive without a comment.
            if (!file.exists())
                settle(ReadBack::Status::NoComment);
            else
                settle(ReadBack::Status::FileError, file.errorString());
        } else if (file.size() > MaxCommentFileSize) {
            // The size is checked before the read and again on the bytes read; reading
            // MaxCommentFileSize + 1 bytes is enough to notice a file that grew in between.
            settle(ReadBack::Status::TooLarge);
        } else {
            m_result.bytes = file.read(MaxCommentFileSize + 1);
            if (file.error() != QFileDevice::NoError)
                settle(ReadBack::Status::FileError, file.errorString());
            else if (m_result.bytes.size() > MaxCommentFileSize)
                settle(ReadBack::Status::TooLarge);
            else
                settle(m_result.bytes.isEmpty() ? ReadBack::Status::NoComment
                                                : ReadBack::Status::Comment);
        }
        // Bytes are kept only for Comment, so a TooLarge or failed read leaves none behind.
        if (m_result.status != ReadBack::Status::Comment)
            m_result.bytes.clear();
    }
    // The private file is removed before the signal, so receivers never find it.
    removeFile();
    emit finished(m_result);
}

void CommentReadBack::removeFile()
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
}

ReadBack ReadArchiveComment(const QString& archiver, const QString& archive, const QString& folder)
{
    // Start followed by WaitForFinished(-1) blocks until m_finished is set, so no event loop is
    // needed; a pending queued emit is dropped with the object.
    CommentReadBack readBack(archiver, archive, folder);
    readBack.Start();
    readBack.WaitForFinished(-1);
    return readBack.Result();
}

} // namespace archive
