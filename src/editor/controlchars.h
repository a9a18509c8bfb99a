#pragma once

#include <QString>
#include <QStringView>

namespace editor
{

// Characters that never belong in an archive comment: a console or an older
// viewer acts on them instead of showing them. ESC could forge colours or the
// archiver's key-redefinition sequence, BEL rings, SUB ends the text for
// DOS-era viewers, the bidirectional controls reorder what follows them.
//
// Forbidden: every C0 control except TAB, LF and CR (so NUL, BEL, VT, FF,
// SUB, ESC, ...), DEL, the C1 controls U+0080-U+009F, the bidirectional
// embeddings and overrides U+202A-U+202E, the isolates U+2066-U+2069 and the
// object replacement character U+FFFC.
constexpr bool IsForbiddenControl(char32_t ch)
{
    if (ch < 0x20)
        return ch != u'\t' && ch != u'\n' && ch != u'\r';
    if (ch >= 0x7F && ch <= 0x9F)
        return true;
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069) || ch == 0xFFFC;
}

// The text without its forbidden controls (see IsForbiddenControl); the
// string is shared, not copied, when it holds none.
QString StripControlCharacters(const QString& text);

// True when the text holds at least one forbidden control.
bool ContainsForbiddenControl(QStringView text);

} // namespace editor
