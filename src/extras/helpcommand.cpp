#include "extras/helpcommand.h"

#include <QDir>

namespace extras
{

QString HelpFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(HelpFileName());
}

ViewerCommand HelpViewerCommand(const QString& windowsFolder, const QString& programFolder)
{
    QString folder = windowsFolder;
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    return {folder + QStringLiteral("\\hh.exe"),
            {QDir::toNativeSeparators(HelpFilePath(programFolder))}};
}

QString HelpMissingMessage(const QString& helpFile)
{
    return QStringLiteral("Файл справки не найден:\r\n%1\r\n\r\n"
                          "Переустановите программу, чтобы восстановить его.")
        .arg(QDir::toNativeSeparators(helpFile));
}

QString HelpBrokenMessage(const QString& helpFile)
{
    return QStringLiteral("Файл справки повреждён и не может быть открыт:\r\n%1\r\n\r\n"
                          "Переустановите программу, чтобы восстановить его.")
        .arg(QDir::toNativeSeparators(helpFile));
}

QString HelpViewerFailedMessage(const QString& viewer)
{
    return QStringLiteral("Не удалось запустить программу просмотра справки:\r\n%1")
        .arg(QDir::toNativeSeparators(viewer));
}

} // namespace extras
