#include "editor/formatting.h"

#include "editor/commentdocument.h"
#include "editor/fontfamily.h"
#include "editor/palette.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

#include <vector>

namespace editor
{

void ApplyColor(CommentDocument& document, int colorIndex)
{
    document.SetSelColor(PaletteAt(colorIndex).ColorValue);
}

namespace
{

// True when every character, line breaks included, is in the comment font and
// size already, as in every comment file the program writes: setting them
// again would change nothing but cost a layout of the whole text.
bool InCommentFont(const QTextDocument& document)
{
    const QVariant family(QStringList{CommentFontName()});
    const QVariant familyKey(int(qHash(CommentFontName())));
    std::vector<signed char> known; // by format index: -1 unknown, 0 no, 1 yes
    // `format` is read only for a format index not met before.
    auto check = [&](int index, auto format) {
        if (index >= 0 && std::size_t(index) < known.size() && known[std::size_t(index)] >= 0)
            return known[std::size_t(index)] == 1;
        const QTextCharFormat f = format();
        const bool inFont = f.property(QTextFormat::FontFamilies) == family &&
                            f.property(FontFamilyKey) == familyKey &&
                            f.hasProperty(QTextFormat::FontPointSize) &&
                            f.doubleProperty(QTextFormat::FontPointSize) == CommentFontSize;
        if (index >= 0) {
            if (std::size_t(index) >= known.size())
                known.resize(std::size_t(index) + 1, -1);
            known[std::size_t(index)] = inFont ? 1 : 0;
        }
        return inFont;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!check(block.charFormatIndex(), [&] { return block.charFormat(); }))
            return false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!check(fragment.charFormatIndex(), [&] { return fragment.charFormat(); }))
                return false;
        }
    }
    return true;
}

} // namespace

void NormalizeFont(CommentDocument& document)
{
    if (!InCommentFont(*document.document())) {
        document.SetSelStart(0);
        document.SetSelLength(document.TextLength());
        document.SetSelFont(CommentFontName(), CommentFontSize);
    }
    document.SetSelStart(document.TextLength());
}

StatusBarView RefreshStatusBar(const CommentDocument& document, QString& colorName)
{
    StatusBarView view;
    // Written as the interface's language writes numbers (the default locale).
    view.lengthText = QStringLiteral("  ") + QLocale().toString(document.TextLength());
    view.swatchIndex = 1;
    if (const int entry = FindPaletteEntry(document.SelColor()); entry != 0) {
        colorName = PaletteAt(entry).statusName();
        view.swatchIndex = entry;
    }
    view.colorText = QStringLiteral("  ") + colorName;
    return view;
}

} // namespace editor
