#pragma once

#include "editor/colorvalue.h"

#include <QKeySequence>
#include <QString>

#include <array>
#include <optional>

namespace editor
{

// One of the seven comment colours.
struct PaletteEntry {
    int ColorIndex;              // 1..7: menu item, drop-down entry and swatch number
    const char* Entry;           // entry name: "White", "Red", ...
    qint32 ColorValue;           // 0x00BBGGRR
    const char* EscapeCode;      // ESC "[1;3" digit "m"
    const char16_t* StatusName;  // status panel 3 and the drop-down entry
    const char* MenuItem;        // object name of the colours-menu item
    const char16_t* MenuCaption; // with "&" before the accelerator letter
    Qt::Key ShortcutKey;

    QString statusName() const { return QString::fromUtf16(StatusName); }
    QString dropDownText() const { return statusName(); }
    QString menuCaption() const { return QString::fromUtf16(MenuCaption); }
    QByteArray escapeCode() const { return QByteArray(EscapeCode); }
};

inline constexpr int PaletteSize = 7;

// The constant table, in ColorIndex order. Every use of colour goes through it.
inline constexpr std::array<PaletteEntry, PaletteSize> Palette{{
    {1, "White", 0xFFFFFF, "\x1b[1;37m", u"Белый", "mnuEdit_White", u"&Белый", Qt::Key_F2},
    {2, "Red", 0x0000FF, "\x1b[1;31m", u"Красный", "mnuEdit_Red", u"&Красный", Qt::Key_F3},
    {3, "Yellow", 0x00FFFF, "\x1b[1;33m", u"Желтый", "mnuEdit_Yellow", u"&Желтый", Qt::Key_F4},
    {4, "Green", 0x00FF00, "\x1b[1;32m", u"Зеленый", "mnuEdit_Green", u"&Зеленый", Qt::Key_F5},
    {5, "DarkBlue", 0xFF0000, "\x1b[1;34m", u"Синий", "mnuEdit_DarkBlue", u"&Синий", Qt::Key_F6},
    {6, "Violet", 0xFF00FF, "\x1b[1;35m", u"Фиолетовый", "mnuEdit_Violet", u"&Фиолетовый",
     Qt::Key_F7},
    {7, "Blue", 0xFFFF00, "\x1b[1;36m", u"Голубой", "mnuEdit_Blue", u"&Голубой", Qt::Key_F8},
}};

// Entry for a ColorIndex of 1..7 (callers never pass another index).
inline const PaletteEntry& PaletteAt(int colorIndex)
{
    Q_ASSERT(colorIndex >= 1 && colorIndex <= PaletteSize);
    return Palette[std::size_t(colorIndex - 1)];
}

// ColorIndex of the entry whose ColorValue equals `reported` in all bits, or 0.
// No value (the report of a mixed selection) has no entry.
constexpr int FindPaletteEntry(std::optional<ColorValue> reported)
{
    if (!reported)
        return 0;
    for (const PaletteEntry& entry : Palette)
        if (entry.ColorValue == *reported)
            return entry.ColorIndex;
    return 0;
}

} // namespace editor
