#include "archive/archiveformat.h"

#include "platform/codepage.h"
#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <algorithm>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::ArchiveFormat".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::ArchiveFormat)
};

constexpr char Rar5Signature[] = "Rar!\x1a\x07\x01\x00";
constexpr char Rar4Signature[] = "Rar!\x1a\x07\x00";
constexpr qsizetype Rar5SignatureSize = 8;
constexpr qsizetype Rar4SignatureSize = 7;

// ZIP records (APPNOTE): signatures and fixed sizes.
constexpr char EndSignature[] = "PK\x05\x06";
constexpr char Zip64LocatorSignature[] = "PK\x06\x07";
constexpr char Zip64EndSignature[] = "PK\x06\x06";
constexpr char LocalHeaderSignature[] = "PK\x03\x04";
constexpr qint64 EndSize = 22;
constexpr qint64 Zip64LocatorSize = 20;
constexpr qint64 Zip64EndSize = 56;
constexpr qint64 CentralHeaderSize = 46; // the smallest central directory entry

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return quint32(u16(bytes, at)) | quint32(u16(bytes, at + 2)) << 16;
}

quint64 u64(const QByteArray& bytes, qsizetype at)
{
    return quint64(u32(bytes, at)) | quint64(u32(bytes, at + 4)) << 32;
}

bool startsWith(const QByteArray& bytes, qsizetype at, const char* signature, qsizetype size)
{
    return at >= 0 && at + size <= bytes.size() &&
           QByteArrayView(bytes).sliced(at, size) == QByteArrayView(signature, size);
}

// The first bytes of a file that is no archive, as they can be shown.
QString describeStart(const QByteArray& head)
{
    if (head.isEmpty())
        return Text::tr("файл пустой");
    const QByteArray start = head.left(8);
    QStringList hex;
    for (char byte : start)
        hex << QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper();
    return Text::tr("нет подписи RAR в начале и записи конца каталога ZIP в конце; "
                    "файл начинается с байтов %1")
        .arg(hex.join(u' '));
}

// Reads the ZIP64 end record the locator before `end` points to.
bool readZip64(ByteSource& source, qint64 recordOffset, ZipEnd& end, QString* problem)
{
    const QByteArray locator = source.Read(recordOffset - Zip64LocatorSize, Zip64LocatorSize);
    if (locator.size() != Zip64LocatorSize || !startsWith(locator, 0, Zip64LocatorSignature, 4)) {
        *problem = Text::tr("запись конца каталога ZIP отсылает к записям ZIP64, "
                            "а их нет");
        return false;
    }
    const quint64 recordAt = u64(locator, 8);
    const qint64 locatorAt = recordOffset - Zip64LocatorSize;
    if (u32(locator, 4) != 0 || u32(locator, 16) > 1) {
        *problem = Text::tr("многотомный архив ZIP64");
        return false;
    }
    // The record lies before its locator, at its own offset or shifted by a
    // prefix: it is looked for where the locator says, then just before it.
    QByteArray record;
    qint64 found = -1;
    for (const quint64 at : {recordAt, quint64(locatorAt - Zip64EndSize)}) {
        if (at > quint64(locatorAt - Zip64EndSize))
            continue;
        record = source.Read(qint64(at), Zip64EndSize);
        if (record.size() == Zip64EndSize && startsWith(record, 0, Zip64EndSignature, 4)) {
            found = qint64(at);
            break;
        }
    }
    if (found < 0) {
        *problem = Text::tr("запись конца каталога ZIP64 не найдена там, куда указывает "
                            "её указатель");
        return false;
    }
    const quint64 entries = u64(record, 32);
    const quint64 size = u64(record, 40);
    const quint64 offset = u64(record, 48);
    if (size > quint64(found) || offset > quint64(found) || entries > quint64(found)) {
        *problem = Text::tr("центральный каталог ZIP64 выходит за пределы файла");
        return false;
    }
    end.zip64 = true;
    end.entries = entries;
    end.directorySize = qint64(size);
    end.directoryOffset = qint64(offset);
    end.recordOffset = recordOffset;
    // Where the directory must end: at the ZIP64 record.
    end.prefix = found - qint64(offset + size);
    return true;
}

} // namespace

