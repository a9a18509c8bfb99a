#pragma once

#include "editor/colorvalue.h"
#include "editor/commentdocument.h"

#include <QTextBlock>

#include <vector>

namespace editor
{

// Colours of the character formats met so far, by format index. A document has
// few distinct formats however many fragments it has, and reading the brush
// out of a format is the costly part of a walk over the fragments. Indices
// hold only while the document is not cleared: use one for one walk.
class FormatColors
{
public:
    ColorValue of(const QTextFragment& fragment)
    {
        return lookup(fragment.charFormatIndex(), [&] { return fragment.charFormat(); });
    }
    // The colour of the line break before `block`: the format the block starts with.
    ColorValue ofBlock(const QTextBlock& block)
    {
        return lookup(block.charFormatIndex(), [&] { return block.charFormat(); });
    }

private:
    template <typename ReadFormat> ColorValue lookup(int index, ReadFormat readFormat)
    {
        if (index == m_lastIndex)
            return m_lastColor;
        if (index < 0)
            return CommentDocument::ColorOf(readFormat());
        const auto slot = std::size_t(index);
        if (slot >= m_known.size()) {
            m_known.resize(slot + 1, false);
            m_colors.resize(slot + 1);
        }
        if (!m_known[slot]) {
            m_colors[slot] = CommentDocument::ColorOf(readFormat());
            m_known[slot] = true;
        }
        m_lastIndex = index;
        m_lastColor = m_colors[slot];
        return m_lastColor;
    }

    std::vector<ColorValue> m_colors;
    std::vector<bool> m_known;
    int m_lastIndex = -1;
    ColorValue m_lastColor = 0;
};

} // namespace editor
