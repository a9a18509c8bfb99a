#pragma once

#include "editor/colorvalue.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QString>

#include <array>
#include <optional>

namespace editor
{

// One of the seven comment colours.
struct PaletteEntry {
    int ColorIndex;          // 1..7: menu item, drop-down entry and swatch number
    const char* Entry;       // entry name: "White", "Red", ...
    qint32 ColorValue;       // 0x00BBGGRR
    const char* EscapeCode;  // ESC "[1;3" digit "m"
    const char* StatusName;  // status panel 3 and the drop-down entry (source text)
    const char* MenuItem;    // object name of the colours-menu item
    const char* MenuCaption; // with "&" before the accelerator letter (source text)
    Qt::Key ShortcutKey;

    // The names in the interface's language.
    QString statusName() const
    {
        return QCoreApplication::translate("editor::Palette", StatusName);
    }
    QString dropDownText() const { return statusName(); }
    QString menuCaption() const
    {
        return QCoreApplication::translate("editor::Palette", MenuCaption);
    }
    QByteArray escapeCode() const { return QByteArray(EscapeCode); }
};

inline constexpr int PaletteSize = 7;

// The constant table, in ColorIndex order. Every use of colour goes through it.
inline constexpr std::array<PaletteEntry, PaletteSize> Palette{{
    {1, "White", 0xFFFFFF, "\x1b[1;37m", QT_TRANSLATE_NOOP("editor::Palette", "Белый"),
     "mnuEdit_White", QT_TRANSLATE_NOOP("editor::Palette", "&Белый"), Qt::Key_F2},
    {2, "Red", 0x0000FF, "\x1b[1;31m", QT_TRANSLATE_NOOP("editor::Palette", "Красный"),
     "mnuEdit_Red", QT_TRANSLATE_NOOP("editor::Palette", "&Красный"), Qt::Key_F3},
    {3, "Yellow", 0x00FFFF, "\x1b[1;33m", QT_TRANSLATE_NOOP("editor::Palette", "Желтый"),
     "mnuEdit_Yellow", QT_TRANSLATE_NOOP("editor::Palette", "&Желтый"), Qt::Key_F4},
    {4, "Green", 0x00FF00, "\x1b[1;32m", QT_TRANSLATE_NOOP("editor::Palette", "Зеленый"),
     "mnuEdit_Green", QT_TRANSLATE_NOOP("editor::Palette", "&Зеленый"), Qt::Key_F5},
    {5, "DarkBlue", 0xFF0000, "\x1b[1;34m", QT_TRANSLATE_NOOP("editor::Palette", "Синий"),
     "mnuEdit_DarkBlue", QT_TRANSLATE_NOOP("editor::Palette", "&Синий"), Qt::Key_F6},
    {6, "Violet", 0xFF00FF, "\x1b[1;35m", QT_TRANSLATE_NOOP("editor::Palette", "Фиолетовый"),
     "mnuEdit_Violet", QT_TRANSLATE_NOOP("editor::Palette", "&Фиолетовый"), Qt::Key_F7},
    {7, "Blue", 0xFFFF00, "\x1b[1;36m", QT_TRANSLATE_NOOP("editor::Palette", "Голубой"),
     "mnuEdit_Blue", QT_TRANSLATE_NOOP("editor::Palette", "&Голубой"), Qt::Key_F8},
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
