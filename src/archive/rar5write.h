#pragma once

#include "archive/archiveformat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// A RAR 5 archive's comment written by the program itself. The archive is
// never rewritten: the new one is the old one's bytes up to the end of the
// main archive header (the header itself with its quick-open offset moved),
// a new comment header, and the rest of the old bytes without the old comment
// header. Making the plan reads only the archive's headers.
namespace archive
{

// One piece of the new archive: `length` bytes of the old one from `offset`,
// or new bytes (offset -1).
struct Rar5Piece {
    qint64 offset = -1;
    qint64 length = 0;
    QByteArray bytes;
    bool IsKept() const { return offset >= 0; }
};

struct Rar5CommentPlan {
    enum class Status {
        Ready,         // `pieces` make the new archive
        NeedsPassword, // the headers are encrypted
        Refused,       // `reason` says why; the archiver can do it
        Damaged,       // `reason` says what was found
        TooLarge,      // the comment is over the format's limit
    };
    Status status = Status::Damaged;
    QString reason;
    std::vector<Rar5Piece> pieces;
    // Old bytes the plan was made from: the headers it read.
    std::vector<Rar5Piece> checks;
    qint64 newSize = 0;
    // Where the main header is, in both (after a self-extracting program).
    qint64 mainAt = 0;
    // The quick-open offset could not be kept right: it was set to zero.
    bool quickOpenDropped = false;
};

// Plans writing `comment` (empty: none) into the RAR 5 archive `source`.
// Refused, with the reason: encrypted headers, a locked archive, a recovery
// record, a volume other than the first, a header that does not check or is
// not understood (an unknown type without the skip flag, unknown flags or
// records in the main header, a second comment, a comment continued in
// another volume), an archive without its end header, a comment with a NUL.
// The quick-open offset of the main header's locator is moved by the
// difference in size in the bytes reserved for it; when the quick-open block
// caches a header before the change, or the new offset does not fit, it is
// set to zero, which the format allows (the cache is optional).
Rar5CommentPlan PlanRar5Comment(ByteSource& source, const QByteArray& comment);

// The comment header the archiver writes for `comment`, with its data (the
// comment and a NUL).
QByteArray Rar5CommentHeader(const QByteArray& comment);

// The new archive as a source, read through the plan's pieces over the old
// one: what the writer will write.
class PlannedSource final : public ByteSource
{
public:
    PlannedSource(ByteSource& old, const std::vector<Rar5Piece>& pieces);
    qint64 Size() const override { return m_size; }
    QByteArray Read(qint64 offset, qint64 length) override;

private:
    ByteSource& m_old;
    const std::vector<Rar5Piece>& m_pieces;
    qint64 m_size = 0;
};

// Checks a plan before it is written, with the program's own reader over the
// new archive: every header checks, the comment reads back as `comment`, and
// every header after the new comment is the old one's, at its old place moved
// by the difference, its data area too. False with `problem` otherwise.
bool VerifyRar5Plan(ByteSource& old, const Rar5CommentPlan& plan, const QByteArray& comment,
                    QString* problem);

// Checks the new archive as it was written (`written`, the file beside the
// old one), before it replaces the old one: the same walk as
// VerifyRar5Plan() over its headers, reading no data area but the comment's.
bool VerifyRar5Written(ByteSource& old, ByteSource& written, const Rar5CommentPlan& plan,
                       const QByteArray& comment, QString* problem);

// Writes `comment` into the RAR 5 archive at `path` through the splice
// writer (platform::SpliceWriter: locked, flushed, checked unchanged since it
// was read, renamed over the old one, its permission bits, owner and hard
// links kept). The plan is made and checked (VerifyRar5Plan) from the file
// as it is once locked, and the new file is walked (VerifyRar5Written)
// once it is on the disk, before it replaces the old one. False with the message in `error` when
// refused or failed; the archive then stays byte for byte as it was. `beforeReplace` runs just
// before the replace (tests change the file there).
bool WriteRar5Comment(const QString& path, const QByteArray& comment, QString* error,
                      const std::function<void()>& beforeReplace = {});

// Why the program's writer refuses a plan, as a sentence's end ("the archive
// is locked against changes"); empty for a plan that is ready.
QString Rar5RefusalReason(const Rar5CommentPlan& plan);

} // namespace archive
