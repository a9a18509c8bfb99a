#pragma once

#include <QString>
#include <QStringList>

namespace extras
{

// Name of the help file, kept in the program's folder.
inline QString HelpFileName()
{
    return QStringLiteral("pallix.chm");
}

// Full path of the help file in `programFolder`.
QString HelpFilePath(const QString& programFolder);

// A program to start and its arguments.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// The Windows help viewer: "hh.exe" from `windowsFolder`, given the help file
// in `programFolder` as its one argument (native separators).
ViewerCommand HelpViewerCommand(const QString& windowsFolder, const QString& programFolder);

// What to tell the user when the help file cannot be shown.
QString HelpMissingMessage(const QString& helpFile);
QString HelpBrokenMessage(const QString& helpFile);
QString HelpViewerFailedMessage(const QString& viewer);

} // namespace extras
