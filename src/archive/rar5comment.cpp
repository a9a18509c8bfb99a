#include "archive/rar5comment.h"

#include <QtEndian>

#include <QCoreApplication>
#include <array>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::Rar5Comment".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::Rar5Comment)
};

constexpr qint64 SignatureSize = 8;
// The format's limit on one header's size.
constexpr quint64 MaxHeaderSize = 2 * 1024 * 1024;
// CRC32 and the size field (at most 3 bytes for 2 MiB) come first.
constexpr qint64 HeaderStartSize = 4 + 3;

enum HeaderType : quint64 {
    MainHeader = 1,
    FileHeader = 2,
    ServiceHeader = 3,
    EncryptionHeader = 4,
    EndHeader = 5,
};

// Header flags.
constexpr quint64 HasExtraArea = 0x0001;
constexpr quint64 HasDataArea = 0x0002;
constexpr quint64 DataFromPreviousVolume = 0x0008;
constexpr quint64 DataInNextVolume = 0x0010;
// Main archive header flags.
constexpr quint64 IsVolume = 0x0001;
constexpr quint64 HasVolumeNumber = 0x0002;
// File and service header flags.
constexpr quint64 HasTime = 0x0002;
constexpr quint64 HasCrc = 0x0004;

} // namespace

quint32 Crc32(QByteArrayView bytes)
{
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

quint32 crc32Of(QByteArrayView bytes)
{
    return Crc32(bytes);
}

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

bool ReadVint(const QByteArray& bytes, qsizetype& at, quint64& value)
{
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (at >= bytes.size())
            return false;
        const quint8 byte = quint8(bytes[at++]);
        if (shift == 63 && (byte & 0x7E))
            return false; // more than 64 bits
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

DirectComment ReadRar5Comment(ByteSource& source, qsizetype limit)
{
    const qint64 size = source.Size();
    qint64 offset = SignatureSize;
    for (int walked = 0; walked < Rar5HeaderWalkLimit; ++walked) {
        if (offset >= size)
            return damaged(Text::tr("архив обрывается до конца заголовков"));
        const QByteArray start = source.Read(offset, HeaderStartSize);
        if (start.size() < 5)
            return damaged(Text::tr("заголовок по смещению %1 обрывается").arg(offset));
        qsizetype at = 4;
        quint64 headerSize = 0;
        if (!ReadVint(start, at, headerSize) || headerSize == 0 || headerSize > MaxHeaderSize)
            return damaged(Text::tr("неверный размер заголовка по смещению %1").arg(offset));
        const qint64 fieldsAt = offset + at;
        if (qint64(headerSize) > size - fieldsAt)
            return damaged(Text::tr("заголовок по смещению %1 выходит за конец файла").arg(offset));
        // CRC32 of the size field and the header's fields.
        const QByteArray header = source.Read(offset, at + qint64(headerSize));
        if (header.size() != at + qint64(headerSize))
            return damaged(Text::tr("заголовок по смещению %1 не прочитан").arg(offset));
        if (qFromLittleEndian<quint32>(header.constData()) !=
            crc32Of(QByteArrayView(header).sliced(4)))
            return damaged(Text::tr("контрольная сумма заголовка по смещению %1 не "
                                    "совпадает")
                               .arg(offset));
        const QByteArray fields = header.sliced(at);
        qsizetype p = 0;
        quint64 type = 0;
        quint64 flags = 0;
        quint64 extraSize = 0;
        quint64 dataSize = 0;
        if (!ReadVint(fields, p, type) || !ReadVint(fields, p, flags) ||
            ((flags & HasExtraArea) && !ReadVint(fields, p, extraSize)) ||
            ((flags & HasDataArea) && !ReadVint(fields, p, dataSize)) ||
            extraSize > quint64(fields.size() - p))
            return damaged(Text::tr("поля заголовка по смещению %1 неверны").arg(offset));
        const qint64 dataAt = fieldsAt + qint64(headerSize);
        if (dataSize > quint64(size - dataAt))
            return damaged(Text::tr("данные заголовка по смещению %1 выходят за конец "
                                    "файла")
                               .arg(offset));

        if (walked == 0) {
            if (type == EncryptionHeader)
                return result(DirectComment::Status::NeedsPassword);
            if (type != MainHeader)
                return damaged(Text::tr("первый заголовок не заголовок архива"));
            quint64 archiveFlags = 0;
            quint64 volume = 0;
            if (!ReadVint(fields, p, archiveFlags) ||
                ((archiveFlags & HasVolumeNumber) && !ReadVint(fields, p, volume)))
                return damaged(Text::tr("заголовок архива неверен"));
            // Only the first volume of a set carries the comment.
            if ((archiveFlags & IsVolume) && (archiveFlags & HasVolumeNumber) && volume > 0)
                return result(DirectComment::Status::NeedsArchiver,
                              Text::tr("это том %1 многотомного архива; комментарий "
                                       "хранится в первом томе")
                                  .arg(volume + 1));
        } else if (type == FileHeader || type == EndHeader) {
            // The comment comes before the files: there is none.
            return result(DirectComment::Status::NoComment);
        } else if (type == EncryptionHeader || type == MainHeader) {
            return damaged(Text::tr("заголовок архива повторяется"));
        } else if (type == ServiceHeader) {
            quint64 fileFlags = 0;
            quint64 unpackedSize = 0;
            quint64 attributes = 0;
            quint64 compression = 0;
            quint64 hostOs = 0;
            quint64 nameLength = 0;
            bool ok = ReadVint(fields, p, fileFlags) && ReadVint(fields, p, unpackedSize) &&
                      ReadVint(fields, p, attributes);
            if (ok && (fileFlags & HasTime))
                p += 4;
            quint32 dataCrc = 0;
            if (ok && (fileFlags & HasCrc)) {
                ok = p + 4 <= fields.size();
                if (ok)
                    dataCrc = qFromLittleEndian<quint32>(fields.constData() + p);
                p += 4;
            }
            ok = ok && p <= fields.size() && ReadVint(fields, p, compression) &&
                 ReadVint(fields, p, hostOs) && ReadVint(fields, p, nameLength) &&
                 nameLength <= quint64(fields.size() - p);
            if (!ok)
                return damaged(Text::tr("служебный заголовок по смещению %1 неверен").arg(offset));
            if (QByteArrayView(fields).sliced(p, qsizetype(nameLength)) == "CMT") {
                if (flags & (DataFromPreviousVolume | DataInNextVolume))
                    return result(DirectComment::Status::NeedsArchiver,
                                  Text::tr("комментарий продолжается в другом томе"));
                if (((compression >> 7) & 0x7) != 0)
                    return result(DirectComment::Status::NeedsArchiver,
                                  Text::tr("комментарий сжат"));
                if (dataSize > quint64(limit) || unpackedSize > quint64(limit))
                    return result(DirectComment::Status::TooLarge);
                if (unpackedSize != dataSize)
                    return damaged(Text::tr("размер комментария не совпадает с размером "
                                            "его данных"));
                DirectComment comment;
                comment.bytes = source.Read(dataAt, qint64(dataSize));
                if (comment.bytes.size() != qsizetype(dataSize))
                    return damaged(Text::tr("данные комментария не прочитаны"));
                if ((fileFlags & HasCrc) && crc32Of(comment.bytes) != dataCrc)
                    return damaged(Text::tr("контрольная сумма комментария не совпадает"));
                // The archiver ends the comment's text with a NUL.
                if (const qsizetype nul = comment.bytes.indexOf('\0'); nul >= 0)
                    comment.bytes.truncate(nul);
                comment.status = comment.bytes.isEmpty() ? DirectComment::Status::NoComment
                                                         : DirectComment::Status::Comment;
                return comment;
            }
        }
        // Headers and data only ever go forward: no loop can form.
        offset = dataAt + qint64(dataSize);
    }
    return damaged(Text::tr("больше %1 заголовков до комментария").arg(Rar5HeaderWalkLimit));
}

} // namespace archive
