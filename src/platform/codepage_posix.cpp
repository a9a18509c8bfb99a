// Code pages on POSIX systems: iconv under the code pages' "CPnnn" names.
#include "platform/codepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include <memory>
#include <unordered_map>

namespace platform::codepage
{

namespace
{

// Gives the name iconv knows the code page by: 1251 gives "CP1251", and three pages have their own
// names.
QByteArray iconvName(int codePage)
{
    if (codePage == 65001)
        return QByteArrayLiteral("UTF-8");
    if (codePage == 10000)
        return QByteArrayLiteral("MACINTOSH");
    if (codePage == 1361)
        return QByteArrayLiteral("JOHAB");
    return "CP" + QByteArray::number(codePage);
}

// One open converter per direction and code page, kept for the whole run.
class Converter
{
public:
    // iconv_open returns iconv_t(-1) on failure; the object is kept anyway, so valid() can report
    // it.
    Converter(const QByteArray& to, const QByteArray& from)
        : m_handle(iconv_open(to.constData(), from.constData()))
    {
    }
    ~Converter()
    {
        if (valid())
            iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_handle != iconv_t(-1); }
    iconv_t handle() const { return m_handle; }
    // Calling iconv with a null input resets the conversion state, so the leftovers of a failed or
    // earlier call do not affect the next call.
    void reset() const { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_handle;
};

// The converters opened so far, by code page; closed when the program exits.
// Used from the GUI thread only.
using ConverterCache = std::unordered_map<int, std::unique_ptr<Converter>>;

enum class Direction { ToUnicode, FromUnicode };

// Each template instantiation has its own static map, so decoders and encoders are cached
// separately. A code page that failed to open stays cached as an invalid converter and is not
// retried. Returned references stay valid because the map holds pointers and never erases an
// entry.
template <Direction direction> const Converter& converter(int codePage)
{
    static ConverterCache cache;
    std::unique_ptr<Converter>& slot = cache[codePage];
    if (!slot) {
        const QByteArray unicode = QByteArrayLiteral("UTF-16LE");
        slot = direction == Direction::ToUnicode
                   ? std::make_unique<Converter>(unicode, iconvName(codePage))
                   : std::make_unique<Converter>(iconvName(codePage), unicode);
    }
    return *slot;
}

const Converter& decoder(int codePage)
{
    return converter<Direction::ToUnicode>(codePage);
}
const Converter& encoder(int codePage)
{
    return converter<Direction::FromUnicode>(codePage);
}

} // namespace

bool IsSupported(int codePage)
{
    // Zero and negative pages, such as CodePageOfCharset's "none", are refused before any
    // converter opens. Both directions must open for a page to count as supported.
    return codePage > 0 && decoder(codePage).valid() && encoder(codePage).valid();
}

QString ToUnicode(int codePage, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    if (!IsSupported(codePage))
        codePage = 1252;
    const Converter& converter = decoder(codePage);
    converter.reset();
    // Room for one UTF-16 unit per input byte plus slack, which single-byte pages never exceed.
    // The sizes below are in bytes, two per unit.
    QString text(bytes.size() + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = size_t(text.size()) * 2;
    while (inLeft > 0) {
        // A return other than -1 means all remaining input was converted.
        if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        // The output is full: double the buffer and resume at the same written position.
        if (errno == E2BIG) {
            const qsizetype written = (out - reinterpret_cast<char*>(text.data())) / 2;
            text.resize(text.size() * 2);
            out = reinterpret_cast<char*>(text.data() + written);
            outLeft = size_t(text.size() - written) * 2;
            continue;
        }
        // An invalid or truncated sequence: one replacement character per byte.
        if (outLeft < 2) {
            const qsizetype written = (out - reinterpret_cast<char*>(text.data())) / 2;
            text.resize(text.size() + 16);
            out = reinterpret_cast<char*>(text.data() + written);
            outLeft = size_t(text.size() - written) * 2;
        }
        const char16_t replacement = u'\xFFFD';
        memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
        // Skip one byte and reset. For example, the UTF-8 bytes C3 28 give U+FFFD followed by '('.
        ++in;
        --inLeft;
        converter.reset();
    }
    // Trims the string to the units actually written.
    text.resize((out - reinterpret_cast<char*>(text.data())) / 2);
    return text;
}

QByteArray FromUnicode(int codePage, QStringView text, bool* lossless)
{
    if (lossless)
        *lossless = true;
    if (text.isEmpty())
        return {};
    if (codePage == 65001) {
        // Lone surrogates cannot be written in UTF-8; they become "?". The
        // text is copied only when it has one.
        const auto isLone = [&text](qsizetype i) {
            // A high surrogate is lone without a following low one; a low surrogate is lone
            // without a preceding high one.
            const QChar ch = text.at(i);
            if (ch.isHighSurrogate())
                return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
            return ch.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate());
        };
        qsizetype first = 0;
        // Finds the first lone surrogate; when there is none, the view converts directly without a
        // copy.
        while (first < text.size() && !isLone(first))
            ++first;
        if (first == text.size())
            return text.toUtf8();
        QString copy = text.toString();
        for (qsizetype i = first; i < copy.size(); ++i) {
            // isLone reads the original text, so replacing one unit does not change the verdict on
            // its neighbour: "a", U+D800, "b" becomes "a?b".
            if (isLone(i))
                copy[i] = QLatin1Char('?');
        }
        if (lossless)
            *lossless = false;
        return copy.toUtf8();
    }
    if (!IsSupported(codePage))
        codePage = 1252;
    const Converter& converter = encoder(codePage);
    converter.reset();
    // Two bytes per UTF-16 unit plus slack, which is enough for double-byte pages; grow doubles
    // the buffer otherwise.
    QByteArray bytes(text.size() * 2 + 8, Qt::Uninitialized);
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
    size_t inLeft = size_t(text.size()) * 2;
    char* out = bytes.data();
    size_t outLeft = size_t(bytes.size());
    auto grow = [&] {
        const qsizetype written = out - bytes.data();
        bytes.resize(bytes.size() * 2 + 16);
        out = bytes.data() + written;
        outLeft = size_t(bytes.size() - written);
    };
    while (inLeft > 0) {
        if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // A character the code page lacks (or a lone surrogate): write "?"
        // and go on after the whole character.
        if (lossless)
            *lossless = false;
        if (outLeft < 1)
            grow();
        *out++ = '?';
        --outLeft;
        // Skips the whole character, both units of a valid pair or else one unit, so a single '?'
        // stands for one character.
        const auto* unit = reinterpret_cast<const char16_t*>(in);
        const bool pair =
            inLeft >= 4 && QChar::isHighSurrogate(unit[0]) && QChar::isLowSurrogate(unit[1]);
        in += pair ? 4 : 2;
        inLeft -= pair ? 4 : 2;
        converter.reset();
    }
    // Flush any shift state.
    if (outLeft < 16)
        grow();
    // For stateful encodings this writes the sequence that returns to the initial state; 16 bytes
    // of room are kept for it.
    iconv(converter.handle(), nullptr, nullptr, &out, &outLeft);
    bytes.resize(out - bytes.data());
    return bytes;
}

int CommentCodePage()
{
    // Outside Windows, the archiver's comment text is UTF-8.
    return 65001;
}

} // namespace platform::codepage
