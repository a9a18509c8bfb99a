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

// The installed data folder as seen from the program's folder ("../share/tintnote"
// for the usual layout), so the installed tree can be moved as a whole.
QString InstalledDataFolderFromProgram();

// Where the help file is looked for, in this order: beside the executable
// (the program's folder, which is also where the build puts it), then the
// installed data folder, `dataFromProgram` taken relative to `programFolder`.
QStringList HelpFileCandidates(const QString& programFolder,
                               const QString& dataFromProgram = InstalledDataFolderFromProgram());

// The first of `candidates` that exists, or an empty string when none does.
QString FirstExistingFile(const QStringList& candidates);

// A program to start and its arguments.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// The Windows help viewer: "hh.exe" from `windowsFolder`, given the help file
// in `programFolder` as its one argument (native separators).
ViewerCommand HelpViewerCommand(const QString& windowsFolder, const QString& programFolder);

// What to tell the user when the help file cannot be shown. The missing file's
// message names every place that was looked at.
QString HelpMissingMessage(const QStringList& lookedAt);
QString HelpBrokenMessage(const QString& helpFile);
QString HelpViewerFailedMessage(const QString& viewer);

} // namespace extras
