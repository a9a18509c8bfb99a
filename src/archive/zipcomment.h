#pragma once

#include "archive/archiveformat.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace archive
{

// Writes `comment` as the comment of the ZIP archive at `path`. The comment
// is UTF-8 (a ZIP archive's comment carries no code page of its own): bytes
// that are not valid UTF-8, comments over ZipCommentLimit and comments that
// hold the end record's signature (which readers would take for the end of
// the archive) are refused. An archive that has the comment already is left
// alone.
//
// Nothing but the comment changes: the new archive is every byte of the old
// one up to the end record's comment length, then the new length and the
// comment (platform::SpliceWriter: copied by the system, flushed, checked
// unchanged and put in the archive's place, its permission bits, owner and
// hard links kept). The central directory, the local headers and the data
// descriptors are never rewritten. When anything fails (a full disk, a
// folder that cannot be written, a read-only archive, an archive changed by
// someone else since it was read) the archive stays as it was, byte for
// byte; false, with `error` set to a message naming the archive.
// `beforeReplace`, when given, runs just before the new archive is put in
// place (tests change the archive there).
bool WriteZipComment(const QString& path, QByteArrayView comment, QString* error,
                     const std::function<void()>& beforeReplace = {});

} // namespace archive
