#pragma once

#include <QHashFunctions>
#include <QString>
#include <QTextCharFormat>

namespace editor
{

// Qt hashes a text format's list of font families by its type alone, so in a
// document with thousands of families every new format is compared with all
// the others (reading a file with 40 000 fonts took minutes). Each family the
// program sets goes with this key, an int property holding the family's
// hash, which Qt does hash: formats with different families then land in
// different buckets.
inline constexpr int FontFamilyKey = QTextFormat::UserProperty + 1;

inline void SetFontFamily(QTextCharFormat& format, const QString& family)
{
    format.setFontFamilies({family});
    format.setProperty(FontFamilyKey, int(qHash(family)));
}

} // namespace editor
