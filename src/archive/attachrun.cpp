#include "archive/attachrun.h"

#include "archive/addcomment.h"
#include "archive/runfiles.h"

#include <QDir>
#include <QFile>

namespace archive
{

AttachRun::AttachRun(const QString& archiver, const QString& commentFile, const QString& archive,
                     QObject* parent)
    : QObject(parent), m_commentFile(commentFile), m_archive(archive),
      m_run(new ArchiverRun(archiver, ArchiverArguments(commentFile, archive), this))
{
    connect(m_run, &ArchiverRun::finished, this, [this](const ArchiverOutcome& outcome) {
        removeCommentFile();
        emit finished(outcome);
    });
}

AttachRun::~AttachRun()
{
    delete m_run; // waits for a busy archiver
    removeCommentFile();
}

std::unique_ptr<AttachRun> AttachRun::Create(const QString& archiver, const QString& archive,
                                             const QString& folder, QByteArrayView comment,
                                             QString* error, QObject* parent)
{
    const QString file = CreateRunFile(folder, AttachFileKind, comment, error);
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<AttachRun>(archiver, file, archive, parent);
}

void AttachRun::Start()
{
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
    QString text = QStringLiteral("Не удалось добавить комментарий в архив \"%1\".\r\n%2")
                       .arg(QDir::toNativeSeparators(archive), outcome.Description());
    if (!outcome.lastLines.isEmpty())
        text += QStringLiteral("\r\n\r\nВывод архиватора:\r\n") +
                outcome.lastLines.join(QStringLiteral("\r\n"));
    return text;
}

} // namespace archive
