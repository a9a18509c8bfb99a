#include "app/mnemonics.h"

#include <iterator>

namespace app
{

namespace
{

// The keys of the letter rows, and the grave key, in both layouts, in the
// same order. The Russian layout's letters, "ёйцукенгшщзхъ фывапролджэ
// ячсмитьбю", are written as code points: they are no text for the user.
constexpr char16_t Latin[] = u"`qwertyuiop[]asdfghjkl;'zxcvbnm,.";
constexpr char16_t Cyrillic[] = u"\u0451\u0439\u0446\u0443\u043a\u0435\u043d\u0433\u0448\u0449"
                                u"\u0437\u0445\u044a\u0444\u044b\u0432\u0430\u043f\u0440\u043e"
                                u"\u043b\u0434\u0436\u044d\u044f\u0447\u0441\u043c\u0438\u0442"
                                u"\u044c\u0431\u044e";
static_assert(sizeof(Latin) == sizeof(Cyrillic));

} // namespace

QChar SameKeyOtherLayout(QChar typed)
{
    const char16_t lower = typed.toLower().unicode();
    for (std::size_t i = 0; i + 1 < std::size(Latin); ++i) {
        if (Latin[i] == lower)
            return QChar(Cyrillic[i]);
        if (Cyrillic[i] == lower)
            return QChar(Latin[i]);
    }
    return {};
}

QChar MnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1).toUpper();
        ++i; // "&&" is an ampersand
    }
    return {};
}

bool MnemonicAnswers(const QString& caption, QChar typed)
{
    const QChar mnemonic = MnemonicOf(caption);
    if (mnemonic.isNull() || typed.isNull())
        return false;
    if (typed.toUpper() == mnemonic)
        return true;
    const QChar other = SameKeyOtherLayout(typed);
    return !other.isNull() && other.toUpper() == mnemonic;
}

} // namespace app
