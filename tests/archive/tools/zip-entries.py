#!/usr/bin/env python3
"""Describes a ZIP archive as Python's zipfile reads it, for comparing an
archive before and after its comment was written: one JSON object with the
comment (hex) and, for every entry, its name, CRC-32, method, flags, sizes and
the SHA-256 of its stored data as it lies in the archive (encrypted or
compressed, not unpacked) and of its content as zipfile unpacks it (none for
an encrypted entry); and what zipfile's testzip() found ("ok", the first bad
entry's name, or "encrypted").

    zip-entries.py ARCHIVE
"""
import hashlib
import json
import struct
import sys
import zipfile


def main():
    path = sys.argv[1]
    with zipfile.ZipFile(path) as archive, open(path, "rb") as raw:
        entries = []
        for info in archive.infolist():
            raw.seek(info.header_offset)
            header = raw.read(30)
            if header[:4] != b"PK\x03\x04":
                sys.exit("no local header for " + info.filename)
            name_length, extra_length = struct.unpack("<HH", header[26:30])
            raw.seek(info.header_offset + 30 + name_length + extra_length)
            data = raw.read(info.compress_size)
            content = None
            if not info.flag_bits & 1:
                content = hashlib.sha256(archive.read(info)).hexdigest()
            entries.append({
                "name": info.filename,
                "crc": info.CRC,
                "method": info.compress_type,
                "flags": info.flag_bits,
                "compressed": info.compress_size,
                "size": info.file_size,
                "data": hashlib.sha256(data).hexdigest(),
                "content": content,
            })
        try:
            bad = archive.testzip()
            tested = "ok" if bad is None else bad
        except RuntimeError:
            tested = "encrypted"
        print(json.dumps({"comment": archive.comment.hex(), "entries": entries,
                          "tested": tested}))


if __name__ == "__main__":
    main()
