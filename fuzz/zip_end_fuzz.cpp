// Fuzz target for the ZIP end-record finder: any input must be read without a
// crash, in bounded time and memory; what it finds must lie inside the input.
// (zip_end_diff_fuzz holds what it finds against the format's rules.)

#include "archive/archiveformat.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "zip_end_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    archive::MemorySource source(bytes);
    QString problem;
    const std::optional<archive::ZipEnd> end = archive::FindZipEnd(source, &problem);
    if (!end)
        return 0;
    if (end->recordOffset < 0 || end->recordOffset + 22 + end->comment.size() > bytes.size())
        fail("the end record lies outside the input");
    if (end->comment.size() > end->commentLength)
        fail("a comment longer than the record says");
    // Bytes after the comment are never written over.
    if (end->recordOffset + 22 + end->comment.size() < bytes.size() && end->refuseWriting.isEmpty())
        fail("writing allowed over bytes after the comment");
    if (end->directoryOffset < 0 || end->directorySize < 0 || end->prefix < 0 ||
        end->directoryOffset + end->directorySize + end->prefix > end->recordOffset)
        fail("a central directory outside the input");
    if (end->entries > quint64(end->directorySize / 46))
        fail("more entries than the directory holds");
    // What recognition makes of it agrees.
    if (archive::Recognise(source).status != archive::Recognition::Status::Archive)
        fail("found but not recognised");
    return 0;
}
