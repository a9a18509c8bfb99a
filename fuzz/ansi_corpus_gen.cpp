// Writes generated ANSI art into a folder, to seed the ANSI decoder's fuzzer:
// the kinds of files the program is given to read (BBS screens in code page
// 437/866 block and box characters with SAUCE records, .nfo and .diz files,
// UTF-8 and UTF-16 art, cursor-positioned screens, the DOS key-redefinition
// form, OSC and DCS strings, the program's own comments), and files at the
// comment's limits (cursor moves that decode to millions of spaces, a line
// past the longest line, more lines than a comment holds, unterminated
// strings, UTF-8 and code page 866 lines mixed). Deterministic:
//   ansi_corpus_gen <folder>

#include "archive/codec/ansidecoder.h"
#include "archive/codec/commentencoder.h"
#include "editor/commentlimits.h"
#include "editor/palette.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

namespace
{

const QByteArray Esc = "\x1b[";

QByteArray sgr(std::initializer_list<int> values)
{
    QByteArray result = Esc;
    bool first = true;
    for (int value : values) {
        if (!first)
            result += ';';
        result += QByteArray::number(value);
        first = false;
    }
    return result + 'm';
}

// A SAUCE record (with its comment block) for a file of `size` bytes.
QByteArray sauce(const QByteArray& title, qsizetype size, const QByteArrayList& comments)
{
    QByteArray block;
    if (!comments.isEmpty()) {
        block = "COMNT";
        for (const QByteArray& line : comments)
            block += line.leftJustified(64, ' ', true);
    }
    QByteArray record = "SAUCE00";
    record += title.leftJustified(35, ' ', true);
    record += QByteArray("artist").leftJustified(20, ' ');
    record += QByteArray("group").leftJustified(20, ' ');
    record += "19960412";
    for (int k = 0; k < 4; ++k)
        record += char((quint32(size) >> (8 * k)) & 0xFF);
    record += '\x01';                            // character data
    record += '\x01';                            // ANSi
    record += QByteArray("\x50\x00\x19\x00", 4); // 80 columns, 25 lines
    record += QByteArray(4, '\0');
    record += char(comments.size());
    record += '\x01'; // iCE colours
    record += QByteArray("IBM VGA").leftJustified(22, '\0');
    return "\x1a" + block + record;
}

// A BBS screen: a logo of block characters (code page 437 and 866 share
// them) in shaded colours on backgrounds, cursor moves between its parts.
QByteArray bbsScreen(QRandomGenerator& random)
{
    const char shades[] = {'\xb0', '\xb1', '\xb2', '\xdb', '\xdc', '\xdf', ' '};
    QByteArray art = Esc + "2J" + Esc + "1;1H" + sgr({0});
    for (int row = 0; row < 18; ++row) {
        int column = 0;
        while (column < 79) {
            const int piece = random.bounded(1, 9);
            if (random.bounded(6) == 0) {
                art += Esc + QByteArray::number(piece) + 'C';
            } else {
                const int fg = 30 + random.bounded(8);
                if (random.bounded(3) == 0)
                    art += sgr({0, 1, fg, 40 + random.bounded(8)});
                else if (random.bounded(2) == 0)
                    art += sgr({1, fg});
                else
                    art += sgr({fg});
                for (int k = 0; k < piece; ++k)
                    art += shades[random.bounded(int(sizeof shades))];
            }
            column += piece;
        }
        art += sgr({0}) + "\r\n";
    }
    art += sgr({1, 37}) + "  Welcome to the board - press any key" + sgr({5}) + "_" + sgr({0});
    return art + sauce("board logo", art.size(), {"drawn for the board", "greets"});
}

// An .nfo: a frame of double lines with Cyrillic text, in code page 866.
QByteArray nfo()
{
    // Привет, релиз / Дата / Размер in code page 866.
    const QByteArrayList lines = {QByteArray::fromHex("8fe0a8a2a5e22c20e0a5aba8a7"),
                                  "  Release: Some.Program.v1.0",
                                  QByteArray::fromHex("84a0e2a0") + ": 12.04.1996",
                                  QByteArray::fromHex("90a0a7aca5e0") + ": 3 x 1.44 MB"};
    QByteArray text = sgr({0, 1, 36}) + "\xc9" + QByteArray(60, '\xcd') + "\xbb\r\n";
    for (const QByteArray& line : lines)
        text +=
            "\xba" + sgr({1, 33}) + ' ' + line.leftJustified(59, ' ') + sgr({1, 36}) + "\xba\r\n";
    text += "\xc8" + QByteArray(60, '\xcd') + "\xbc\r\n" + sgr({0});
    return text;
}

// A file_id.diz: 45 columns, at most 10 lines, LF line ends.
QByteArray diz()
{
    QByteArray text = sgr({1, 31}) + "\xdc\xdc\xdc " + sgr({1, 37}) + "TOOL 2.1" + sgr({0}) + "\n";
    text += sgr({1, 32}) + "A small utility for your archives.\n";
    text += sgr({32}) + "Freeware. [1/1]\n" + sgr({0}) + "-" + QByteArray(43, '-') + "\n";
    return text;
}

// UTF-8 art: box drawing, Cyrillic, emoji, 256 colours and true colour.
QByteArray utf8Art()
{
    QString text = QStringLiteral("\x1b[38;5;208m╔══════════╗\r\n║ \x1b[1;32mПривет 😀 \x1b[0m║"
                                  "\r\n\x1b[38;2;10;200;30m╚══════════╝\x1b[0m\r\n"
                                  "\x1b[48;5;17m  \x1b[4:3munderlined\x1b[24m ★ ё Ё №\x1b[m");
    return text.toUtf8();
}

QByteArray utf16Art()
{
    const QString text = QStringLiteral("\x1b[1;35mЦвет\x1b[0m\r\n\x1b[1;34mline two\x1b[0m");
    QByteArray bytes("\xff\xfe");
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// A screen drawn by cursor positioning, saving and restoring the cursor.
QByteArray positioned()
{
    QByteArray text = Esc + "?7h" + Esc + "=7h" + Esc + "2J";
    for (int row = 1; row <= 12; ++row)
        text += Esc + QByteArray::number(row) + ';' + QByteArray::number(row * 3) + 'H' +
                sgr({1, 30 + row % 8}) + "*" + Esc + "s" + Esc + "K" + Esc + "u";
    text += Esc + "25;1H" + Esc + "0K" + sgr({0}) + "done" + Esc + "?25h";
    return text;
}

// The DOS key-redefinition form between ordinary text.
QByteArray keyRedefinition()
{
    return "Hello" + Esc + "0;68;\"dir\";13p" + Esc + "65;\"pwd\"p" + Esc + "0;59;0;84p" +
           " world" + Esc + "\"x\";\"y\"p\r\n";
}

// OSC, DCS, SOS, PM and APC strings, with both terminators.
QByteArray strings()
{
    return "\x1b]0;window title\x07" + sgr({1, 32}) + "text\x1b]8;;http://example.invalid/\x1b\\" +
           "link\x1b]8;;\x1b\\" + "\x1bPq#0;2;0;0;0#0~~@@vv@@~~\x1b\\" + "\x1bX sos \x1b\\" +
           "\x1b^ pm \x1b\\" + "\x1b_ apc \x1b\\" + "\x1b" + "7\x1b" + "8\x1b(B\x1b)0\x1b" +
           "c end" + sgr({0});
}

// The program's own comment, as the add-comment command writes it.
QByteArray ownComment()
{
    const QString text = QStringLiteral("Архив: сборка 1.0\r\n\tзелёный и красный\r\n\r\nконец");
    std::vector<editor::CommentDocument::ColorRun> runs;
    int start = 0;
    int index = 0;
    for (int length : {6, 9, 12, 4, int(text.size()) - 31}) {
        runs.push_back({start, length, editor::Palette[std::size_t(index++ % 7)].ColorValue});
        start += length;
    }
    return archive::ConvertToOem(archive::EncodeComment(text, runs));
}

// As many copies of `piece` as the largest comment file holds.
QByteArray filled(const QByteArray& piece)
{
    QByteArray bytes;
    bytes.reserve(archive::MaxCommentFileSize);
    while (bytes.size() + piece.size() <= archive::MaxCommentFileSize)
        bytes += piece;
    return bytes;
}

// Lines of `columns` cursor moves of 80 columns each, in colour: each line
// decodes to columns * 80 spaces.
QByteArray forwardLines(int columns)
{
    QByteArray line = sgr({1, 33});
    for (int k = 0; k < columns; ++k)
        line += Esc + "80C";
    return filled(line + "*\r\n");
}

// One line of text, `extra` characters longer than the longest line.
QByteArray longLine(int extra)
{
    const QString text(editor::MaxCommentLineLength + extra, QChar(u'Ж'));
    return sgr({1, 32}) + text.toUtf8() + "\r\n" + sgr({0}) + "next line\r\n";
}

// Strings cut off by a line break, then text that must stay.
QByteArray unterminatedStrings()
{
    return "\x1b]0;window title\r\nkept 1\r\n\x1bPq#0;2;0;0;0#0~~\nkept 2\r\n\x1b_apc\rkept 3" +
           sgr({1, 31}) + " red\r\n\x1b]8;;http://example.invalid/";
}

// UTF-8 lines, one with a stray byte, and lines in code page 866.
QByteArray mixedEncodings()
{
    const QByteArray utf8 = QStringLiteral("Привет, мир").toUtf8();
    return utf8 + "\r\n" + utf8 + "\xff\r\n" + QByteArray::fromHex("8fe0a8a2a5e2") + "\r\n" +
           QByteArray::fromHex("c9bb0d0ac8bc") + "\r\n" + sgr({1, 36}) + utf8;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    QRandomGenerator random(1996);
    std::vector<std::pair<const char*, QByteArray>> files = {
        {"bbs-logo-1.ans", bbsScreen(random)},
        {"bbs-logo-2.ans", bbsScreen(random)},
        {"release.nfo", nfo()},
        {"file_id.diz", diz()},
        {"utf8-art.ans", utf8Art()},
        {"utf16-art.ans", utf16Art()},
        {"positioned.ans", positioned()},
        {"key-redefinition.ans", keyRedefinition()},
        {"strings.ans", strings()},
        {"own-comment.ans", ownComment()},
        // At the limits: 4 Mi spaces in one line, lines past the longest
        // line until the text's limit, more lines than a comment holds.
        {"limit-forward-one-line.ans", filled(Esc + "80C")},
        {"limit-forward-lines.ans", forwardLines(52)},
        {"limit-long-line.ans", longLine(1)},
        {"limit-line-at-limit.ans", longLine(0)},
        {"limit-many-lines.ans", filled("\r\n")},
        {"unterminated-strings.ans", unterminatedStrings()},
        {"mixed-encodings.ans", mixedEncodings()},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        std::printf("%s: %lld bytes\n", name, static_cast<long long>(bytes.size()));
    }
    return 0;
}
