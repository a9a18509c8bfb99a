#include "editor/formatting.h"

#include "editor/commentdocument.h"
#include "editor/palette.h"

namespace editor
{

void ApplyColor(CommentDocument& document, int colorIndex)
{
    document.SetSelColor(PaletteAt(colorIndex).ColorValue);
}

void NormalizeFont(CommentDocument& document)
{
    document.SetSelStart(0);
    document.SetSelLength(document.TextLength());
    document.SetSelFontName(CommentFontName());
    document.SetSelFontSize(CommentFontSize);
    document.SetSelStart(document.TextLength());
}

StatusBarView RefreshStatusBar(const CommentDocument& document, QString& colorName)
{
    StatusBarView view;
    view.lengthText = QStringLiteral("  ") + QString::number(document.TextLength());
    view.swatchIndex = 1;
    if (const int entry = FindPaletteEntry(document.SelColor()); entry != 0) {
        colorName = PaletteAt(entry).statusName();
        view.swatchIndex = entry;
    }
    view.colorText = QStringLiteral("  ") + colorName;
    return view;
}

} // namespace editor
