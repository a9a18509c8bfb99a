#include "editor/controlchars.h"

#include <algorithm>

namespace editor
{

bool ContainsForbiddenControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return IsForbiddenControl(ch.unicode()); });
}

QString StripControlCharacters(const QString& text)
{
    if (!ContainsForbiddenControl(text))
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        // All forbidden characters lie in the BMP, so no surrogate is one.
        if (!IsForbiddenControl(ch.unicode()))
            result.append(ch);
    }
    return result;
}

} // namespace editor
