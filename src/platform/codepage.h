#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform::codepage
{

// Conversion between Unicode and Windows code pages (1250-1258, 874, 437,
// 850, 866, the double-byte 932/936/949/950, and 65001 for UTF-8).
//
// On Windows the system's own tables do the work; elsewhere iconv does, under
// the code pages' "CPnnn" names.

// True when `codePage` can be converted here.
bool IsSupported(int codePage);

// Decodes `bytes` in `codePage`. Bytes that do not decode become U+FFFD.
// An unsupported code page decodes as Windows-1252.
QString ToUnicode(int codePage, QByteArrayView bytes);

// Encodes `text` in `codePage`. Characters the code page lacks become "?";
// `lossless`, when given, tells whether every character was kept.
QByteArray FromUnicode(int codePage, QStringView text, bool* lossless = nullptr);

// Whether one character can be written in `codePage` as it is.
bool CanEncode(int codePage, char32_t character);

// Code page of a font's RTF/GDI character set number (0 ANSI, 204 Cyrillic,
// 238 Eastern European, 128 Shift-JIS, ...), or 0 when the set names none.
int CodePageOfCharset(int charset);

// The code page of the archiver's comment text: the OEM code page on Windows,
// UTF-8 for the archiver on other systems.
int CommentCodePage();

} // namespace platform::codepage
