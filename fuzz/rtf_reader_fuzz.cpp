// Fuzz target for the RTF reader: any input must be read without a crash, a
// hang or runaway memory; what is read must be well formed (runs covering the
// text) and must come back unchanged through the writer and the reader.

#include "files/rtfreader.h"
#include "files/rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// QTextDocument needs a QGuiApplication. The static initializer makes one on the first call and
// keeps it for the process. It picks the offscreen platform unless QT_QPA_PLATFORM is already set,
// and keeps argc and argv static so they outlive the application.
void ensureApplication()
{
    static QGuiApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "rtf_reader_fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(application);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "rtf_reader_fuzz: %s\n", what);
    std::abort();
}

// Format index of every character.
std::vector<int> formatsPerCharacter(const files::RtfContent& content)
{
    // Each run must start where the last one ended, be non-empty and name an existing format. For
    // example, runs (0,3,f1) and (3,2,f0) give [1,1,1,0,0].
    std::vector<int> perChar;
    perChar.reserve(size_t(content.text.size()));
    qsizetype position = 0;
    for (const files::RtfContent::Run& run : content.runs) {
        if (run.start != position || run.length <= 0 || run.format < 0 ||
            size_t(run.format) >= content.formats.size())
            fail("runs do not cover the text");
        perChar.insert(perChar.end(), size_t(run.length), run.format);
        position += run.length;
    }
    if (position != content.text.size())
        fail("runs do not end with the text");
    return perChar;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    const QByteArrayView rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    files::RtfContent first;
    // Input the reader refuses is not a finding; only what it accepts is checked.
    if (!files::ParseRtf(rtf, first))
        return 0;
    const std::vector<int> firstFormats = formatsPerCharacter(first);

    QTextDocument document;
    files::FillDocument(first, document);
    files::RtfContent second;
    if (!files::ParseRtf(files::WriteRtf(document), second))
        fail("the writer's output is not RTF");
    if (second.truncated)
        fail("the writer's output is truncated");
    if (second.text != first.text)
        fail("text changed through write and read");
    const std::vector<int> secondFormats = formatsPerCharacter(second);
    const QString defaultFamily = document.defaultFont().family();
    // Both vectors hold one entry per character of equal texts, so indexing the second by i stays
    // in range.
    for (size_t i = 0; i < firstFormats.size(); ++i) {
        files::RtfCharFormat a = first.formats[size_t(firstFormats[i])];
        const files::RtfCharFormat& b = second.formats[size_t(secondFormats[i])];
        // An empty family from the first read is compared as the document's default family; every
        // other field must match exactly.
        if (a.family.isEmpty())
            a.family = defaultFamily;
        if (!(a == b))
            fail("format changed through write and read");
    }
    return 0;
}
