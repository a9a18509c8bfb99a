#pragma once

#include <array>
#include <cstdint>

namespace files::rtfdetail
{

// Code-page helpers shared by the RTF reader and writer.

// True for the code pages in which one character may take more than one byte
// (the East Asian double-byte pages, UTF-8, ...).
bool IsMultiByteCodePage(int codePage);

// Byte -> UTF-16 table of a single-byte code page (bytes below 0x80 map to
// themselves; bytes the page lacks map to U+FFFD). Built once per page.
const std::array<char16_t, 256>& SingleByteTable(int codePage);

// UTF-16 -> byte table of a single-byte code page: 0 where the page has no
// byte of its own for the character (ASCII is not in it). Built once per page.
const std::array<std::uint8_t, 65536>& SingleByteReverseTable(int codePage);

} // namespace files::rtfdetail
