#include "platform/codepage.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <iconv.h>

#include <memory>
#include <unordered_map>
#endif

namespace platform::codepage
{

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 2:
        return 0; // symbol: no code page
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932; // Shift-JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Eastern European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0;
    }
}

#ifdef Q_OS_WIN

bool IsSupported(int codePage)
{
    return codePage == CP_UTF8 || IsValidCodePage(UINT(codePage));
}

QString ToUnicode(int codePage, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    if (!IsSupported(codePage))
        codePage = 1252;
    const int size = int(bytes.size());
    const int needed = MultiByteToWideChar(UINT(codePage), 0, bytes.data(), size, nullptr, 0);
    QString text(needed, Qt::Uninitialized);
    MultiByteToWideChar(UINT(codePage), 0, bytes.data(), size,
                        reinterpret_cast<wchar_t*>(text.data()), needed);
    return text;
}

QByteArray FromUnicode(int codePage, QStringView text, bool* lossless)
{
    if (lossless)
        *lossless = true;
    if (text.isEmpty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = int(text.size());
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPtr = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int needed =
        WideCharToMultiByte(UINT(codePage), flags, wide, size, nullptr, 0, "?", usedDefaultPtr);
    QByteArray bytes(needed, Qt::Uninitialized);
    WideCharToMultiByte(UINT(codePage), flags, wide, size, bytes.data(), needed, "?",
                        usedDefaultPtr);
    if (lossless)
        *lossless = !usedDefault;
    return bytes;
}

int CommentCodePage()
{
    return int(GetOEMCP());
}

#else

namespace
{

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
    void reset() const { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_handle;
};

// The converters opened so far, by code page; closed when the program exits.
// Used from the GUI thread only.
using ConverterCache = std::unordered_map<int, std::unique_ptr<Converter>>;

enum class Direction { ToUnicode, FromUnicode };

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
    QString text(bytes.size() + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = size_t(text.size()) * 2;
    while (inLeft > 0) {
        if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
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
        ++in;
        --inLeft;
        converter.reset();
    }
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
            const QChar ch = text.at(i);
            if (ch.isHighSurrogate())
                return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
            return ch.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate());
        };
        qsizetype first = 0;
        while (first < text.size() && !isLone(first))
            ++first;
        if (first == text.size())
            return text.toUtf8();
        QString copy = text.toString();
        for (qsizetype i = first; i < copy.size(); ++i) {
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
    iconv(converter.handle(), nullptr, nullptr, &out, &outLeft);
    bytes.resize(out - bytes.data());
    return bytes;
}

int CommentCodePage()
{
    return 65001;
}

#endif

bool CanEncode(int codePage, char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    bool lossless = false;
    FromUnicode(codePage, text, &lossless);
    return lossless;
}

} // namespace platform::codepage
