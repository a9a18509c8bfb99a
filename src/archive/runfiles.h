#pragma once

#include <QByteArrayView>
#include <QString>

namespace archive
{

// The temporary files that runs of the archiver work with live in the
// program's private temporary folder, one file per run, named
// "<kind>-<process id>-<random>.tmp": "zv" for the comment an attach hands to
// the archiver, "cw" for a comment the archiver writes back.
inline constexpr QStringView AttachFileKind = u"zv";
inline constexpr QStringView ReadBackFileKind = u"cw";

// Creates a new file of `kind` in `folder`, exclusively (never an existing
// file or a link) and readable by its owner only (0600), writes `bytes` into
// it through the program's checked write. Gives its path, or an empty string
// with `error` set to a message naming the file (and nothing left behind)
// when it cannot.
QString CreateRunFile(const QString& folder, QStringView kind, QByteArrayView bytes,
                      QString* error);

// Removes what earlier runs of the program left in `folder`: the run files of
// processes that have ended, and the one comment file ("zv.tmp") that all
// attaches once shared. Files of a program that is still running stay. Gives
// how many were removed.
int RemoveLeftoverRunFiles(const QString& folder);

} // namespace archive
