#pragma once

#include "editor/colorvalue.h"
#include "editor/palette.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstddef>

// The comment the benchmarks measure: `lines` lines of 62 characters (Latin
// and Cyrillic) and a line break, 64 characters a line, the colour changing
// every 8 characters. The colours go round `colourCycle` steps: the seven
// palette colours, then (for a cycle over 7) greys outside the palette. Every
// run takes `base` with its colour set over it.
inline void FillBenchComment(QTextDocument& document, int lines, int colourCycle = 9,
                             const QTextCharFormat& base = {})
{
    const QString letters =
        QStringLiteral("Tintnote colours comments. Цветной комментарий для архива! ");
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    int position = 0;
    int colourStep = 0;
    QString chunk;
    for (int line = 0; line < lines; ++line) {
        for (int k = 0; k < 64; ++k, ++position) {
            if (k < 62)
                chunk += letters.at(position % letters.size());
            else if (k == 62)
                chunk += QStringLiteral("\r\n");
            if (position % 8 == 7) {
                const int step = colourStep++ % colourCycle;
                QTextCharFormat format = base;
                format.setForeground(editor::ToQColor(
                    step < 7 ? editor::Palette[std::size_t(step)].ColorValue : 0x808080 + step));
                cursor.insertText(chunk, format);
                chunk.clear();
            }
        }
    }
    cursor.endEditBlock();
}