FormatTraits Traits(ArchiveFormat format)
{
    switch (format) {
    case ArchiveFormat::Rar4:
        return {format,
                QStringLiteral("RAR 4"),
                Rar5CommentLimit,
                platform::codepage::CommentCodePage(),
                true,
                false};
    case ArchiveFormat::Rar5:
        return {format,
                QStringLiteral("RAR 5"),
                Rar5CommentLimit,
                platform::codepage::CommentCodePage(),
                true,
                true};
    case ArchiveFormat::Zip:
        break;
    }
    return {ArchiveFormat::Zip, QStringLiteral("ZIP"), ZipCommentLimit, 65001, false, true};
}

QByteArray MemorySource::Read(qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || offset >= m_bytes.size())
        return {};
    return m_bytes.mid(offset, qsizetype(std::min<qint64>(length, m_bytes.size() - offset)));
}

FileSource::FileSource(QFile& file) : m_file(file), m_size(file.size()) {}

QByteArray FileSource::Read(qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || offset >= m_size)
        return {};
    if (!m_file.seek(offset)) {
        m_error = m_file.errorString();
        return {};
    }
    const QByteArray bytes = m_file.read(std::min(length, m_size - offset));
    if (m_file.error() != QFileDevice::NoError)
        m_error = m_file.errorString();
    return bytes;
}

std::optional<ZipEnd> FindZipEnd(ByteSource& source, QString* problem)
{
    problem->clear();
    const qint64 size = source.Size();
    if (size < EndSize)
        return std::nullopt;
    const qint64 tailStart = std::max<qint64>(0, size - (EndSize + ZipCommentLimit));
    const QByteArray tail = source.Read(tailStart, size - tailStart);
    if (tail.size() != size - tailStart) {
        *problem = Text::tr("конец файла не удалось прочитать");
        return std::nullopt;
    }
    // From the end backwards: the record whose comment ends where the file
    // does. A comment may hold the signature too; it is never taken for a
    // record unless its own length field fits the end of the file exactly.
    QString found;
    for (qsizetype at = tail.size() - EndSize; at >= 0; --at) {
        if (tail[at] != 'P' || !startsWith(tail, at, EndSignature, 4))
            continue;
        const qint64 commentLength = u16(tail, at + 20);
        const qint64 recordEnd = at + EndSize + commentLength;
        if (recordEnd != tail.size()) {
            if (found.isEmpty())
                found = recordEnd > tail.size()
                            ? Text::tr("длина комментария ZIP выходит за конец файла")
                            : Text::tr("после записи конца каталога ZIP лишние байты");
            continue;
        }
        ZipEnd end;
        end.recordOffset = tailStart + at;
        end.comment = tail.mid(at + EndSize, commentLength);
        const quint16 disk = u16(tail, at + 4);
        const quint16 directoryDisk = u16(tail, at + 6);
        const quint16 entriesHere = u16(tail, at + 8);
        const quint16 entries = u16(tail, at + 10);
        const quint32 directorySize = u32(tail, at + 12);
        const quint32 directoryOffset = u32(tail, at + 16);
        const bool zip64 = entries == 0xFFFF || entriesHere == 0xFFFF ||
                           directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF ||
                           (end.recordOffset >= Zip64LocatorSize &&
                            source.Read(end.recordOffset - Zip64LocatorSize, 4) ==
                                QByteArrayView(Zip64LocatorSignature, 4));
        if (zip64) {
            if (!readZip64(source, end.recordOffset, end, problem))
                return std::nullopt;
        } else {
            if ((disk != 0 && disk != 0xFFFF) || (directoryDisk != 0 && directoryDisk != 0xFFFF) ||
                entriesHere != entries) {
                *problem = Text::tr("многотомный архив ZIP (часть %1)").arg(disk + 1);
                return std::nullopt;
            }
            end.entries = entries;
            end.directorySize = directorySize;
            end.directoryOffset = directoryOffset;
            end.prefix = end.recordOffset - qint64(directoryOffset) - qint64(directorySize);
        }
        if (end.prefix < 0) {
            *problem = Text::tr("центральный каталог ZIP выходит за пределы файла");
            return std::nullopt;
        }
        if (end.entries > quint64(end.directorySize / CentralHeaderSize)) {
            *problem = Text::tr("центральный каталог ZIP называет %1 файлов, а вмещает не "
                                "больше %2")
                           .arg(end.entries)
                           .arg(end.directorySize / CentralHeaderSize);
            return std::nullopt;
        }
        return end;
    }
    *problem = found;
    return std::nullopt;
}

