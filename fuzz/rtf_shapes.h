#pragma once

// Generated comment files of shapes that once made reading slow: many fonts,
// many colours, many lines, a huge text, deep groups. Used by the corpus
// generator (rtf_corpus_gen) and by the benchmark.

#include <QByteArray>

#include <algorithm>
#include <utility>
#include <vector>

namespace rtfshapes
{

inline QByteArray Header()
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0");
}

// Runs of one character each go 64 to a line, far within the longest line.
inline QByteArray LineBreakAfter(int run)
{
    return run % 64 == 63 ? QByteArrayLiteral("\\par\r\n") : QByteArray();
}

// A font table of `fonts` entries, each used once by a short run of text.
inline QByteArray ManyFonts(int fonts)
{
    QByteArray rtf = Header() + "{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 Font" + QByteArray::number(i) +
               ";}";
    rtf += "}\r\n\\viewkind4\\uc1\\pard";
    for (int i = 0; i < fonts; ++i)
        rtf += "\\f" + QByteArray::number(i) + " \\'e0" + LineBreakAfter(i);
    rtf += "\\par\r\n}\r\n";
    return rtf;
}

// A colour table of `colors` entries, each used once.
inline QByteArray ManyColors(int colors)
{
    QByteArray rtf = Header() + "{\\colortbl ;";
    for (int i = 0; i < colors; ++i)
        rtf += "\\red" + QByteArray::number(i & 255) + "\\green" +
               QByteArray::number((i >> 8) & 255) + "\\blue" + QByteArray::number(i % 251) + ";";
    rtf += "}\r\n\\pard";
    for (int i = 1; i <= colors; ++i)
        rtf += "\\cf" + QByteArray::number(i) + " x" + LineBreakAfter(i);
    rtf += "\\par\r\n}\r\n";
    return rtf;
}

// `lines` coloured lines as the editor writes them, about `bytesPerLine` bytes each.
inline QByteArray ManyLines(int lines, int bytesPerLine = 30)
{
    QByteArray rtf = Header() +
                     "{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n{\\colortbl ;"
                     "\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}"
                     "\r\n\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    // "\cfN " + text + "\par\r\n" = 5 + text + 6 bytes.
    const int textBytes = bytesPerLine > 12 ? bytesPerLine - 11 : 1;
    const QByteArray text(textBytes, 'a');
    rtf.reserve(rtf.size() + qsizetype(lines) * (textBytes + 11) + 8);
    for (int i = 0; i < lines; ++i)
        rtf += "\\cf" + QByteArray::number(1 + i % 3) + ' ' + text + "\\par\r\n";
    rtf += "}\r\n";
    return rtf;
}

// One line of `characters` characters in the seven palette colours, the
// colour changing every 8 characters, as the editor writes it.
inline QByteArray LongColoredLine(int characters)
{
    QByteArray rtf = Header() + "{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n{\\colortbl ;"
                                "\\red255\\green255\\blue255;\\red255\\green0\\blue0;"
                                "\\red255\\green255\\blue0;\\red0\\green255\\blue0;"
                                "\\red0\\green0\\blue255;\\red255\\green0\\blue255;"
                                "\\red0\\green255\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs16";
    for (int i = 0; i < characters; i += 8)
        rtf += "\\cf" + QByteArray::number(1 + (i / 8) % 7) + ' ' +
               QByteArray(std::min(8, characters - i), 'x');
    rtf += "\\par\r\n}\r\n";
    return rtf;
}

// One paragraph of `characters` plain letters.
inline QByteArray HugeText(qsizetype characters)
{
    QByteArray rtf = Header() + "\\pard ";
    rtf += QByteArray(characters, 'x');
    rtf += "\\par\r\n}\r\n";
    return rtf;
}

// `depth` nested groups around a word, closed again.
inline QByteArray DeepGroups(int depth)
{
    return Header() + QByteArray(depth, '{') + "\\cf1 deep" + QByteArray(depth, '}') + "}";
}

// Every shape in the sizes that were slow, with a file name for each.
inline std::vector<std::pair<const char*, QByteArray>> SlowShapes()
{
    return {
        {"fonts-40000.rtf", ManyFonts(40000)},
        {"colors-40000.rtf", ManyColors(40000)},
        {"lines-400000.rtf", ManyLines(400000)},
        {"lines-32768.rtf", ManyLines(32768, 40)},
        {"line-4096.rtf", LongColoredLine(4096)},
        {"text-1M.rtf", HugeText(1024 * 1024 - 1)},
        {"lines-2000000.rtf", ManyLines(2000000, 13)},
        {"text-200MiB.rtf", HugeText(qsizetype(200) * 1024 * 1024)},
        {"groups-100000.rtf", DeepGroups(100000)},
    };
}

} // namespace rtfshapes
