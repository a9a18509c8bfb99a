// The archiver on POSIX systems: `rar` on PATH.
#include "archive/archiverlocator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>

namespace archive
{

ArchiverInfo SystemArchiverLocator::Locate()
{
    ArchiverInfo info;
    // Only PATH's absolute folders: a "." entry would run a program from the
    // current folder at every start.
    const QStringList folders = AbsoluteSearchFolders(qEnvironmentVariable("PATH"));
    const QString executable = folders.isEmpty()
                                   ? QString()
                                   : QStandardPaths::findExecutable(QStringLiteral("rar"), folders);
    if (executable.isEmpty())
        return info;
    info.found = true;
    info.executable = executable;
    return info;
}

void SystemArchiverLocator::ReadVersion(const QString& executable, QObject* context,
                                        std::function<void(const QString&)> ready)
{
    // Without a command the archiver prints its banner and usage and exits.
    // It runs while the window comes up; a hung archiver is stopped.
    auto* process = new QProcess(context);
    process->setProgram(executable);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::MergedChannels);
    auto* timeout = new QTimer(process);
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, process, [process] { process->kill(); });
    auto finish = [process, ready] {
        if (process->property("reported").toBool())
            return;
        process->setProperty("reported", true);
        ready(VersionFromBanner(process->readAll()));
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, finish);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finish](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             finish();
                     });
    timeout->start(3000);
    process->start(QIODevice::ReadOnly);
}

} // namespace archive
