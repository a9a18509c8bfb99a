#include "archive/commentencoder.h"

#include "editor/palette.h"
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace archive {

namespace {

using editor::ColorValue;
using editor::CommentDocument;

constexpr qsizetype EscapeCodeLength = 7;
constexpr qsizetype IndentLength = IndentSequence.size();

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

// Appends to a buffer sized ahead, growing it only when an estimate falls short.
class Output {
public:
    explicit Output(qsizetype estimate) : m_text(std::max<qsizetype>(estimate, 16), Qt::Uninitialized)
    {
        m_begin = reinterpret_cast<char16_t*>(m_text.data());
        m_at = m_begin;
        m_end = m_begin + m_text.size();
    }

    void reserve(qsizetype count)
    {
        if (m_end - m_at < count)
            grow(count);
    }
    // Callers reserve first.
    void put(char16_t c) { *m_at++ = c; }
    void put(const char16_t* from, qsizetype count)
    {
        std::memcpy(m_at, from, std::size_t(count) * sizeof(char16_t));
        m_at += count;
    }

    QString take()
    {
        m_text.truncate(m_at - m_begin);
        return std::move(m_text);
    }

private:
    void grow(qsizetype count)
    {
        const qsizetype used = m_at - m_begin;
        m_text.resize(std::max(m_text.size() * 2, used + count));
        m_begin = reinterpret_cast<char16_t*>(m_text.data());
        m_at = m_begin + used;
        m_end = m_begin + m_text.size();
    }

    QString m_text;
    char16_t* m_begin;
    char16_t* m_at;
    char16_t* m_end;
};

} // namespace

QString EncodeComment(QStringView text, std::span<const CommentDocument::ColorRun> runs)
{
    const qsizetype length = text.size();
    const char16_t* const chars = text.utf16();
    const auto& codes = escapeCodes();

    // Room for the text, one sequence per run and a line break every 16 characters.
    Output out(IndentLength + length + EscapeCodeLength * qsizetype(runs.size()) + length / 4);
    out.reserve(IndentLength);
    out.put(IndentSequence.utf16(), IndentLength);

    // Writes characters [position, end) with their line breaks.
    qsizetype position = 0;
    auto copyUpTo = [&](qsizetype end) {
        out.reserve(end - position);
        qsizetype copied = position; // start of the characters not yet written
        for (; position < end; ++position) {
            const char16_t c = chars[position];
            if (c > u'\r' || (c != u'\r' && c != u'\n'))
                continue;
            out.put(chars + copied, position - copied);
            copied = position + 1;
            if (c == u'\r') {
                // The line break, written once: CR LF and the next line's indent.
                out.reserve(2 + IndentLength + (end - copied));
                out.put(u'\r');
                out.put(u'\n');
                out.put(IndentSequence.utf16(), IndentLength);
            } else if (position == 0 || chars[position - 1] != u'\r') {
                out.put(u'\n'); // a lone LF stays as it is
            }
        }
        out.put(chars + copied, position - copied);
    };

    const EscapeCode* current = nullptr; // none chosen yet
    ColorValue previous = 0;             // the first character changes unless black
    for (const CommentDocument::ColorRun& run : runs) {
        Q_ASSERT(run.start == position);
        const qsizetype end = std::min<qsizetype>(length, qsizetype(run.start) + run.length);
        if (end <= position)
            continue;
        if (run.color != previous) {
            previous = run.color;
            if (const int index = editor::FindPaletteEntry(run.color))
                current = &codes[std::size_t(index - 1)];
            if (current) {
                // A sequence due at the LF of a line break lands after its
                // indent, which the CR before it has written.
                out.reserve(EscapeCodeLength);
                out.put(current->data(), EscapeCodeLength);
            }
        }
        copyUpTo(end);
    }
    // The runs cover the text; should they stop short, the rest keeps the last colour.
    Q_ASSERT(position == length);
    copyUpTo(length);
    return out.take();
}

QString EncodeComment(const editor::CommentDocument& document)
{
    const QString text = document.Text();
    const std::vector<CommentDocument::ColorRun> runs = document.ColorRuns();
    return EncodeComment(text, runs);
}

QByteArray ConvertToOem(QStringView encoded)
{
    return platform::codepage::FromUnicode(platform::codepage::CommentCodePage(), encoded);
}

} // namespace archive
