/*
 * Builds, per code page, a 256-entry table from byte to UTF-16 character and a reverse table from
 * character to byte, and tells which code pages are multi-byte. Each table is built on its first
 * request under one shared mutex, then kept in a static map for the rest of the run; the
 * references handed out stay valid because every table sits behind its own unique_ptr. The reverse
 * table is built from the forward one.
 */
#include "files/rtfcodepages.h"

#include "platform/codepage.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <map>
#include <memory>

namespace files::rtfdetail
{

// ISO-2022 code pages 50220 to 50229 are counted through the range test in the default branch.
bool IsMultiByteCodePage(int codePage)
{
    switch (codePage) {
    case 932:   // Shift-JIS
    case 936:   // GBK
    case 949:   // Unified Hangul
    case 950:   // Big5
    case 1361:  // Johab
    case 20932: // EUC-JP
    case 51932:
    case 51936:
    case 51949:
    case 52936: // HZ
    case 54936: // GB18030
    case 65000: // UTF-7
    case 65001: // UTF-8
        return true;
    default:
        return codePage >= 50220 && codePage <= 50229; // ISO-2022
    }
}

namespace
{

QMutex& tableMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

const std::array<char16_t, 256>& SingleByteTable(int codePage)
{
    static std::map<int, std::unique_ptr<std::array<char16_t, 256>>> tables;
    QMutexLocker lock(&tableMutex());
    auto& slot = tables[codePage];
    if (!slot) {
        slot = std::make_unique<std::array<char16_t, 256>>();
        auto& table = *slot;
        for (int byte = 0; byte < 0x80; ++byte)
            table[byte] = char16_t(byte);
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char raw = char(byte);
            const QString decoded =
                platform::codepage::ToUnicode(codePage, QByteArrayView(&raw, 1));
            // A byte that decodes to nothing, or to more than one UTF-16 unit, becomes U+FFFD.
            table[byte] = decoded.size() == 1 ? decoded.at(0).unicode() : char16_t(0xFFFD);
        }
    }
    return *slot;
}

const std::array<std::uint8_t, 65536>& SingleByteReverseTable(int codePage)
{
    static std::map<int, std::unique_ptr<std::array<std::uint8_t, 65536>>> tables;
    // Fetched before the lock is taken: SingleByteTable locks the same mutex, and a QMutex is not
    // recursive.
    const std::array<char16_t, 256>& forward = SingleByteTable(codePage);
    QMutexLocker lock(&tableMutex());
    auto& slot = tables[codePage];
    if (!slot) {
        slot = std::make_unique<std::array<std::uint8_t, 65536>>();
        // Zero means that no byte maps to the character. Entries below 0x80 also stay zero.
        slot->fill(0);
        // Only characters that come back unchanged are taken: the writer must
        // never swap a character for a lookalike.
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char16_t ch = forward[byte];
            // When two bytes decode to the same character, the lower byte keeps the slot.
            if (ch != 0xFFFD && ch >= 0x80 && (*slot)[ch] == 0)
                (*slot)[ch] = std::uint8_t(byte);
        }
    }
    return *slot;
}

} // namespace files::rtfdetail
