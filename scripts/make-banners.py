#!/usr/bin/env python3
"""Draws the banner pictures resources/banner/<set>/<language>/banner101.bmp ... banner108.bmp.

Four sets of eight: "windows" names WinRAR, the archiver the Windows build
uses, "linux" the console rar the other builds use; each in Russian ("ru",
the program's own language) and English ("en"). A build takes its
platform's two.

Each picture is 160 x 40 pixels, 8 bits per pixel with a 256-entry colour
table, uncompressed (BI_RGB), bottom-up. The background is a vertical
gradient of 16 steps; the two text lines are rasterised by ImageMagick's
`convert` (DejaVu fonts, Debian's fonts-dejavu-core) into a grey mask that is
quantised to 16 levels. Colour index = 16 * gradient step + text level, so the
256 colours cover every mix. Only the standard library is used besides that
one call to `convert`.

Usage: scripts/make-banners.py [output folder]   (default: resources/banner)
"""

import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 160, 40
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
REGULAR = os.path.join(FONT_DIR, "DejaVuSans.ttf")

# number, gradient top, gradient bottom, text colour (RGB)
COLOURS = [
    (101, (0x1d, 0x3f, 0x8a), (0x0b, 0x1c, 0x45), (0xff, 0xff, 0xff)),
    (102, (0x8a, 0x1d, 0x1d), (0x45, 0x0b, 0x0b), (0xff, 0xf0, 0x80)),
    (103, (0x6a, 0x1d, 0x8a), (0x30, 0x0b, 0x45), (0xff, 0xff, 0xff)),
    (104, (0x1d, 0x7a, 0x3a), (0x0b, 0x3a, 0x18), (0xff, 0xff, 0xff)),
    (105, (0x30, 0x30, 0x30), (0x08, 0x08, 0x08), (0x80, 0xff, 0x80)),
    (106, (0xe8, 0xe8, 0xe8), (0xb8, 0xb8, 0xc0), (0x10, 0x10, 0x10)),
    (107, (0x00, 0x00, 0x00), (0x20, 0x20, 0x40), (0x00, 0xff, 0xff)),
    (108, (0x1d, 0x5f, 0x8a), (0x0b, 0x2c, 0x45), (0xff, 0xff, 0x00)),
]

# (set, language): title and subtitle of banners 101 ... 108. Themes are
# WinRAR's alone, so banner 103 names WinRAR in every set.
TEXTS = {
    ("windows", "ru"): [
        ("Скачать WinRAR", "архиватор для Tintnote"),
        ("Новое в WinRAR", "что изменилось в версиях"),
        ("Темы для WinRAR", "смените оформление"),
        ("Дополнения", "программы для WinRAR"),
        ("Формат RAR", "техническое описание"),
        ("RAR в Википедии", "история и возможности"),
        ("Цвета ANSI", "как устроен комментарий"),
        ("Формат RTF", "файлы .mcw в Википедии"),
    ],
    ("linux", "ru"): [
        ("Скачать rar", "архиватор для Tintnote"),
        ("Новое в RAR", "что изменилось в версиях"),
        ("Темы для WinRAR", "смените оформление"),
        ("Дополнения", "программы для RAR"),
        ("Формат RAR", "техническое описание"),
        ("RAR в Википедии", "история и возможности"),
        ("Цвета ANSI", "как устроен комментарий"),
        ("Формат RTF", "файлы .mcw в Википедии"),
    ],
    ("windows", "en"): [
        ("Get WinRAR", "the archiver for Tintnote"),
        ("New in WinRAR", "what each version changed"),
        ("WinRAR themes", "give it a new look"),
        ("Add-ons", "programs for WinRAR"),
        ("RAR format", "technical description"),
        ("RAR on Wikipedia", "history and features"),
        ("ANSI colours", "how a comment works"),
        ("RTF format", ".mcw files on Wikipedia"),
    ],
    ("linux", "en"): [
        ("Get rar", "the archiver for Tintnote"),
        ("New in RAR", "what each version changed"),
        ("WinRAR themes", "give it a new look"),
        ("Add-ons", "programs for RAR"),
        ("RAR format", "technical description"),
        ("RAR on Wikipedia", "history and features"),
        ("ANSI colours", "how a comment works"),
        ("RTF format", ".mcw files on Wikipedia"),
    ],
}


def text_mask(title, subtitle):
    """Grey levels 0..255 of the two text lines, row by row from the top."""
    command = [
        "convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:black", "-fill", "white",
        "-font", BOLD, "-pointsize", "13", "-annotate", "+7+17", title,
        "-font", REGULAR, "-pointsize", "9.5", "-annotate", "+8+33", subtitle,
        "-colorspace", "Gray", "-depth", "8", "pgm:-",
    ]
    data = subprocess.run(command, check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P5" or (int(fields[1]), int(fields[2])) != (WIDTH, HEIGHT):
        raise SystemExit("convert did not give a 160 x 40 grey map")
    pixels = data[pos + 1:pos + 1 + WIDTH * HEIGHT]
    return [pixels[row * WIDTH:(row + 1) * WIDTH] for row in range(HEIGHT)]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def write_bmp(path, palette, rows):
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    image = b"".join(bytes(row) for row in reversed(rows))  # bottom-up
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + image)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "banner")
    for (picture_set, language), texts in TEXTS.items():
        folder = os.path.join(root, picture_set, language)
        os.makedirs(folder, exist_ok=True)
        for (number, top, bottom, ink), (title, subtitle) in zip(COLOURS, texts):
            palette = []
            for step in range(16):
                background = mix(top, bottom, step / 15)
                palette.extend(mix(background, ink, level / 15) for level in range(16))
            mask = text_mask(title, subtitle)
            rows = []
            for y in range(HEIGHT):
                step = y * 16 // HEIGHT
                rows.append([step * 16 + (mask[y][x] * 15 + 127) // 255 for x in range(WIDTH)])
            write_bmp(os.path.join(folder, f"banner{number}.bmp"), palette, rows)


if __name__ == "__main__":
    main()
