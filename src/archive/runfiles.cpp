#include "archive/runfiles.h"

#include "platform/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace archive
{

QString CreateRunFile(const QString& folder, QStringView kind, QByteArrayView bytes, QString* error)
{
    const qint64 pid = QCoreApplication::applicationPid();
    QString lastError;
    // A name already taken is simply another draw.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1-%2-%3.tmp")
                .arg(kind)
                .arg(pid)
                .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            lastError = file.errorString();
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            break;
        }
        const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() &&
                             file.flush() && file.error() == QFileDevice::NoError;
        lastError = file.errorString();
        file.close();
        if (written && file.error() == QFileDevice::NoError)
            return path;
        if (file.error() != QFileDevice::NoError)
            lastError = file.errorString();
        QFile::remove(path);
        break;
    }
    if (error)
        *error = lastError;
    return {};
}

int RemoveLeftoverRunFiles(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    static const QRegularExpression runFile(QStringLiteral("^(?:zv|cw)-([0-9]+)-[0-9a-f]+\\.tmp$"));
    const qint64 self = QCoreApplication::applicationPid();
    int removed = 0;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool leftover = name == u"zv.tmp";
        if (const QRegularExpressionMatch match = runFile.match(name); match.hasMatch()) {
            const qint64 pid = match.captured(1).toLongLong();
            leftover = pid != self && !platform::ProcessIsRunning(pid);
        }
        // Links are removed themselves, never what they point at.
        if (leftover && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

} // namespace archive
