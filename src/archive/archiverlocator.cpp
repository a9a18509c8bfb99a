#include "archive/archiverlocator.h"

#include <QList>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <QProcess>
#include <QStandardPaths>
#endif

namespace archive {

QString StripLastComponent(const QString& text, QChar separator)
{
    // The last character is never looked at: a separator at the very end is
    // passed over.
    for (qsizetype k = text.size() - 2; k >= 0; --k)
        if (text.at(k) == separator)
            return text.left(k);
    return {};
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

namespace {

QString ReadUninstallString()
{
    HKEY key = nullptr;
    const wchar_t* path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinRAR archiver";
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
    // Without a command the archiver prints its banner and usage and exits.
    QProcess process;
    process.setProgram(executable);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QIODevice::ReadOnly);
    if (process.waitForStarted(2000)) {
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(1000);
        }
        info.version = VersionFromBanner(process.readAll());
    }
    return info;
}

#endif

} // namespace archive
