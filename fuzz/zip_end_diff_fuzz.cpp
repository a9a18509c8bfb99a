// Differential fuzz target for the ZIP end-record finder. For any input:
//  - the finder and a second, independent reading of the same rules (below,
//    on plain bytes) agree: both refuse, or both take the same record, with
//    the same comment, directory, prefix, ZIP64 and whether another record
//    could be meant;
//  - when the finder lets a comment be written, a new comment spliced in as
//    the writer does it (every byte up to the record's comment length kept,
//    the new length, the new comment) is read back as that comment from the
//    same record, with the same directory, and nothing else could be meant.

#include "archive/archiveformat.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace
{

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "zip_end_diff_fuzz: %s\n", what);
    std::abort();
}

// The format's rules, read straight from the bytes.
struct Reference {
    const std::uint8_t* data;
    std::size_t size;

    std::uint64_t le(std::size_t at, int bytes) const
    {
        std::uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | data[at + std::size_t(i)];
        return value;
    }
    bool signature(std::size_t at, const char* sig) const
    {
        return at + 4 <= size && std::memcmp(data + at, sig, 4) == 0;
    }

    struct End {
        std::size_t at = 0;
        std::uint64_t entries = 0, directorySize = 0, directoryOffset = 0;
        std::int64_t prefix = 0;
        bool zip64 = false;
        std::size_t commentLength = 0;
    };

    // The record at `at`, when it holds together.
    std::optional<End> record(std::size_t at) const
    {
        End end;
        end.at = at;
        end.commentLength = std::size_t(le(at + 20, 2));
        const std::uint64_t entriesHere = le(at + 8, 2), entries = le(at + 10, 2);
        const std::uint64_t dirSize = le(at + 12, 4), dirOffset = le(at + 16, 4);
        end.zip64 = entries == 0xFFFF || entriesHere == 0xFFFF || dirSize == 0xFFFFFFFF ||
                    dirOffset == 0xFFFFFFFF || (at >= 20 && signature(at - 20, "PK\x06\x07"));
        std::uint64_t recordsStart = at;
        if (end.zip64) {
            if (at < 20 || !signature(at - 20, "PK\x06\x07"))
                return std::nullopt;
            const std::size_t locator = at - 20;
            if (le(locator + 4, 4) != 0 || le(locator + 16, 4) > 1)
                return std::nullopt;
            if (locator < 56)
                return std::nullopt;
            std::uint64_t found = UINT64_MAX;
            for (std::uint64_t candidate : {std::uint64_t(locator - 56), le(locator + 8, 8)})
                if (candidate <= locator - 56 && signature(std::size_t(candidate), "PK\x06\x06")) {
                    found = candidate;
                    break;
                }
            if (found == UINT64_MAX)
                return std::nullopt;
            const std::size_t r = std::size_t(found);
            end.entries = le(r + 32, 8);
            end.directorySize = le(r + 40, 8);
            end.directoryOffset = le(r + 48, 8);
            if (end.directorySize > found || end.directoryOffset > found || end.entries > found)
                return std::nullopt;
            recordsStart = found;
        } else {
            end.entries = entries;
            end.directorySize = dirSize;
            end.directoryOffset = dirOffset;
        }
        if (end.directoryOffset + end.directorySize > recordsStart)
            return std::nullopt;
        end.prefix = std::int64_t(recordsStart - end.directoryOffset - end.directorySize);
        if (end.entries > end.directorySize / 46)
            return std::nullopt;
        if (end.directorySize > 0 &&
            !signature(std::size_t(end.directoryOffset + std::uint64_t(end.prefix)), "PK\x01\x02"))
            return std::nullopt;
        return end;
    }

    struct Found {
        bool any = false;              // a signature with a whole record
        std::optional<End> end;        // the last one, when it holds together
        bool rival = false;            // an earlier one reaching it holds together
        bool trailing = false;         // bytes after its comment
        std::size_t commentLength = 0; // of its comment's bytes in the input
    };

    Found find() const
    {
        Found found;
        if (size < 22)
            return found;
        constexpr std::size_t Reach = 22 + 65535;
        std::size_t last = 0;
        for (std::size_t at = size - 22 + 1; at-- > 0;) {
            if (size - at > Reach + 1)
                break;
            if (signature(at, "PK\x05\x06")) {
                found.any = true;
                last = at;
                break;
            }
        }
        if (!found.any)
            return found;
        for (std::size_t at = last; at-- > 0 && last - at <= Reach;)
            if (signature(at, "PK\x05\x06") && at + 22 + le(at + 20, 2) >= last && record(at)) {
                found.rival = true;
                break;
            }
        found.end = record(last);
        if (found.end) {
            const std::size_t end = last + 22 + found.end->commentLength;
            found.trailing = end < size;
            found.commentLength = std::min(end, size) - (last + 22);
        }
        return found;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    archive::MemorySource source(bytes);
    QString problem;
    const std::optional<archive::ZipEnd> end = archive::FindZipEnd(source, &problem);
    const Reference reference{data, size};
    const Reference::Found expected = reference.find();

    if (!expected.end) {
        if (end)
            fail("the finder takes a record the rules refuse");
        if (expected.any == problem.isEmpty())
            fail("a problem named without a record, or none with one");
        return 0;
    }
    if (!end)
        fail("the finder refuses a record the rules take");
    const Reference::End& want = *expected.end;
    if (end->recordOffset != qint64(want.at) || end->commentLength != want.commentLength ||
        end->comment != bytes.mid(qsizetype(want.at + 22), qsizetype(expected.commentLength)) ||
        quint64(end->directoryOffset) != want.directoryOffset ||
        quint64(end->directorySize) != want.directorySize || end->entries != want.entries ||
        end->prefix != want.prefix || end->zip64 != want.zip64)
        fail("the finder and the rules read the record differently");
    if (end->ambiguous != expected.rival)
        fail("the finder and the rules differ on another record");
    // Writing is refused exactly where another record could be meant, bytes
    // follow the comment, or the record is a later volume's.
    const bool volume =
        !want.zip64 && (reference.le(want.at + 4, 2) != 0 || reference.le(want.at + 6, 2) != 0);
    if (end->refuseWriting.isEmpty() == (expected.rival || expected.trailing || volume))
        fail("writing refused, or allowed, where the rules say otherwise");
    if (!end->refuseWriting.isEmpty())
        return 0;

    // A new comment, some of the input's own bytes, spliced in the way the
    // writer does it, when the finder says it keeps the record the end.
    const QByteArray comment = bytes.right(qsizetype(size % 997));
    const qsizetype length = comment.size();
    if (!archive::CommentKeepsZipEnd(*end, comment))
        return 0;
    QByteArray spliced = bytes.left(qsizetype(want.at + 20));
    spliced.append(char(length & 0xFF)).append(char(length >> 8 & 0xFF)).append(comment);
    archive::MemorySource splicedSource(spliced);
    const std::optional<archive::ZipEnd> again = archive::FindZipEnd(splicedSource, &problem);
    if (!again)
        fail("a spliced comment makes the archive unreadable");
    if (again->comment != comment || again->recordOffset != end->recordOffset ||
        again->directoryOffset != end->directoryOffset ||
        again->directorySize != end->directorySize || again->entries != end->entries ||
        again->prefix != end->prefix || again->zip64 != end->zip64)
        fail("a spliced comment is read back differently");
    if (again->ambiguous || !again->refuseWriting.isEmpty())
        fail("a spliced comment makes writing refused");
    if (spliced.left(qsizetype(want.at + 20)) != bytes.left(qsizetype(want.at + 20)))
        fail("bytes before the comment length changed");
    return 0;
}
