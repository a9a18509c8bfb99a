/*
 * Renders file names for messages and terminals, and compares two names by file identity.
 * ShownName escapes each UTF-16 unit that a terminal or a text layout acts on. ShownBytes walks
 * raw bytes, passes each run of valid UTF-8 through ShownName and writes every other byte as
 * "\xHH". IsSameFile compares the device and node of two StampOf results.
 */
#include "platform/filenames.h"

#include "platform/filestamp.h"

#include <QDir>

namespace platform
{

namespace
{

// What a terminal or a text layout acts on: C0 and C1 controls, DEL, the
// bidirectional formatting characters and the line and paragraph separators.
bool actsOnTerminal(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x061C || ch == 0x200E ||
           ch == 0x200F || (ch >= 0x2028 && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
}

void appendEscaped(QString& out, char16_t ch)
{
    switch (ch) {
    case 0x1B:
        out += u"\\e";
        return;
    case u'\n':
        out += u"\\n";
        return;
    case u'\r':
        out += u"\\r";
        return;
    case u'\t':
        out += u"\\t";
        return;
    case 0x07:
        out += u"\\a";
        return;
    case 0x08:
        out += u"\\b";
        return;
    case 0x0C:
        out += u"\\f";
        return;
    case 0x0B:
        out += u"\\v";
        return;
    default:
        break;
    }
    if (ch < 0x100)
        out += QStringLiteral("\\x%1").arg(uint(ch), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(uint(ch), 4, 16, QLatin1Char('0'));
}

// The length of the valid UTF-8 sequence at `at`, 0 when there is none.
qsizetype utf8Sequence(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(at);
    // ASCII is one byte; lead bytes 0x80–0xC1 and 0xF5–0xFF fall to the else branch and give 0.
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is invalid, so its bytes are escaped one by
    // one.
    if (at + length > bytes.size())
        return 0;
    // Example: E0 80 80 builds the value 0 with length 3, which is below 0x800 and so refused;
    // two-byte overlong forms never get here, since leads C0 and C1 are rejected above.
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
        (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QString ShownName(const QString& name)
{
    const QString native = QDir::toNativeSeparators(name);
    QString out;
    out.reserve(native.size());
    for (const QChar ch : native) {
        if (actsOnTerminal(ch.unicode()))
            appendEscaped(out, ch.unicode());
        else
            out += ch;
    }
    return out;
}

QString ShownBytes(QByteArrayView bytes)
{
    QString out;
    qsizetype from = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // A valid sequence only advances `at`; the pending run from `from` is converted once, when
        // a bad byte or the end is reached.
        if (const qsizetype length = utf8Sequence(bytes, at)) {
            at += length;
            continue;
        }
        out += ShownName(QString::fromUtf8(bytes.sliced(from, at - from)));
        // Example: the bytes "a", FF, "b" give "a", then "\xff", then "b" from the final flush.
        out += QStringLiteral("\\x%1").arg(uint(uchar(bytes[at])), 2, 16, QLatin1Char('0'));
        from = ++at;
    }
    out += ShownName(QString::fromUtf8(bytes.sliced(from)));
    return out;
}

bool IsSameFile(const QString& first, const QString& second)
{
    const FileStamp one = StampOf(first);
    const FileStamp other = StampOf(second);
    // An invalid stamp never matches, so a missing file is never the same as anything.
    return one.valid && other.valid && one.device == other.device && one.node == other.node;
}

} // namespace platform
