#pragma once
// What both sides of the splice writer share.

#include "platform/splicewrite.h"

namespace platform::splice
{

// Sets `error` (when given) and returns false.
bool Fail(SpliceError* error, SpliceError::Kind kind, const QString& path, int number,
          const QString& reason = QString());

// Checks that every kept piece lies inside a file of `oldSize` bytes; the
// new file's size in `newSize`.
bool CheckPieces(const std::vector<SplicePiece>& pieces, qint64 oldSize, qint64* newSize,
                 const QString& path, SpliceError* error);

// Where the new file first differs from the old one when both are laid side
// by side: the pieces before it are kept ranges at their own offsets.
qint64 FirstChange(const std::vector<SplicePiece>& pieces);

// Runs `check` (when set) over the new file `written`.
bool CheckWritten(const SpliceWriter::WrittenCheck& check, QFile& written, const QString& path,
                  SpliceError* error);

// The reasons both sides give.
QString ChangedReason();
QString ReadOnlyReason();
QString FolderReason(const QString& folder, int number);
QString TooLargeReason(qint64 tail);
QString ModeReason(uint wanted, uint got);
QString KeptCopyReason(const QString& reason, const QString& copy);

} // namespace platform::splice
