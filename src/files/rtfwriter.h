#pragma once

#include <QByteArray>

class QTextDocument;

namespace files
{

// Writes the whole document as RTF the way the Windows rich-edit control does
// (\ansicpg1251, a font table in which every font carries \fcharset204, a
// colour table, \cf \f \fs at every change, \par after every line), so that
// WordPad and the rich-edit control read it. Characters of code page 1251 are
// written as ASCII or \'hh, all others as \uN? (UTF-16 units), so nothing is
// lost or replaced by a lookalike. Text without a foreground colour is
// written as \cf0, the reader's default colour.
QByteArray WriteRtf(const QTextDocument& document);

} // namespace files
