#pragma once

#include "archive/archiverlocator.h"

#include <QString>

namespace archive
{

// The outcome of the archiver detection at start-up.
struct Detection {
    QString winRarExe;   // empty when the archiver is missing
    QString panelText;   // text of the status bar's information panel
    bool hideCommand;    // hide the add-comment item, its separator and button 3
    bool offerDownload;  // ask whether to open the download page
    bool versionPending; // found, but its version is still to be read
};

// Text of the information panel when the archiver was found.
QString FoundArchiverText(const QString& version);

Detection DetectArchiver(ArchiverLocator& locator);

// The question asked when the archiver is missing (Yes and No).
QString MissingArchiverQuestion();

} // namespace archive
