#pragma once

// Generated archives of hostile shapes (they come from strangers): RAR 5
// headers whose sizes point past the end, a comment claiming 4 GiB, header
// chains that never reach a comment, a ZIP end record whose comment runs past
// the end, a central directory claiming more entries than it can hold. Used
// by the archive tests, the corpus generator (archive_corpus_gen) and the
// fuzz targets' regressions.

#include "archive/rar5comment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <utility>

namespace archiveshapes
{

inline QByteArray Vint(quint64 value)
{
    QByteArray out;
    do {
        quint8 byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
    return out;
}

inline QByteArray U32(quint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

inline QByteArray U16(quint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

inline const QByteArray Rar5Signature = QByteArrayLiteral("Rar!\x1a\x07\x01\x00");

// A RAR 5 header from its fields (type, flags and the rest): CRC32, size,
// fields. `badCrc` spoils the CRC.
inline QByteArray Rar5Block(const QByteArray& fields, bool badCrc = false)
{
    const QByteArray body = Vint(quint64(fields.size())) + fields;
    return U32(archive::Crc32(body) ^ (badCrc ? 1u : 0u)) + body;
}

// The main archive header: flags 0, archive flags `archiveFlags` (and the
// volume number when given).
inline QByteArray Rar5Main(quint64 archiveFlags = 0, quint64 volume = 0)
{
    QByteArray fields = Vint(1) + Vint(0) + Vint(archiveFlags);
    if (archiveFlags & 0x0002)
        fields += Vint(volume);
    return Rar5Block(fields);
}

struct ServiceOptions {
    QByteArray name = "CMT";
    quint64 headerFlags = 0x0002;   // has a data area
    quint64 dataSize = quint64(-1); // -1: the data's own size
    quint64 unpackedSize = quint64(-1);
    quint64 compression = 0; // method in bits 7-9
    bool withCrc = true;
    quint32 crcFlip = 0; // spoils the data's CRC32
};

// A service header (the comment's "CMT" by default) followed by `data`.
inline QByteArray Rar5Service(const QByteArray& data, const ServiceOptions& options = {})
{
    const quint64 dataSize =
        options.dataSize == quint64(-1) ? quint64(data.size()) : options.dataSize;
    const quint64 unpacked =
        options.unpackedSize == quint64(-1) ? quint64(data.size()) : options.unpackedSize;
    QByteArray fields = Vint(3) + Vint(options.headerFlags) + Vint(dataSize);
    fields += Vint(options.withCrc ? 0x04 : 0) + Vint(unpacked) + Vint(0);
    if (options.withCrc)
        fields += U32(archive::Crc32(data) ^ options.crcFlip);
    fields +=
        Vint(options.compression) + Vint(1) + Vint(quint64(options.name.size())) + options.name;
    return Rar5Block(fields) + data;
}

// A program in front of an archive (a self-extracting one) of `size`
// bytes: an ELF start, then text.
inline QByteArray SelfExtractor(qsizetype size)
{
    QByteArray stub = QByteArrayLiteral("\x7f"
                                        "ELF\x02\x01\x01");
    while (stub.size() < size)
        stub += char('a' + stub.size() % 23);
    stub.truncate(size);
    return stub;
}

inline QByteArray Rar5End()
{
    return Rar5Block(Vint(5) + Vint(0) + Vint(0));
}

// A RAR 5 archive of a main header, `middle` and an end header.
inline QByteArray Rar5Archive(const QByteArray& middle, const QByteArray& main = Rar5Main())
{
    return Rar5Signature + main + middle + Rar5End();
}

// A ZIP archive with one stored entry "a.txt" and `comment`; `commentLength`
// overrides the length field, `entries` the entry count.
inline QByteArray Zip(const QByteArray& comment, int commentLength = -1, int entries = 1)
{
    const QByteArray name = "a.txt";
    const QByteArray data = "hello\n";
    const quint32 crc = archive::Crc32(data);
    QByteArray local = "PK\x03\x04" + U16(10) + U16(0) + U16(0) + U16(0) + U16(0) + U32(crc) +
                       U32(quint32(data.size())) + U32(quint32(data.size())) +
                       U16(quint16(name.size())) + U16(0) + name + data;
    QByteArray central = "PK\x01\x02" + U16(0x031E) + U16(10) + U16(0) + U16(0) + U16(0) + U16(0) +
                         U32(crc) + U32(quint32(data.size())) + U32(quint32(data.size())) +
                         U16(quint16(name.size())) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) +
                         U32(0) + name;
    const quint16 length = quint16(commentLength < 0 ? comment.size() : commentLength);
    QByteArray end = "PK\x05\x06" + U16(0) + U16(0) + U16(quint16(entries)) +
                     U16(quint16(entries)) + U32(quint32(central.size())) +
                     U32(quint32(local.size())) + U16(length) + comment;
    return local + central + end;
}

// Every hostile shape, by name.
inline QList<std::pair<QString, QByteArray>> Hostile()
{
    QList<std::pair<QString, QByteArray>> shapes;
    const QByteArray comment = "\x1b[1;31mhello\x1b[0m\r\n";
    shapes.append({QStringLiteral("rar5-header-past-end"),
                   Rar5Signature + Rar5Main() + U32(0) + Vint(100000) + Vint(3)});
    ServiceOptions huge;
    huge.dataSize = 0xFFFFFFFFull;
    huge.unpackedSize = 0xFFFFFFFFull;
    shapes.append({QStringLiteral("rar5-comment-4gib"), Rar5Archive(Rar5Service(comment, huge))});
    ServiceOptions pastEnd;
    pastEnd.dataSize = 5000;
    pastEnd.unpackedSize = 5000;
    shapes.append({QStringLiteral("rar5-data-past-end"),
                   Rar5Signature + Rar5Main() + Rar5Service(comment, pastEnd)});
    QByteArray chain;
    for (int i = 0; i < 200; ++i) {
        ServiceOptions other;
        other.name = "QO";
        chain += Rar5Service("x", other);
    }
    shapes.append(
        {QStringLiteral("rar5-endless-chain"), Rar5Archive(chain + Rar5Service(comment))});
    shapes.append({QStringLiteral("rar5-no-end"), Rar5Signature + Rar5Main()});
    QByteArray badCrc = Rar5Service(comment);
    badCrc[0] = char(badCrc[0] ^ 0x55);
    shapes.append({QStringLiteral("rar5-header-crc"), Rar5Archive(badCrc)});
    ServiceOptions wrongData;
    wrongData.crcFlip = 1;
    shapes.append(
        {QStringLiteral("rar5-comment-crc"), Rar5Archive(Rar5Service(comment, wrongData))});
    shapes.append({QStringLiteral("rar5-overlong-vint"),
                   Rar5Signature + U32(0) + QByteArray(12, '\xff') + QByteArray(16, '\0')});
    shapes.append({QStringLiteral("rar5-huge-header"),
                   Rar5Signature + U32(0) + Vint(3 * 1024 * 1024) + QByteArray(64, '\0')});
    shapes.append({QStringLiteral("rar5-non-utf8-comment"),
                   Rar5Archive(Rar5Service("\xff\xfe\xc0\x80\x1b[31m\x8f"))});
    shapes.append({QStringLiteral("zip-comment-past-end"), Zip(comment, 60000)});
    shapes.append({QStringLiteral("zip-directory-bomb"), Zip(comment, -1, 65000)});
    shapes.append({QStringLiteral("zip-non-utf8-comment"), Zip("\xff\xfe\x1b[31m\x8f\r\n")});
    QByteArray directoryPastStart = Zip(comment);
    // The central directory's offset pointing past the end record.
    const qsizetype end = directoryPastStart.lastIndexOf("PK\x05\x06");
    qToLittleEndian(quint32(0x7FFFFFF0), directoryPastStart.data() + end + 16);
    shapes.append({QStringLiteral("zip-directory-past-end"), directoryPastStart});
    return shapes;
}

} // namespace archiveshapes
