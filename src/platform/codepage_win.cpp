// Code pages on Windows: the system's own tables.
#include "platform/codepage.h"

#include "platform/widestring.h"

#include <qt_windows.h>

namespace platform::codepage
{

bool IsSupported(int codePage)
{
    // CP_UTF8 is accepted explicitly, alongside the pages the system reports as valid.
    return codePage == CP_UTF8 || IsValidCodePage(UINT(codePage));
}

QString ToUnicode(int codePage, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    if (!IsSupported(codePage))
        codePage = 1252;
    const int size = int(bytes.size());
    // The first call only measures the length; the second fills a buffer of exactly that many
    // units.
    const int needed = MultiByteToWideChar(UINT(codePage), 0, bytes.data(), size, nullptr, 0);
    QString text(needed, Qt::Uninitialized);
    MultiByteToWideChar(UINT(codePage), 0, bytes.data(), size, WideBuffer(text), needed);
    return text;
}

QByteArray FromUnicode(int codePage, QStringView text, bool* lossless)
{
    if (lossless)
        *lossless = true;
    if (text.isEmpty())
        return {};
    const wchar_t* wide = WideChars(text);
    const int size = int(text.size());
    BOOL usedDefault = FALSE;
    // Only pages other than UTF-8 are given WC_NO_BEST_FIT_CHARS and asked about the default
    // character, so no character turns into a lookalike. For UTF-8, usedDefault stays FALSE and
    // lossless stays true.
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
    // The system's OEM code page.
    return int(GetOEMCP());
}

} // namespace platform::codepage
