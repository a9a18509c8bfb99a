/*
 * Reads an RAR 5 archive's comment straight from its bytes, without running the archiver.
 * ReadRar5Comment finds the first header with FirstHeaderAt, checks it with ReadHeader and
 * ReadMainFields, and tests any quick-open locator. It then walks forward through Header::Next,
 * keeping the first service header that IsComment accepts before a file or end header, and hands
 * it to readComment. readComment screens the compression fields, reads the stored data and checks
 * its hash or CRC32. ReadVint decodes every size and field, and Crc32 checks headers and data. The
 * rar5 helpers are shared with the writer, which calls them in the same order: ReadHeader first,
 * then the fields of the header's type.
 */
#include "archive/rar5comment.h"

#include "archive/blake2sp.h"

#include <QtEndian>

#include <QCoreApplication>
#include <QStringDecoder>
#include <array>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::Rar5Comment".
struct Text {
    // Supplies Text::tr so that the messages below are translated in the named context; the struct
    // holds no data.
    Q_DECLARE_TR_FUNCTIONS(archive::Rar5Comment)
};

// The format's limit on one header's size.
constexpr quint64 MaxHeaderSize = 2 * 1024 * 1024;
// CRC32 and the size field (at most 3 bytes for 2 MiB) come first.
constexpr qint64 HeaderStartSize = 4 + 3;

// Extra records of file and service headers.
constexpr quint64 EncryptionRecord = 1;
constexpr quint64 HashRecord = 2;
constexpr quint64 TimeRecord = 3;
// The hash type inside a hash record that marks a BLAKE2sp digest; any other hash type only sets
// unknownRecords.
constexpr quint64 Blake2spHash = 0;
// Extra record of the main header.
constexpr quint64 LocatorRecord = 1;

// The largest dictionary unrar allocates for a stored block: 0x20000 << 13,
// 1 GiB. Larger ones it refuses for want of memory.
constexpr quint64 MaxDictionaryBits = 13;

} // namespace