Recognition Recognise(ByteSource& source)
{
    Recognition result;
    const QByteArray head = source.Read(0, Rar5SignatureSize);
    if (startsWith(head, 0, Rar5Signature, Rar5SignatureSize)) {
        result.status = Recognition::Status::Archive;
        result.format = ArchiveFormat::Rar5;
        return result;
    }
    if (startsWith(head, 0, Rar4Signature, Rar4SignatureSize)) {
        result.status = Recognition::Status::Archive;
        result.format = ArchiveFormat::Rar4;
        return result;
    }
    QString problem;
    if (std::optional<ZipEnd> end = FindZipEnd(source, &problem)) {
        result.status = Recognition::Status::Archive;
        result.format = ArchiveFormat::Zip;
        result.zipEnd = std::move(end);
        return result;
    }
    if (!problem.isEmpty()) {
        result.status = Recognition::Status::Damaged;
        result.format = ArchiveFormat::Zip;
        result.detail = problem;
        return result;
    }
    // A signature cut short, or a ZIP archive whose end is missing.
    if (!head.isEmpty() && head.size() < Rar5SignatureSize &&
        QByteArrayView(Rar5Signature, Rar5SignatureSize).startsWith(head)) {
        result.status = Recognition::Status::Damaged;
        result.format = ArchiveFormat::Rar5;
        result.detail = Text::tr("файл обрывается на подписи RAR");
        return result;
    }
    if (startsWith(head, 0, LocalHeaderSignature, 4)) {
        result.status = Recognition::Status::Damaged;
        result.format = ArchiveFormat::Zip;
        result.detail = Text::tr("файл начинается как архив ZIP, но записи конца каталога "
                                 "в конце нет (архив обрезан?)");
        return result;
    }
    result.status = Recognition::Status::NotArchive;
    result.detail = describeStart(head);
    return result;
}

Recognition RecogniseArchive(const QString& path)
{
    Recognition result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = Recognition::Status::Missing;
        return result;
    }
    if (!info.isFile()) {
        result.status = Recognition::Status::NotAFile;
        result.detail = info.isDir() ? Text::tr("это папка") : Text::tr("это не файл");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Recognition::Status::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    FileSource source(file);
    result = Recognise(source);
    if (!source.Error().isEmpty()) {
        result.status = Recognition::Status::Unreadable;
        result.detail = source.Error();
    }
    return result;
}

QString Recognition::Message(const QString& path) const
{
    const QString shown = platform::ShownName(path);
    switch (status) {
    case Status::Archive:
        return {};
    case Status::Missing:
        return Text::tr("Архив \"%1\" не найден.").arg(shown);
    case Status::NotAFile:
        return Text::tr("\"%1\" не архив: %2.").arg(shown, detail);
    case Status::Unreadable:
        return Text::tr("Архив \"%1\" не удаётся прочитать: %2.").arg(shown, detail);
    case Status::NotArchive:
        return Text::tr("Файл \"%1\" не архив RAR или ZIP: %2.").arg(shown, detail);
    case Status::Damaged:
        return Text::tr("Архив %1 \"%2\" повреждён: %3.").arg(Traits(format).name, shown, detail);
    }
    return {};
}

QString ArchiveDialogFilter()
{
    return Text::tr("Архивы (*.rar *.zip)|*.rar;*.zip|Архивы RAR (*.rar)|*.rar|"
                    "Архивы ZIP (*.zip)|*.zip|Все файлы (*.*)|*.*");
}

} // namespace archive
