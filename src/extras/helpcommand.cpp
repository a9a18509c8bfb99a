/*
 * Works out where the help file lives and how to show it. The file name follows the interface
 * language, and HelpFileCandidates lists the program folder and then the installed data folder.
 * FirstExistingFile picks the first of those that is present, and HelpViewerCommand builds the
 * hh.exe command line for it. The message functions give the user texts for a missing file, a
 * damaged one, or a viewer that would not start.
 */
#include "extras/helpcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef TINTNOTE_DATA_FROM_PROGRAM
// Used when the build names no other data folder; the value is taken relative to the program's
// folder.
#define TINTNOTE_DATA_FROM_PROGRAM "../share/tintnote"
#endif

namespace extras
{

namespace
{

// The texts of this file, in the translation context "extras::HelpCommand".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(extras::HelpCommand)
};

} // namespace

QString HelpFileName(QLocale::Language language)
{
    return language == QLocale::English ? QStringLiteral("pallix.en.chm")
                                        : QStringLiteral("pallix.chm");
}

QString HelpFilePath(const QString& programFolder, const QString& fileName)
{
    return QDir(programFolder).filePath(fileName);
}

QString InstalledDataFolderFromProgram()
{
    return QStringLiteral(TINTNOTE_DATA_FROM_PROGRAM);
}

QStringList HelpFileCandidates(const QString& programFolder, const QString& dataFromProgram,
                               const QString& fileName)
{
    QStringList candidates{HelpFilePath(programFolder, fileName)};
    // An empty data folder leaves only the program folder. cleanPath folds "..", so a data folder
    // that resolves to the program folder itself is not listed twice.
    if (!dataFromProgram.isEmpty()) {
        const QString installed =
            QDir::cleanPath(QDir(programFolder).filePath(dataFromProgram + u'/' + fileName));
        if (!candidates.contains(installed))
            candidates << installed;
    }
    return candidates;
}

QString FirstExistingFile(const QStringList& candidates)
{
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

ViewerCommand HelpViewerCommand(const QString& windowsFolder, const QString& programFolder,
                                const QString& fileName)
{
    QString folder = windowsFolder;
    // Trailing separators are dropped, so "C:\Windows\" gives "C:\Windows\hh.exe" without a
    // doubled backslash.
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    return {folder + QStringLiteral("\\hh.exe"),
            {QDir::toNativeSeparators(HelpFilePath(programFolder, fileName))}};
}

QString HelpMissingMessage(const QStringList& lookedAt)
{
    QStringList places;
    for (const QString& path : lookedAt)
        places << QDir::toNativeSeparators(path);
    return Text::tr("Файл справки не найден:\r\n%1\r\n\r\n"
                    "Переустановите программу, чтобы восстановить его.")
        .arg(places.join(QStringLiteral("\r\n")));
}

QString HelpBrokenMessage(const QString& helpFile)
{
    return Text::tr("Файл справки повреждён и не может быть открыт:\r\n%1\r\n\r\n"
                    "Переустановите программу, чтобы восстановить его.")
        .arg(QDir::toNativeSeparators(helpFile));
}

QString HelpViewerFailedMessage(const QString& viewer)
{
    return Text::tr("Не удалось запустить программу просмотра справки:\r\n%1")
        .arg(QDir::toNativeSeparators(viewer));
}

} // namespace extras
