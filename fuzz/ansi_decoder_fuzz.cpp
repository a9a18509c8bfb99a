// Fuzz target for the ANSI decoder: any bytes must decode without a crash, a
// hang or runaway memory, into well-formed text (runs covering it, palette or
// default colours only, no forbidden control, every line break CR LF) within
// the comment's limits (its length, its lines, the length of each line), and
// what is decoded must come back through the encoder and the decoder with the
// same text and palette colours.

#include "archive/codec/ansidecoder.h"
#include "archive/codec/commentencoder.h"
#include "editor/commentlimits.h"
#include "editor/controlchars.h"
#include "editor/palette.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{

using editor::ColorValue;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "ansi_decoder_fuzz: %s\n", what);
    std::abort();
}

bool isPaletteColor(ColorValue value)
{
    return editor::FindPaletteEntry(value) != 0;
}

// The colour of every character; fails unless the runs cover the text.
std::vector<ColorValue> colorsPerCharacter(const archive::DecodedComment& decoded)
{
    std::vector<ColorValue> perChar;
    perChar.reserve(std::size_t(decoded.text.size()));
    int position = 0;
    for (std::size_t i = 0; i < decoded.runs.size(); ++i) {
        const auto& run = decoded.runs[i];
        if (run.start != position || run.length <= 0 ||
            (i > 0 && decoded.runs[i - 1].color == run.color))
            fail("runs do not cover the text");
        perChar.insert(perChar.end(), std::size_t(run.length), run.color);
        position += run.length;
    }
    if (position != decoded.text.size())
        fail("runs do not end with the text");
    return perChar;
}

void checkWellFormed(const archive::DecodedComment& decoded, const std::vector<ColorValue>& colors)
{
    const QString& text = decoded.text;
    qsizetype lines = 1;
    qsizetype line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            ++lines;
            line = 0;
        } else if (c != u'\r' && ++line > editor::MaxCommentLineLength) {
            fail("a line longer than the limit");
        }
        if (editor::IsForbiddenControl(c))
            fail("a forbidden control in the text");
        if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            fail("a CR without its LF");
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            fail("an LF without its CR");
        const ColorValue color = colors[std::size_t(i)];
        if (color != archive::DecodedDefaultColor && !isPaletteColor(color))
            fail("a colour outside the palette");
    }
    // A line break is one character in the editor.
    if (lines > editor::MaxCommentLines || text.size() - (lines - 1) > editor::MaxCommentTextLength)
        fail("the text passed the comment's limits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const archive::DecodedComment first =
        archive::AnsiDecoder().Decode(bytes, archive::AnsiSource::File);
    // Bounded output: ESC "[80C" (5 bytes) gives the most, 80 characters.
    if (first.text.size() > 16 * qsizetype(size))
        fail("the text grew past 16 characters a byte");
    const std::vector<ColorValue> firstColors = colorsPerCharacter(first);
    checkWellFormed(first, firstColors);

    // Through the encoder into the bytes an archive would hold, and back.
    const QByteArray encoded =
        archive::ConvertToOem(archive::EncodeComment(first.text, first.runs));
    const archive::DecodedComment second =
        archive::AnsiDecoder().Decode(encoded, archive::AnsiSource::ArchiveComment);
    if (second.text != first.text) {
        // For the one who looks into a finding: both texts, as code units.
        for (const QString* text : {&first.text, &second.text}) {
            for (const QChar c : *text)
                std::fprintf(stderr, " %04x", unsigned(c.unicode()));
            std::fprintf(stderr, "\n");
        }
        fail("text changed through encode and decode");
    }
    if (second.dropped != 0 || second.changed != 0 || second.cutAtEnd || second.linesBroken != 0 ||
        second.cutAtLimit || second.replaced != 0)
        fail("the encoder's own bytes decode with a notice");
    const std::vector<ColorValue> secondColors = colorsPerCharacter(second);
    // Every character comes back in its colour: palette colours as they were,
    // text in the default colour after a coloured run after a reset.
    for (std::size_t i = 0; i < firstColors.size(); ++i) {
        if (secondColors[i] != firstColors[i])
            fail("colour changed through encode and decode");
    }
    return 0;
}
