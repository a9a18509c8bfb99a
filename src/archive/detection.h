#pragma once

#include "archive/archiverlocator.h"

#include <QString>

namespace archive
{

// The outcome of the archiver detection at start-up.
struct Detection {
    QString archiverPath; // empty when the archiver is missing
    QString panelText;    // text of the status bar's information panel
    bool offerDownload;   // ask whether to open the download page
    bool versionPending;  // found, but its version is still to be read
};

// Text of the information panel when the archiver was found, and when it
// was not (what can be done without it).
QString FoundArchiverText(const QString& version);
QString MissingArchiverText();

Detection DetectArchiver(ArchiverLocator& locator);

// The question asked when the archiver is missing (Yes and No): what can be
// done without it, and whether to open the download page.
QString MissingArchiverQuestion();

} // namespace archive
