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
constexpr char CentralHeaderSignature[] = "PK\x01\x02";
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
    // The record lies before its locator: readers look for it just before
    // the locator (where it is unless the record carries extensible data),
    // then where the locator says.
    QByteArray record;
    qint64 found = -1;
    for (const quint64 at : {quint64(locatorAt - Zip64EndSize), recordAt}) {
        if (locatorAt < Zip64EndSize || at > quint64(locatorAt - Zip64EndSize))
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
    // Where the directory must end: at the ZIP64 record.
    end.prefix = found - qint64(offset + size);
    return true;
}

// The end record at `at` in `tail` (the file's last bytes, from `tailStart`),
// the ZIP64 records it points to, and the central directory's bounds: that
// it ends where the records begin and starts with an entry's signature.
// Nothing, with `problem` set, when they do not hold together.
std::optional<ZipEnd> readEndRecord(ByteSource& source, const QByteArray& tail, qint64 tailStart,
                                    qsizetype at, QString* problem)
{
    ZipEnd end;
    end.recordOffset = tailStart + at;
    end.commentLength = u16(tail, at + 20);
    end.comment = tail.mid(at + EndSize, end.commentLength);
    end.record = tail.mid(at, EndSize);
    const quint16 disk = u16(tail, at + 4);
    const quint16 directoryDisk = u16(tail, at + 6);
    const quint16 entriesHere = u16(tail, at + 8);
    const quint16 entries = u16(tail, at + 10);
    const quint32 directorySize = u32(tail, at + 12);
    const quint32 directoryOffset = u32(tail, at + 16);
    // The ZIP64 records are there when a locator comes just before the end
    // record, and must be when a field of it is saturated.
    const bool zip64 = entries == 0xFFFF || entriesHere == 0xFFFF || directorySize == 0xFFFFFFFF ||
                       directoryOffset == 0xFFFFFFFF ||
                       (end.recordOffset >= Zip64LocatorSize &&
                        source.Read(end.recordOffset - Zip64LocatorSize, 4) ==
                            QByteArrayView(Zip64LocatorSignature, 4));
    if (zip64) {
        if (!readZip64(source, end.recordOffset, end, problem))
            return std::nullopt;
    } else {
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
    // The directory ends where the records begin (the prefix is counted so
    // that it does); it must start with an entry's header too.
    const qint64 directoryStart = end.directoryOffset + end.prefix;
    if (end.directorySize > 0 &&
        source.Read(directoryStart, 4) != QByteArrayView(CentralHeaderSignature, 4)) {
        *problem = Text::tr("центральный каталог ZIP не начинается там, где указывает запись "
                            "конца каталога (смещение %1)")
                       .arg(directoryStart);
        return std::nullopt;
    }
    if (!zip64 && (disk != 0 || directoryDisk != 0))
        end.refuseWriting = Text::tr("многотомный архив ZIP (часть %1)").arg(disk + 1);
    return end;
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
    // Readers look for the record among the file's last bytes, as far back as
    // a comment can be long; an earlier record that could be meant is as far
    // back again before it.
    constexpr qint64 Reach = EndSize + ZipCommentLimit;
    const qint64 tailStart = std::max<qint64>(0, size - 2 * Reach - 1);
    const QByteArray tail = source.Read(tailStart, size - tailStart);
    if (tail.size() != size - tailStart) {
        *problem = Text::tr("конец файла не удалось прочитать");
        return std::nullopt;
    }
    auto previous = [&tail](qsizetype from, qsizetype until) {
        for (qsizetype at = std::min(from, tail.size() - EndSize); at >= until; --at)
            if (tail[at] == 'P' && startsWith(tail, at, EndSignature, 4))
                return at;
        return qsizetype(-1);
    };
    // Readers of ZIP archives take the last whole end record, whether its
    // comment ends the file or not, and so does the program: a comment
    // holding the signature is taken for a record, as they take it.
    const qsizetype last =
        previous(tail.size() - EndSize, std::max<qsizetype>(0, tail.size() - Reach - 1));
    if (last < 0)
        return std::nullopt;
    // An earlier record whose comment reaches the last one could be meant as
    // well (the last one sits in its comment, or right after it): when it
    // holds together too, which one is the archive's is a guess.
    qint64 rival = -1;
    const qsizetype reachFrom = std::max<qsizetype>(0, last - Reach);
    for (qsizetype at = previous(last - 1, reachFrom); at >= 0 && rival < 0;
         at = previous(at - 1, reachFrom)) {
        QString ignored;
        if (at + EndSize + u16(tail, at + 20) >= last &&
            readEndRecord(source, tail, tailStart, at, &ignored))
            rival = tailStart + at;
    }
    std::optional<ZipEnd> end = readEndRecord(source, tail, tailStart, last, problem);
    if (!end) {
        if (rival >= 0)
            *problem += Text::tr("; перед ней есть другая запись конца каталога ZIP (смещение "
                                 "%1)")
                            .arg(rival);
        return std::nullopt;
    }
    const qint64 recordEnd = last + EndSize + end->commentLength;
    if (rival >= 0) {
        end->ambiguous = true;
        end->refuseWriting = Text::tr("в конце архива две записи конца каталога ZIP (смещения "
                                      "%1 и %2), и неясно, какая из них настоящая")
                                 .arg(rival)
                                 .arg(end->recordOffset);
    } else if (recordEnd < tail.size()) {
        end->refuseWriting = Text::tr("после записи конца каталога ZIP и её комментария ещё "
                                      "лишние байты: %1")
                                 .arg(tail.size() - recordEnd);
    }
    return end;
}

bool CommentKeepsZipEnd(const ZipEnd& end, QByteArrayView comment)
{
    // Without a comment the record ends the file: readers take it whatever
    // its own bytes hold.
    if (comment.isEmpty())
        return true;
    QByteArray spliced = end.record.left(EndSize - 2);
    spliced.append(char(comment.size() & 0xFF)).append(char(comment.size() >> 8 & 0xFF));
    spliced.append(comment);
    return spliced.indexOf(QByteArrayView(EndSignature, 4), 1) < 0;
}

qint64 FindRarSignature(ByteSource& source, ArchiveFormat* format)
{
    const QByteArray start = source.Read(0, Rar5SignatureSize);
    if (startsWith(start, 0, Rar5Signature, Rar5SignatureSize)) {
        *format = ArchiveFormat::Rar5;
        return 0;
    }
    if (startsWith(start, 0, Rar4Signature, Rar4SignatureSize)) {
        *format = ArchiveFormat::Rar4;
        return 0;
    }
    // The first signature is the archive's, as the archiver takes it: what
    // follows it is read as the archive's headers, damaged or not.
    const QByteArray head = source.Read(0, MaxRarPrefix + Rar5SignatureSize);
    const QByteArrayView common(Rar4Signature, Rar4SignatureSize - 1);
    for (qsizetype at = head.indexOf(common, 1); at > 0 && at <= MaxRarPrefix;
         at = head.indexOf(common, at + 1)) {
        if (startsWith(head, at, Rar5Signature, Rar5SignatureSize)) {
            *format = ArchiveFormat::Rar5;
            return at;
        }
        if (startsWith(head, at, Rar4Signature, Rar4SignatureSize)) {
            *format = ArchiveFormat::Rar4;
            return at;
        }
    }
    return -1;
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
    // A RAR archive after a program in front of it (a self-extracting one);
    // a file that starts as a ZIP archive is not looked through.
    if (!startsWith(head, 0, LocalHeaderSignature, 4)) {
        ArchiveFormat format = ArchiveFormat::Rar5;
        const qint64 at = FindRarSignature(source, &format);
        if (at > 0) {
            result.status = Recognition::Status::Archive;
            result.format = format;
            result.rarStart = at;
            return result;
        }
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

DirectComment ReadZipComment(const QString& path)
{
    DirectComment result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.detail = file.errorString();
        return result;
    }
    FileSource source(file);
    QString problem;
    const std::optional<ZipEnd> end = FindZipEnd(source, &problem);
    if (!source.Error().isEmpty()) {
        result.detail = source.Error();
    } else if (!end) {
        result.detail = !problem.isEmpty() ? problem
                                           : Text::tr("записи конца каталога ZIP в конце файла "
                                                      "нет");
    } else {
        result.bytes = end->comment;
        result.status = result.bytes.isEmpty() ? DirectComment::Status::NoComment
                                               : DirectComment::Status::Comment;
    }
    return result;
}

QString ArchiveDialogFilter()
{
    return Text::tr("Архивы (*.rar *.zip)|*.rar;*.zip|Архивы RAR (*.rar)|*.rar|"
                    "Архивы ZIP (*.zip)|*.zip|Все файлы (*.*)|*.*");
}

} // namespace archive
