#include "archive/codec/commentencoder.h"

#include "editor/controlchars.h"
#include "editor/palette.h"
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace archive
{

namespace
{

using editor::ColorValue;
using editor::CommentDocument;

constexpr qsizetype EscapeCodeLength = 7;
constexpr qsizetype IndentLength = IndentSequence.size();
constexpr qsizetype ResetLength = ResetSequence.size();

using EscapeCode = std::array<char16_t, EscapeCodeLength>;

// The palette's colour sequences as UTF-16, in ColorIndex order.
const std::array<EscapeCode, editor::PaletteSize>& escapeCodes()
{
    static const auto codes = [] {
        std::array<EscapeCode, editor::PaletteSize> result{};
        for (std::size_t i = 0; i < result.size(); ++i) {
            const char* code = editor::Palette[i].EscapeCode;
            Q_ASSERT(std::strlen(code) == std::size_t(EscapeCodeLength));
            for (qsizetype k = 0; k < EscapeCodeLength; ++k)
                result[i][std::size_t(k)] = char16_t(uchar(code[k]));
        }
        return result;
    }();
    return codes;
}

// The output buffer: sized ahead from an estimate, grown only when that falls
// short. The pass keeps its write position in a local pointer.
class Output
{
public:
    explicit Output(qsizetype estimate)
        : m_text(std::max<qsizetype>(estimate, 16), Qt::Uninitialized)
    {
    }
    char16_t* begin() { return reinterpret_cast<char16_t*>(m_text.data()); }
    char16_t* end() { return begin() + m_text.size(); }

    // Makes room for `count` more characters after `at`; gives the new `at`.
    Q_NEVER_INLINE char16_t* grow(char16_t* at, qsizetype count)
    {
        const qsizetype used = at - begin();
        m_text.resize(std::max(m_text.size() * 2, used + count));
        return begin() + used;
    }

    QString take(const char16_t* at)
    {
        m_text.truncate(at - begin());
        return std::move(m_text);
    }

private:
    QString m_text;
};

template <qsizetype N> inline char16_t* put(char16_t* at, const char16_t* from)
{
    std::memcpy(at, from, N * sizeof(char16_t));
    return at + N;
}

} // namespace

QString EncodeComment(QStringView text, std::span<const CommentDocument::ColorRun> runs,
                      EncodeStyle style)
{
    const bool console = style == EncodeStyle::Console;
    const qsizetype length = text.size();
    const char16_t* const chars = text.utf16();
    const auto& codes = escapeCodes();
    const char16_t* const indent = IndentSequence.utf16();

    // Room for the text, one sequence per run and a line break every 16 characters.
    Output out(IndentLength + length + EscapeCodeLength * qsizetype(runs.size()) + length / 4);
    char16_t* at = console ? put<IndentLength>(out.begin(), indent) : out.begin();
    char16_t* limit = out.end();
    auto reserve = [&](qsizetype count) {
        if (limit - at < count) {
            at = out.grow(at, count);
            limit = out.end();
        }
    };

    // Writes characters [position, end) with their line breaks.
    qsizetype position = 0;
    auto copyUpTo = [&](const qsizetype end) {
        reserve(end - position);
        for (; position < end; ++position) {
            const char16_t c = chars[position];
            if (c >= u' ' && c < 0x7F) [[likely]] {
                *at++ = c;
            } else if (c == u'\r') {
                // The line break, written once: CR LF and the next line's indent.
                reserve(2 + IndentLength + (end - position));
                *at++ = u'\r';
                *at++ = u'\n';
                if (console)
                    at = put<IndentLength>(at, indent);
            } else if (c == u'\n') {
                if (position == 0 || chars[position - 1] != u'\r')
                    *at++ = u'\n'; // a lone LF stays as it is
            } else if (!editor::IsForbiddenControl(c)) {
                *at++ = c;
            }
        }
    };
    // Skips the characters left out from `position`; false when none of
    // [position, end) is kept.
    auto skipLeftOut = [&](const qsizetype end) {
        while (position < end && editor::IsForbiddenControl(chars[position]))
            ++position;
        return position < end;
    };

    const EscapeCode* current = nullptr; // none chosen yet, or reset
    bool coloured = false;               // some colour sequence was written
    ColorValue previous = 0;             // the first character changes unless black
    // The plain text has no colours: its characters are copied as one run.
    for (const CommentDocument::ColorRun& run :
         console ? runs : std::span<const CommentDocument::ColorRun>()) {
        Q_ASSERT(run.start == position);
        const qsizetype end = std::min<qsizetype>(length, qsizetype(run.start) + run.length);
        if (end <= position)
            continue;
        // A run of left-out characters only is no change of colour.
        if (!skipLeftOut(end))
            continue;
        if (run.color != previous) {
            previous = run.color;
            // A sequence due at the LF of a line break lands after its
            // indent, which the CR before it has written.
            if (editor::IsDefaultColor(run.color) && current) {
                // The editor shows this text in its own colour: so does the
                // console, after the reset.
                current = nullptr;
                reserve(ResetLength);
                at = put<ResetLength>(at, ResetSequence.utf16());
            } else {
                if (const int index = editor::FindPaletteEntry(run.color))
                    current = &codes[std::size_t(index - 1)];
                if (current) {
                    reserve(EscapeCodeLength);
                    at = put<EscapeCodeLength>(at, current->data());
                    coloured = true;
                }
            }
        }
        copyUpTo(end);
    }
    // The runs cover the text; should they stop short, the rest keeps the last colour.
    Q_ASSERT(position == length || !console);
    copyUpTo(length);
    if (coloured) {
        reserve(ResetLength);
        at = put<ResetLength>(at, ResetSequence.utf16());
    }
    return out.take(at);
}

QString EncodeComment(const editor::CommentDocument& document, EncodeStyle style)
{
    const QString text = document.Text();
    const std::vector<CommentDocument::ColorRun> runs = document.ColorRuns();
    return EncodeComment(text, runs, style);
}

QByteArray ConvertToOem(QStringView encoded)
{
    return platform::codepage::FromUnicode(platform::codepage::CommentCodePage(), encoded);
}

} // namespace archive