// Table-driven, one byte at a time: the table is built once, on the first call, from the reflected
// polynomial. The register starts at all ones and the result is inverted, so empty input gives 0.
quint32 Crc32(QByteArrayView bytes)
{
    // Entry n is the register after byte n has been shifted through all eight steps, so the main
    // loop needs only one lookup per byte.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

namespace
{

// Builds a DirectComment with only its status and detail set; its bytes stay empty, which every
// outcome other than Comment expects.
DirectComment result(DirectComment::Status status, const QString& detail = {})
{
    DirectComment comment;
    comment.status = status;
    comment.detail = detail;
    return comment;
}

DirectComment damaged(const QString& detail)
{
    return result(DirectComment::Status::Damaged, detail);
}

} // namespace

// On success `at` is just past the last byte read. On failure `value` holds the bits read so far
// and `at` may have moved, so callers stop at the first false. Example: bytes 0xE8 0x07 give 0x68
// | (7 << 7) = 1000, and `at` moves on by 2.
bool ReadVint(const QByteArray& bytes, qsizetype& at, quint64& value)
{
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (at >= bytes.size())
            return false;
        const quint8 byte = quint8(bytes[at++]);
        // The tenth byte (shift 63) may set only bit 0 below the continuation bit; any other bit
        // would overflow 64 bits.
        if (shift == 63 && (byte & 0x7E))
            return false; // more than 64 bits
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    // Ten bytes, every one with its continuation bit set.
    return false;
}

namespace rar5
{

// When no RAR 5 signature is found past offset 0 (a result of 0 or less, or another format), the
// signature is taken to be at the file's start, and the first header is then at offset 8.
qint64 FirstHeaderAt(ByteSource& source)
{
    ArchiveFormat format = ArchiveFormat::Rar5;
    const qint64 at = FindRarSignature(source, &format);
    return (at > 0 && format == ArchiveFormat::Rar5 ? at : 0) + SignatureSize;
}

// Reads in two steps. The first read takes only the 7 bytes that hold the CRC32 and the size vint.
// The second reads exactly the whole header, once its size is known to be within the 2 MiB limit
// and the file. A bogus size therefore never causes a larger read. On success, `fieldsAt` and
// `extraAt` index into `header->bytes`.
bool ReadHeader(ByteSource& source, qint64 offset, Header* header, QString* problem)
{
    const qint64 size = source.Size();
    if (offset < 0 || offset >= size) {
        *problem = Text::tr("архив обрывается до конца заголовков");
        return false;
    }
    const QByteArray start = source.Read(offset, HeaderStartSize);
    // At least the CRC32 and one size byte are needed; the first read may come back shorter near
    // the end of the file.
    if (start.size() < 5) {
        *problem = Text::tr("заголовок по смещению %1 обрывается").arg(offset);
        return false;
    }
    // The size field starts after the 4-byte CRC32; `at` ends just after it, so the header's full
    // length is at + headerSize.
    qsizetype at = 4;
    quint64 headerSize = 0;
    if (!ReadVint(start, at, headerSize) || headerSize == 0 || headerSize > MaxHeaderSize) {
        *problem = Text::tr("неверный размер заголовка по смещению %1").arg(offset);
        return false;
    }
    const qint64 fieldsAt = offset + at;
    // Compares the size with the bytes that remain, by subtraction, so a huge size cannot overflow
    // fieldsAt + size.
    if (qint64(headerSize) > size - fieldsAt) {
        *problem = Text::tr("заголовок по смещению %1 выходит за конец файла").arg(offset);
        return false;
    }
    // CRC32 of the size field and the header's fields.
    QByteArray bytes = source.Read(offset, at + qint64(headerSize));
    if (bytes.size() != at + qint64(headerSize)) {
        *problem = Text::tr("заголовок по смещению %1 не прочитан").arg(offset);
        return false;
    }
    // The stored CRC32 covers everything after itself. Example: 4 CRC bytes, 1 size byte and a
    // size of 20 give a 25-byte read, and bytes 4 to 24 are hashed.
    if (qFromLittleEndian<quint32>(bytes.constData()) != Crc32(QByteArrayView(bytes).sliced(4))) {
        *problem = Text::tr("контрольная сумма заголовка по смещению %1 не совпадает").arg(offset);
        return false;
    }
    qsizetype p = at;
    quint64 type = 0;
    quint64 flags = 0;
    quint64 extraSize = 0;
    quint64 dataSize = 0;
    // The common fields come in order: type, then flags, then the extra size and the data size,
    // each only when its flag is set. The extra area sits at the header's end, so it must fit in
    // what remains after these fields.
    if (!ReadVint(bytes, p, type) || !ReadVint(bytes, p, flags) ||
        ((flags & HasExtraArea) && !ReadVint(bytes, p, extraSize)) ||
        ((flags & HasDataArea) && !ReadVint(bytes, p, dataSize)) ||
        extraSize > quint64(bytes.size() - p)) {
        *problem = Text::tr("поля заголовка по смещению %1 неверны").arg(offset);
        return false;
    }
    // The data area follows the header directly. Its size is checked against the rest of the file
    // here, so Next() never points past the end.
    const qint64 dataAt = offset + bytes.size();
    if (dataSize > quint64(size - dataAt)) {
        *problem = Text::tr("данные заголовка по смещению %1 выходят за конец файла").arg(offset);
        return false;
    }
    header->offset = offset;
    header->type = type;
    header->flags = flags;
    header->dataSize = dataSize;
    header->fieldsAt = p;
    // extraAt counts back from the header's end. With no extra area it equals bytes.size(), and a
    // record walk from there finds nothing.
    header->extraAt = bytes.size() - qsizetype(extraSize);
    header->bytes = std::move(bytes);
    return true;
}

namespace
{

// Walks an extra area's records, from `at` in `bytes` to their end: each a
// size, a type and the type's fields. `each` gets the bytes up to the
// record's end, its type and where its fields start. False when a record does
// not hold together or `each` finds its fields do not.
template <typename Each> bool forEachRecord(const QByteArray& bytes, qsizetype at, Each each)
{
    while (at < bytes.size()) {
        quint64 recordSize = 0;
        if (!ReadVint(bytes, at, recordSize) || recordSize == 0 ||
            recordSize > quint64(bytes.size() - at))
            return false;
        // The record is cut at its own end, so the callback's reads fail instead of running on
        // into the next record. Indices stay the same as in `bytes`.
        const QByteArray record = bytes.first(at + qsizetype(recordSize));
        qsizetype fieldsAt = at;
        quint64 type = 0;
        if (!ReadVint(record, fieldsAt, type) || !each(record, type, fieldsAt))
            return false;
        at += qsizetype(recordSize);
    }
    return true;
}

} // namespace

// First reads the archive flags and the optional volume number, which must end before the extra
// area. Then it reads the locator record. The position and width of the quick-open offset are
// kept, so that the writer can rewrite it in place. A main header without a locator leaves
// quickOpen at 0.
bool ReadMainFields(const Header& header, MainFields* fields)
{
    const QByteArray& bytes = header.bytes;
    qsizetype p = header.fieldsAt;
    if (!ReadVint(bytes, p, fields->archiveFlags) ||
        ((fields->archiveFlags & HasVolumeNumber) && !ReadVint(bytes, p, fields->volume)) ||
        p > header.extraAt)
        return false;
    // The extra area: the locator record, and any other.
    return forEachRecord(bytes, header.extraAt,
                         [fields](const QByteArray& record, quint64 type, qsizetype r) {
                             // Other records do not stop reading; the writer refuses them through
                             // unknownRecords.
                             if (type != LocatorRecord) {
                                 fields->unknownRecords = true;
                                 return true;
                             }
                             fields->locator = true;
                             if (!ReadVint(record, r, fields->locatorFlags))
                                 return false;
                             if (fields->locatorFlags & HasQuickOpenOffset) {
                                 // quickOpenLength counts the bytes the vint actually occupies,
                                 // padding included, which can be more than its value needs.
                                 fields->quickOpenAt = r;
                                 if (!ReadVint(record, r, fields->quickOpen))
                                     return false;
                                 fields->quickOpenLength = r - fields->quickOpenAt;
                             }
                             return !(fields->locatorFlags & HasRecoveryOffset) ||
                                    ReadVint(record, r, fields->recovery);
                         });
}

// The fixed order is: flags, unpacked size, attributes, an optional 4-byte time, an optional
// 4-byte CRC32, compression, host OS, name length and name. Each step must stay before extraAt.
// The name is kept as raw bytes.
bool ReadFileFields(const Header& header, FileFields* fields)
{
    const QByteArray& bytes = header.bytes;
    qsizetype p = header.fieldsAt;
    quint64 nameLength = 0;
    if (!ReadVint(bytes, p, fields->fileFlags) || !ReadVint(bytes, p, fields->unpackedSize) ||
        !ReadVint(bytes, p, fields->attributes))
        return false;
    // The 4-byte time is skipped unread; the extraAt check further down catches a skip that lands
    // past the extra area.
    if (fields->fileFlags & HasTime)
        p += 4;
    if (fields->fileFlags & HasCrc) {
        if (p + 4 > header.extraAt)
            return false;
        fields->hasCrc = true;
        fields->crc = qFromLittleEndian<quint32>(bytes.constData() + p);
        p += 4;
    }
    if (p > header.extraAt || !ReadVint(bytes, p, fields->compression) ||
        !ReadVint(bytes, p, fields->hostOs) || !ReadVint(bytes, p, nameLength) ||
        p > header.extraAt || nameLength > quint64(header.extraAt - p))
        return false;
    fields->name = bytes.sliced(p, qsizetype(nameLength));
    return forEachRecord(bytes, header.extraAt,
                         [fields](const QByteArray& record, quint64 type, qsizetype r) {
                             // Encryption and BLAKE2sp hash records are recognised and time
                             // records pass unremarked; every other record only sets
                             // unknownRecords.
                             if (type == EncryptionRecord) {
                                 fields->encrypted = true;
                             } else if (type == HashRecord) {
                                 quint64 hashType = 0;
                                 if (!ReadVint(record, r, hashType))
                                     return false;
                                 if (hashType != Blake2spHash) {
                                     fields->unknownRecords = true;
                                 } else if (r + Blake2sDigestSize > record.size()) {
                                     return false;
                                 } else {
                                     fields->hasBlake2 = true;
                                     fields->blake2 = record.sliced(r, Blake2sDigestSize);
                                 }
                             } else if (type != TimeRecord) {
                                 fields->unknownRecords = true;
                             }
                             return true;
                         });
}

// Only service headers qualify. The comparison stops at the name's first NUL, so "CMT" followed by
// a NUL and more bytes matches, while "CMTX" does not.
bool IsComment(const Header& header, const FileFields& fields)
{
    if (header.type != ServiceHeader)
        return false;
    const qsizetype nul = fields.name.indexOf('\0');
    return QByteArrayView(fields.name).first(nul < 0 ? fields.name.size() : nul) == "CMT";
}

} // namespace rar5

namespace
{

using namespace rar5;

// Whether the quick-open locator names a header that checks: unrar reads
// it when it opens the archive and refuses the archive when it does not.
bool quickOpenHolds(ByteSource& source, qint64 offset)
{
    Header header;
    QString problem;
    // Only whether the header checks matters here; the reason in `problem` is not passed on.
    return ReadHeader(source, offset, &header, &problem);
}

// The comment of a service header named "CMT", as unrar reads it.
DirectComment readComment(ByteSource& source, const Header& header, const FileFields& fields,
                          qsizetype limit)
{
    // The compression field is split into bit fields: version in bits 0–5, method in bits 7–9 and
    // the dictionary exponent in bits 10–13. Example: a value of 0 is version 0, method 0
    // (stored), dictionary 0.
    const quint64 version = fields.compression & 0x3F;
    const quint64 method = (fields.compression >> 7) & 0x7;
    const quint64 dictionary = (fields.compression >> 10) & 0xF;
    // The order of the checks decides which verdict wins when several apply. For example, an
    // encrypted comment with an unknown method gives NeedsArchiver, not Damaged.
    if (header.flags & DataInNextVolume)
        return result(DirectComment::Status::NeedsArchiver,
                      Text::tr("комментарий продолжается в другом томе"));
    if (fields.encrypted)
        return result(DirectComment::Status::NeedsArchiver,
                      Text::tr("комментарий зашифрован: его читает архиватор с паролем"));
    if (method > 5)
        return damaged(Text::tr("неизвестный способ сжатия комментария"));
    if (version != 0)
        return result(DirectComment::Status::NeedsArchiver,
                      Text::tr("комментарий записан более новой версией сжатия"));
    if (method != 0)
        return result(DirectComment::Status::NeedsArchiver, Text::tr("комментарий сжат"));
    if (fields.fileFlags & UnknownSize)
        return damaged(Text::tr("размер комментария не указан"));
    if (fields.fileFlags & IsDirectory)
        return damaged(Text::tr("комментарий помечен как папка"));
    if (dictionary > MaxDictionaryBits)
        return damaged(Text::tr("словарь комментария больше, чем принимает архиватор"));
    // Room for the NUL the archiver ends the comment's text with.
    const quint64 size = std::min(header.dataSize, fields.unpackedSize);
    // With a limit of 100, up to 101 bytes pass here: a 100-byte comment plus its NUL. The real
    // length is checked again after the cut at the NUL.
    if (size > quint64(limit) + 1)
        return result(DirectComment::Status::TooLarge);
    DirectComment comment;
    // End() is where the data area starts, right after the header's bytes.
    comment.bytes = source.Read(header.End(), qint64(size));
    if (comment.bytes.size() != qsizetype(size))
        return damaged(Text::tr("данные комментария не прочитаны"));
    // A hash record is checked in place of the CRC32, as unrar does.
    if (fields.hasBlake2) {
        if (Blake2sp::Hash(comment.bytes) != fields.blake2)
            return damaged(Text::tr("хеш BLAKE2 комментария не совпадает"));
    } else if (fields.hasCrc && Crc32(comment.bytes) != fields.crc) {
        return damaged(Text::tr("контрольная сумма комментария не совпадает"));
    }
    // The text ends at its first NUL; that NUL and every byte after it are dropped.
    if (const qsizetype nul = comment.bytes.indexOf('\0'); nul >= 0)
        comment.bytes.truncate(nul);
    if (comment.bytes.size() > limit)
        return result(DirectComment::Status::TooLarge);
    // Data that is only a NUL, or that starts with one, counts as no comment.
    if (comment.bytes.isEmpty())
        return result(DirectComment::Status::NoComment);
    comment.status = DirectComment::Status::Comment;
    // The decoder's error flag decides only the note; the status stays Comment and the bytes are
    // returned as read.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(comment.bytes);
    if (utf8.hasError())
        comment.detail = Text::tr("комментарий не в UTF-8: архиватор покажет его только до "
                                  "первого неверного байта");
    return comment;
}

} // namespace

// Every outcome is a DirectComment status. A problem string from ReadHeader becomes the detail of
// a Damaged result.
DirectComment ReadRar5Comment(ByteSource& source, qsizetype limit)
{
    Header header;
    QString problem;
    if (!ReadHeader(source, FirstHeaderAt(source), &header, &problem))
        return damaged(problem);
    if (header.type == EncryptionHeader)
        return result(DirectComment::Status::NeedsPassword);
    MainFields main;
    if (header.type != MainHeader || !ReadMainFields(header, &main))
        return damaged(Text::tr("первый заголовок не заголовок архива"));
    // A zero offset means no quick-open block. Any other offset counts from the main header's
    // start and must land on a header whose CRC32 and sizes check.
    if (main.quickOpen != 0 && (main.quickOpen > quint64(source.Size()) ||
                                !quickOpenHolds(source, header.offset + qint64(main.quickOpen))))
        return damaged(Text::tr("указатель на кэш заголовков не указывает на заголовок"));
    bool found = false;
    Header comment;
    FileFields commentFields;
    qint64 offset = header.Next();
    // The main header counts as the first of Rar5HeaderWalkLimit, so at most 63 more headers are
    // read.
    for (int walked = 1; walked < Rar5HeaderWalkLimit; ++walked) {
        // unrar reads no comment of an archive that ends before its first
        // file or its end header.
        if (!ReadHeader(source, offset, &header, &problem))
            return damaged(problem);
        // The stored comment is read only once a file or end header closes the walk. A header that
        // fails between the comment and the first file therefore still fails the whole read.
        if (header.type == FileHeader || header.type == EndHeader) {
            if (!found)
                return result(DirectComment::Status::NoComment);
            return readComment(source, comment, commentFields, limit);
        }
        if (header.type == EncryptionHeader || header.type == MainHeader)
            return damaged(Text::tr("заголовок архива повторяется"));
        if (header.type == ServiceHeader) {
            FileFields fields;
            if (!ReadFileFields(header, &fields))
                return damaged(
                    Text::tr("служебный заголовок по смещению %1 неверен").arg(header.offset));
            // Only the first CMT header is kept; any later ones are stepped over.
            if (!found && IsComment(header, fields)) {
                found = true;
                comment = header;
                commentFields = fields;
            }
        }
        // Headers and data only ever go forward: no loop can form.
        offset = header.Next();
    }
    // Reached only when the limit runs out before a file or end header.
    return damaged(Text::tr("больше %1 заголовков до первого файла").arg(Rar5HeaderWalkLimit));
}

} // namespace archive
