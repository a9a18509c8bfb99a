#pragma once

// Windows only: Qt's UTF-16 text as the wide strings of the Win32 API.

#include <QString>
#include <QStringView>

namespace platform
{

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide strings are UTF-16");

// The text as a NUL-terminated wide string, valid while `text` lives unchanged.
inline const wchar_t* Wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The characters of `text` (not NUL-terminated: pass its size along).
inline const wchar_t* WideChars(QStringView text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The characters of `text` for the system to write into.
inline wchar_t* WideBuffer(QString& text)
{
    return reinterpret_cast<wchar_t*>(text.data());
}

} // namespace platform
