#pragma once

#include "archive/archiveformat.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace archive
{

// Writes `comment` as the comment of the ZIP archive at `path` through
// libzip. The comment is UTF-8 (a ZIP archive's comment carries no code page
// of its own; libzip accepts no other): bytes that are not valid UTF-8 and
// comments over ZipCommentLimit are refused.
//
// The archive is never changed in place: a new file is written beside it
// (the entries' data copied as they are, by the system where it can, then
// libzip's new central directory and end record) and put in the archive's
// place only once it is complete and on the disk, keeping the archive's
// permission bits. When anything fails — a full disk, a folder that cannot be
// written, an archive libzip cannot open, an archive changed by someone else
// since it was opened — the new file is removed and the archive stays as it
// was, byte for byte; false, with `error` set to a message naming the
// archive. `beforeReplace`, when given, runs just before the new file is put
// in place (tests change the archive there).
bool WriteZipComment(const QString& path, QByteArrayView comment, QString* error,
                     const std::function<void()>& beforeReplace = {});

} // namespace archive
