#!/usr/bin/env python3
"""Gives a RAR 5 archive the comment of one's choosing, as the RAR 5 format
lays it out: the archive's headers are copied, its comment service header
("CMT", right after the main archive header) is left out and a new one made,
its data stored (not compressed) with its CRC32.

    rar5-comment.py SOURCE.rar COMMENT-FILE OUT.rar

An empty comment file gives an archive without a comment. Only archives whose
headers are not encrypted can be given a comment this way.
"""
import struct
import sys
import zlib

SIGNATURE = b"Rar!\x1a\x07\x01\x00"
MAIN, FILE, SERVICE, CRYPT, END = 1, 2, 3, 4, 5
HAS_EXTRA, HAS_DATA = 0x01, 0x02


def read_vint(data, pos):
    value, shift = 0, 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


def vint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def headers(archive):
    """(offset, end of header and data, type, header fields) of each header."""
    pos = len(SIGNATURE)
    while pos < len(archive):
        size, fields = read_vint(archive, pos + 4)
        end = fields + size
        kind, p = read_vint(archive, fields)
        flags, p = read_vint(archive, p)
        data_size = 0
        if flags & HAS_EXTRA:
            _, p = read_vint(archive, p)
        if flags & HAS_DATA:
            data_size, p = read_vint(archive, p)
        if zlib.crc32(archive[pos + 4:end]) != struct.unpack_from("<I", archive, pos)[0]:
            sys.exit("header CRC mismatch at %d" % pos)
        yield pos, end + data_size, kind, archive[fields:end]
        if kind == END:
            return
        pos = end + data_size


def block(fields):
    """A header from its fields: CRC32, size, fields."""
    body = vint(len(fields)) + fields
    return struct.pack("<I", zlib.crc32(body)) + body


def comment_header(comment):
    fields = (vint(SERVICE) + vint(HAS_DATA) + vint(len(comment))
              + vint(0x04)                      # file flags: CRC32 present
              + vint(len(comment))              # unpacked size
              + vint(0)                         # attributes
              + struct.pack("<I", zlib.crc32(comment))
              + vint(0)                         # compression: version 0, stored
              + vint(1)                         # host OS: Unix
              + vint(3) + b"CMT")
    return block(fields) + comment


def is_comment(kind, fields):
    if kind != SERVICE:
        return False
    p = 0
    _, p = read_vint(fields, p)                 # type
    flags, p = read_vint(fields, p)
    if flags & HAS_EXTRA:
        _, p = read_vint(fields, p)
    if flags & HAS_DATA:
        _, p = read_vint(fields, p)
    file_flags, p = read_vint(fields, p)
    _, p = read_vint(fields, p)                 # unpacked size
    _, p = read_vint(fields, p)                 # attributes
    if file_flags & 0x02:
        p += 4
    if file_flags & 0x04:
        p += 4
    _, p = read_vint(fields, p)                 # compression
    _, p = read_vint(fields, p)                 # host OS
    length, p = read_vint(fields, p)
    return fields[p:p + length] == b"CMT"


def main():
    source, comment_file, out = sys.argv[1:4]
    archive = open(source, "rb").read()
    if not archive.startswith(SIGNATURE):
        sys.exit("not a RAR 5 archive")
    comment = open(comment_file, "rb").read()
    result = bytearray(SIGNATURE)
    for pos, end, kind, fields in headers(archive):
        if kind == CRYPT:
            sys.exit("the archive's headers are encrypted")
        if is_comment(kind, fields):
            continue
        result += archive[pos:end]
        if kind == MAIN and comment:
            result += comment_header(comment)
    open(out, "wb").write(bytes(result))


if __name__ == "__main__":
    main()
