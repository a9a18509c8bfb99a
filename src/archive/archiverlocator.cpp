#include "archive/archiverlocator.h"

#include <QList>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#endif

namespace archive
{

QString StripLastComponent(const QString& text, QChar separator)
{
    // The last character is never looked at: a separator at the very end is
    // passed over.
    for (qsizetype k = text.size() - 2; k >= 0; --k)
        if (text.at(k) == separator)
            return text.left(k);
    return {};
}

void ArchiverLocator::ReadVersion(const QString&, QObject*,
                                  std::function<void(const QString&)> ready)
{
    ready(QString());
}

QString VersionFromBanner(const QByteArray& banner)
{
    for (const QByteArray& rawLine : banner.split('\n')) {
        const QString line = QString::fromLocal8Bit(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        static const QRegularExpression pattern(QStringLiteral("^(?:UN)?RAR\\s+(\\S+)"));
        const QRegularExpressionMatch match = pattern.match(line);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    return {};
}

#ifdef Q_OS_WIN

namespace
{

QString ReadUninstallString()
{
    HKEY key = nullptr;
    const wchar_t* path =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinRAR archiver";
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return QStringLiteral("fix_err");
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG status = RegQueryValueExW(key, L"UninstallString", nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return QStringLiteral("fix_err");
    return QString::fromWCharArray(buffer, int(size / sizeof(wchar_t))).section(QChar(0), 0, 0);
}

QString FileVersionText(const QString& file)
{
    const std::wstring path = file.toStdWString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return {};
    QByteArray data(int(size), Qt::Uninitialized);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(HIWORD(info->dwFileVersionMS))
        .arg(LOWORD(info->dwFileVersionMS))
        .arg(HIWORD(info->dwFileVersionLS))
        .arg(LOWORD(info->dwFileVersionLS));
}

} // namespace

ArchiverInfo SystemArchiverLocator::Locate()
{
    ArchiverInfo info;
    const QString uninstaller = ReadUninstallString();
    if (uninstaller == u"fix_err")
        return info;
    const QString folder = StripLastComponent(uninstaller, QLatin1Char('\\'));
    info.found = true;
    info.executable = folder + QStringLiteral("\\winrar.exe");
    info.version = FileVersionText(info.executable);
    return info;
}

#else

ArchiverInfo SystemArchiverLocator::Locate()
{
    ArchiverInfo info;
    const QString executable = QStandardPaths::findExecutable(QStringLiteral("rar"));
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

#endif

} // namespace archive
