// Fuzz target for the RAR 5 header walker: any input must be read without a
// crash, in bounded time and memory; a comment read is never over the limit
// and never read from an input too short to hold it.

#include "archive/archiveformat.h"
#include "archive/rar5comment.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input is taken as a RAR 5 archive: the signature first.
    QByteArray bytes = QByteArrayLiteral("Rar!\x1a\x07\x01\x00");
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    archive::MemorySource source(bytes);
    constexpr qsizetype Limit = 4096;
    const archive::DirectComment comment = archive::ReadRar5Comment(source, Limit);
    if (comment.bytes.size() > Limit || comment.bytes.size() > bytes.size()) {
        std::fprintf(stderr, "rar5_comment_fuzz: a comment larger than allowed\n");
        std::abort();
    }
    if (comment.status != archive::DirectComment::Status::Comment && !comment.bytes.isEmpty()) {
        std::fprintf(stderr, "rar5_comment_fuzz: bytes without a comment\n");
        std::abort();
    }
    return 0;
}
