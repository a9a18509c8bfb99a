#pragma once

#include "platform/filestamp.h"
#include "platform/safewrite.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// Rewrites a large file (an archive) as a new file made of byte ranges of
// the old one and new bytes between them, then puts it in the old one's
// place: the one way the program changes an archive by itself.
//
//   platform::SpliceWriter writer(path);
//   if (!writer.Open(&error)) ...          // the real file, locked
//   ... read what the plan needs from writer.Source() ...
//   writer.Write({SplicePiece::Kept(0, at), SplicePiece::Added(bytes)},
//                {SpliceCheck{at, whatWasRead}}, &error);
//
// Open() resolves the real file (through symbolic links and "..") and takes
// an advisory lock on it, so that two of the program's own rewrites of one
// file, in this process or another, run one after the other: the second
// reads the file the first has written. Write() makes the new file in the
// folder the file really is in (O_TMPFILE or a unique name, readable by its
// owner only while it is written), copies the kept ranges by the system
// (copy_file_range: shared extents where the file system has them, no copy
// through this process's memory), writes the new bytes, flushes the file to
// the disk, reads it back through the caller's check when there is one
// (SetCheckWritten: the new file is what was meant), gives it the old
// file's owner and group where the system allows
// and exactly its permission bits (setgid and sticky included; when the
// system will not keep them, nothing is replaced and that is said), checks
// that the old file is unchanged since Open() (device, inode, size, times,
// and the bytes the plan was made from), and renames it over the old file.
//
// A file with other names (hard links) keeps them: once the complete new
// file is on the disk beside it, the bytes that differ are written into the
// old file in place (its tail; the old bytes of that tail are kept in memory
// until the new ones are on the disk, and written back should that fail),
// and the copy is removed. A rewrite whose tail is larger than
// MaxInPlaceTail is refused for such a file.
//
// On any failure the old file stays as it was (or as another program left
// it) and nothing is left beside it.
namespace platform
{

// One piece of the new file: `length` bytes of the old file from `offset`,
// or new bytes.
struct SplicePiece {
    qint64 offset = -1; // -1: `bytes` are new
    qint64 length = 0;
    QByteArray bytes;

    static SplicePiece Kept(qint64 offset, qint64 length) { return {offset, length, {}}; }
    static SplicePiece Added(QByteArray bytes)
    {
        const qint64 size = bytes.size();
        return {-1, size, std::move(bytes)};
    }
    bool IsKept() const { return offset >= 0; }
};

// Bytes of the old file the plan was made from, as they were read: checked
// again just before the new file replaces the old one.
struct SpliceCheck {
    qint64 offset = 0;
    QByteArray bytes;
};

struct SpliceError {
    enum class Kind {
        System,      // `number` says what the system reported
        ReadOnly,    // the file itself may not be written (its permission bits)
        Folder,      // the folder it is really in cannot be written
        NotRegular,  // a folder, a device, a link loop...
        Changed,     // someone else changed or replaced it meanwhile
        ModeNotKept, // the system would not give the new file the old one's bits
        TooLarge,    // a hard-linked file whose rewritten tail is too large
        Plan,        // the pieces do not fit the file (a caller's mistake)
        Unverified,  // the new file failed the caller's check (`reason` says why)
    };
    Kind kind = Kind::System;
    int number = 0; // the system's error number (errno), 0 when there is none
    QString path;   // the file, as the user named it
    QString reason; // what went wrong, as a sentence: "На диске не хватает места."
    // Set when a hard-linked file's tail could be neither rewritten nor put
    // back: the complete new file, kept beside it.
    QString keptCopy;
};

// The largest tail that is rewritten in place in a hard-linked file.
inline constexpr qint64 MaxInPlaceTail = qint64(64) << 20;

class SpliceWriter
{
public:
    explicit SpliceWriter(const QString& path);
    ~SpliceWriter();
    SpliceWriter(const SpliceWriter&) = delete;
    SpliceWriter& operator=(const SpliceWriter&) = delete;

    // Opens the file the path really names for reading and locks it
    // (waiting for another rewrite of it by this program to end). False,
    // with `error`, when it is missing, no regular file, or unreadable.
    bool Open(SpliceError* error);

    // The opened file, for reading the plan (valid after Open()).
    QFile& Source();
    // The file's stamp when it was opened and locked.
    const FileStamp& Stamp() const;
    // The file's real path (links and ".." resolved).
    const QString& RealPath() const;

    // Writes the new file from `pieces` and puts it in the old one's place
    // (see above). A kept piece must lie inside the old file.
    bool Write(const std::vector<SplicePiece>& pieces, const std::vector<SpliceCheck>& checks,
               SpliceError* error);

    // Runs after the new file is on the disk, just before the old file is
    // checked and replaced (tests change the file there).
    void SetBeforeReplace(std::function<void()> beforeReplace);

    // Reads the new file once it is on the disk, before anything is
    // replaced: `written` is open for reading. False, with the reason in
    // `problem`, fails the rewrite (Unverified) and leaves the old file.
    using WrittenCheck = std::function<bool(QFile& written, QString* problem)>;
    void SetCheckWritten(WrittenCheck check);

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace platform
