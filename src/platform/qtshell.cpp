#include "platform/qtshell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform
{

bool QtShell::OpenUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // Only web addresses: a link must never turn into a local program or file.
    if (!parsed.isValid() || (parsed.scheme() != u"https" && parsed.scheme() != u"http"))
        return false;
    return QDesktopServices::openUrl(parsed);
}

bool QtShell::StartDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QCoreApplication::applicationDirPath());
    return process.startDetached();
}

} // namespace platform
