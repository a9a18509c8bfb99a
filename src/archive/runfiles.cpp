/*
 * Creates and clears temporary files whose names carry the creating process's id, so a later run
 * can tell files of ended processes from those of live ones. CreateRunFile draws random names
 * until an exclusive create succeeds; RemoveLeftoverRunFiles reads the id back from each name and
 * checks whether that process still runs.
 */
#include "archive/runfiles.h"

#include "platform/processes.h"
#include "platform/safewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

namespace archive
{

QString CreateRunFile(const QString& folder, QStringView kind, QByteArrayView bytes, QString* error)
{
    const qint64 pid = QCoreApplication::applicationPid();
    platform::WriteError writeError;
    // A name already taken is simply another draw.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1-%2-%3.tmp")
                .arg(kind)
                .arg(pid)
                .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        if (platform::WriteNewFile(path, bytes, &writeError))
            return path;
        // A failure other than a taken name ends the loop at once; after 16 taken names the last
        // error is reported.
        if (writeError.number != EEXIST)
            break;
    }
    if (error)
        *error = writeError.Message();
    return {};
}

int RemoveLeftoverRunFiles(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    // Group 1 is the process id: "cw-4711-00ab.tmp" gives 4711.
    static const QRegularExpression runFile(QStringLiteral("^(?:zv|cw)-([0-9]+)-[0-9a-f]+\\.tmp$"));
    const qint64 self = QCoreApplication::applicationPid();
    int removed = 0;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // "zv.tmp" carries no id and is always removed; other names go only when their process is
        // neither this one nor running.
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
