#pragma once

#include "archive/archiveformat.h"

#include <QByteArray>
#include <QString>

namespace archive
{

// The most headers looked at before the comment: the archiver puts the
// comment right after the main archive header.
inline constexpr int Rar5HeaderWalkLimit = 64;

// Reads the comment of a RAR 5 archive the way the format lays it out: the
// headers after the signature, each with its CRC32 checked and its sizes in
// variable-length integers, up to the service header named "CMT", whose data
// is the comment when it is stored; its CRC32 is checked too. The walk stops
// at the first file header or the end-of-archive header (the comment comes
// before them) and never reads file data, so its time does not grow with the
// archive. A compressed comment, a comment continued from another volume, and
// a later volume of a set are left to the archiver; encrypted headers need the
// password. Sizes pointing past the end, a header larger than the format
// allows and a comment over `limit` bytes are refused before anything is
// read for them.
DirectComment ReadRar5Comment(ByteSource& source, qsizetype limit = Rar5CommentLimit);

// CRC-32 as RAR and ZIP use it (polynomial EDB88320, reflected).
quint32 Crc32(QByteArrayView bytes);

// One step of the walk, for tests and the fuzz target: a variable-length
// integer at `at` in `bytes` (7 bits a byte, lowest first, at most 10 bytes);
// false when it runs past the end or over 64 bits.
bool ReadVint(const QByteArray& bytes, qsizetype& at, quint64& value);

} // namespace archive
