#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace extras
{

// Name of the help file of an interface language, kept in the program's
// folder: "pallix.en.chm" for English, "pallix.chm" (Russian, the program's
// own language) for any other.
QString HelpFileName(QLocale::Language language = QLocale::Russian);

// The help file of the interface's language, which is the default locale's
// (app::Translations makes it so).
inline QString InterfaceHelpFileName()
{
    return HelpFileName(QLocale().language());
}

// Full path of the help file `fileName` in `programFolder`.
QString HelpFilePath(const QString& programFolder, const QString& fileName = HelpFileName());

// The installed data folder as seen from the program's folder ("../share/tintnote"
// for the usual layout), so the installed tree can be moved as a whole.
QString InstalledDataFolderFromProgram();

// Where the help file is looked for, in this order: beside the executable
// (the program's folder, which is also where the build puts it), then the
// installed data folder, `dataFromProgram` taken relative to `programFolder`.
QStringList HelpFileCandidates(const QString& programFolder,
                               const QString& dataFromProgram = InstalledDataFolderFromProgram(),
                               const QString& fileName = HelpFileName());

// The first of `candidates` that exists, or an empty string when none does.
QString FirstExistingFile(const QStringList& candidates);

// A program to start and its arguments.
struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// The Windows help viewer: "hh.exe" from `windowsFolder`, given the help file
// `fileName` in `programFolder` as its one argument (native separators).
ViewerCommand HelpViewerCommand(const QString& windowsFolder, const QString& programFolder,
                                const QString& fileName = HelpFileName());

// What to tell the user when the help file cannot be shown. The missing file's
// message names every place that was looked at.
QString HelpMissingMessage(const QStringList& lookedAt);
QString HelpBrokenMessage(const QString& helpFile);
QString HelpViewerFailedMessage(const QString& viewer);

} // namespace extras
