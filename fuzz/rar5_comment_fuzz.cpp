// Fuzz target for the RAR 5 header walker and the comment writer: any input
// must be read without a crash, in bounded time and memory; a comment read is
// never over the limit and never read from an input too short to hold it.
// Every input the writer takes as writable gets a comment: the new archive's
// walk gives that comment, and every other header and data area as before,
// read from the plan and again from the written bytes. An input whose first
// byte is 'X' has a program in front of the signature (a self-extractor).

#include "archive/archiveformat.h"
#include "archive/rar5comment.h"
#include "archive/rar5write.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// Gives every header in the chain its right CRC32, so that the fuzzer gets
// past the checksums to the fields behind them.
void fixCrcs(QByteArray& bytes, qsizetype at)
{
    for (int walked = 0; walked < 256 && at + 5 <= bytes.size(); ++walked) {
        qsizetype p = at + 4;
        quint64 size = 0;
        if (!archive::ReadVint(bytes, p, size) || size > quint64(bytes.size() - p))
            return;
        const qsizetype end = p + qsizetype(size);
        const quint32 crc = archive::Crc32(QByteArrayView(bytes).sliced(at + 4, end - at - 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(crc >> (8 * i));
        quint64 type = 0;
        quint64 flags = 0;
        quint64 extra = 0;
        quint64 data = 0;
        if (!archive::ReadVint(bytes, p, type) || !archive::ReadVint(bytes, p, flags) ||
            ((flags & 1) && !archive::ReadVint(bytes, p, extra)) ||
            ((flags & 2) && !archive::ReadVint(bytes, p, data)) ||
            data > quint64(bytes.size() - end))
            return;
        at = end + qsizetype(data);
    }
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "rar5_comment_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input is taken as a RAR 5 archive: the signature first, perhaps
    // after a program.
    const qsizetype prefix = size > 0 && data[0] == 'X' ? 4096 : 0;
    QByteArray bytes(prefix, 'p');
    bytes += QByteArrayLiteral("Rar!\x1a\x07\x01\x00");
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    // An input whose last byte is odd has its headers' checksums made right.
    if (size > 0 && (data[size - 1] & 1))
        fixCrcs(bytes, prefix + 8);
    archive::MemorySource source(bytes);
    constexpr qsizetype Limit = 4096;
    const archive::DirectComment comment = archive::ReadRar5Comment(source, Limit);
    if (comment.bytes.size() > Limit || comment.bytes.size() > bytes.size())
        fail("a comment larger than allowed");
    if (comment.status != archive::DirectComment::Status::Comment && !comment.bytes.isEmpty())
        fail("bytes without a comment");

    const QByteArray written = "\x1b[1;31mfuzz\x1b[0m\r\n";
    const archive::Rar5CommentPlan plan = archive::PlanRar5Comment(source, written);
    if (plan.status != archive::Rar5CommentPlan::Status::Ready)
        return 0;
    QString problem;
    if (!archive::VerifyRar5Plan(source, plan, written, &problem))
        fail(qPrintable(QStringLiteral("a written archive that does not read back: ") + problem));
    archive::PlannedSource planned(source, plan.pieces);
    const archive::DirectComment read = archive::ReadRar5Comment(planned);
    if (read.status != archive::DirectComment::Status::Comment || read.bytes != written)
        fail("the comment written is not the one read");
    const QByteArray result = planned.Read(0, planned.Size());
    if (result.first(std::min(prefix, result.size())) != bytes.first(prefix))
        fail("the program in front of the archive was not kept");
    archive::MemorySource resultSource(result);
    if (!archive::VerifyRar5Written(source, resultSource, plan, written, &problem))
        fail(qPrintable(QStringLiteral("the written bytes do not hold: ") + problem));
    return 0;
}
