#pragma once

// The comment encoder done the slow, literal way: a one-character selection
// moved over the editor, reading the colour and the text of each selection.
// Tests hold the fast encoder against it; the benchmark times both.

#include "editor/commentdocument.h"
#include "editor/palette.h"

#include <QString>
#include <QWidget>

#include <algorithm>

namespace reference
{

inline qint32 SelColorValue(const editor::CommentDocument& rtb)
{
    const std::optional<editor::ColorValue> color = rtb.SelColor();
    Q_ASSERT(color.has_value()); // one character, or an empty selection
    return color.value_or(-1);
}

// `text` is the editor's Text as read before the walk; `view`, when given, is
// hidden during the walk and shown after it. `iterations`, when not negative,
// stops the walk early (the benchmark times a part of a long walk).
inline QString WalkSelection(editor::CommentDocument& rtb, const QString& text,
                             QWidget* view = nullptr, int iterations = -1)
{
    const QString indent = QStringLiteral("\x1b[4C");
    const int length = int(rtb.Text().size());
    rtb.SetSelStart(0);
    if (view)
        view->setVisible(false);
    qint32 lookAhead = 0;
    QString code;
    bool coloured = false; // some colour sequence was written
    QString accumulator = indent;

    const int last = iterations < 0 ? length : std::min(length, iterations - 1);
    for (int i = 0; i <= last; ++i) {
        const qint32 back = SelColorValue(rtb);
        rtb.SetSelStart(i);
        rtb.SetSelLength(1);
        if (back != lookAhead) {
            const qint32 now = SelColorValue(rtb);
            if ((now == editor::DefaultTextColor || now == 0) && !code.isEmpty()) {
                // Back to the editor's own colour: the console's, after a reset.
                code.clear();
                accumulator += QStringLiteral("\x1b[0m");
            } else {
                for (const editor::PaletteEntry& entry : editor::Palette) {
                    if (now == entry.ColorValue) {
                        code = QString::fromLatin1(entry.EscapeCode);
                        break;
                    }
                }
                accumulator += code;
                coloured = coloured || !code.isEmpty();
            }
        }
        rtb.SetSelStart(i + 1);
        rtb.SetSelLength(1);
        lookAhead = SelColorValue(rtb);
        rtb.SetSelStart(i);
        rtb.SetSelLength(1);

        // A line break is written once, at its CR, as CR LF and the indent;
        // its LF adds nothing more. A lone LF is copied.
        const bool atCr = i < text.size() && text.at(i) == QLatin1Char('\r');
        const bool atBreakLf = i > 0 && i < text.size() && text.at(i) == QLatin1Char('\n') &&
                               text.at(i - 1) == QLatin1Char('\r');
        if (atCr)
            accumulator += QStringLiteral("\r\n") + indent;
        else if (!atBreakLf)
            accumulator += rtb.SelText();
    }

    // The comment's colour ends with it.
    if (coloured && last == length)
        accumulator += QStringLiteral("\x1b[0m");

    if (view)
        view->setVisible(true);
    return accumulator;
}

} // namespace reference
