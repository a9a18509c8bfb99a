#pragma once

#include <QChar>
#include <QString>

namespace app
{

// The letter on the same key of a PC keyboard in the other of the two
// layouts the program's users type in, US English (QWERTY) and Russian
// (ЙЦУКЕН), in lower case: 'f' <-> 'а', 'a' <-> 'ф', ',' <-> 'б'. Null for a
// character on no key of either.
QChar SameKeyOtherLayout(QChar typed);

// The accelerator letter of a caption, the one after a single '&', in upper
// case; null when it has none.
QChar MnemonicOf(const QString& caption);

// Whether `typed`, with Alt or in an open menu, chooses the item with this
// caption: its accelerator is the typed letter, or the letter on the same
// key in the other layout, so that a menu answers the key whichever layout is
// on.
bool MnemonicAnswers(const QString& caption, QChar typed);

} // namespace app
