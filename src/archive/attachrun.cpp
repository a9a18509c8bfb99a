/*
 * Carries out one comment attach through one of two parts: an ArchiverRun that runs the console
 * archiver's comment command on a comment file this object owns, or a ZipCommentJob that writes a
 * ZIP or RAR 5 comment inside the program. Start, WaitForFinished, IsFinished and Outcome go to
 * whichever of the two is set, m_zip being checked first. Its finished signal passes the part's
 * outcome on; for the archiver, the comment file is removed before that.
 */
#include "archive/attachrun.h"

#include "archive/rar5write.h"
#include "archive/runfiles.h"
#include "archive/zipattach.h"
#include "platform/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::AttachRun".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::AttachRun)
};

} // namespace

AttachRun::AttachRun(const QString& archiver, const QString& commentFile, const QString& archive,
                     QObject* parent)
    : QObject(parent), m_commentFile(commentFile), m_archive(archive),
      m_run(new ArchiverRun(archiver, ArchiverArguments(commentFile, archive), this))
{
    // The file goes before finished() is emitted, so a receiver finds it gone; the name is then
    // cleared, and the destructor's later removal does nothing.
    connect(m_run, &ArchiverRun::finished, this, [this](const ArchiverOutcome& outcome) {
        removeCommentFile();
        emit finished(outcome);
    });
}

AttachRun::AttachRun(const QString& archive, ZipCommentJob* job, QObject* parent)
    : QObject(parent), m_archive(archive), m_zip(job)
{
    // The job becomes a child, and its finished signal passes straight through, since there is no
    // file to remove.
    m_zip->setParent(this);
    connect(m_zip, &ZipCommentJob::finished, this, &AttachRun::finished);
}

AttachRun::~AttachRun()
{
    // Only one of the two pointers is set. Deleting it first blocks until the writer has ended, so
    // the comment file is never removed while the archiver may still read it.
    delete m_run; // waits for a busy archiver
    delete m_zip; // waits for a write under way
    removeCommentFile();
}

std::unique_ptr<AttachRun> AttachRun::ForZip(const QString& archive, const QByteArray& comment,
                                             QObject* parent)
{
    return std::unique_ptr<AttachRun>(
        new AttachRun(archive, new ZipCommentJob(archive, comment), parent));
}

std::unique_ptr<AttachRun> AttachRun::ForRar5(const QString& archive, const QByteArray& comment,
                                              QObject* parent)
{
    // The same job type takes the RAR 5 writer as its write step; the lambda hands on the path,
    // the bytes and the error slot.
    const auto write = [](const QString& path, const QByteArray& bytes, QString* error) {
        return WriteRar5Comment(path, bytes, error);
    };
    return std::unique_ptr<AttachRun>(
        new AttachRun(archive, new ZipCommentJob(archive, comment, nullptr, write), parent));
}

bool AttachRun::WaitForFinished(int msecs)
{
    return m_zip ? m_zip->WaitForFinished(msecs) : m_run->WaitForFinished(msecs);
}

bool AttachRun::IsFinished() const
{
    return m_zip ? m_zip->IsFinished() : m_run->IsFinished();
}

const ArchiverOutcome& AttachRun::Outcome() const
{
    return m_zip ? m_zip->Outcome() : m_run->Outcome();
}

std::unique_ptr<AttachRun> AttachRun::Create(const QString& archiver, const QString& archive,
                                             const QString& folder, QByteArrayView comment,
                                             QString* error, QObject* parent)
{
    const QString file = CreateRunFile(folder, AttachFileKind, comment, error);
    // An empty name means the file could not be made, and `error` holds why.
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<AttachRun>(archiver, file, archive, parent);
}

void AttachRun::Start()
{
    if (m_zip)
        m_zip->Start();
    else
        m_run->Start();
}

void AttachRun::removeCommentFile()
{
    if (!m_commentFile.isEmpty())
        QFile::remove(m_commentFile);
    m_commentFile.clear();
}

QString AttachFailureText(const QString& archive, const ArchiverOutcome& outcome)
{
    // A refused attach's error is its whole message, so nothing is added.
    if (outcome.kind == ArchiverOutcome::Kind::Refused)
        return outcome.error;
    QString text = Text::tr("Не удалось добавить комментарий в архив \"%1\".\r\n%2")
                       .arg(platform::ShownName(archive), outcome.Description());
    if (!outcome.lastLines.isEmpty())
        text += Text::tr("\r\n\r\nВывод архиватора:\r\n") +
                outcome.lastLines.join(QStringLiteral("\r\n"));
    return text;
}

} // namespace archive
