/*
 * Adds, replaces or removes the comment of an RAR 5 archive by splicing bytes, not by rebuilding
 * the archive. PlanRar5Comment walks every header with the rar5 readers and refuses what it cannot
 * carry over unchanged. It describes the new file as ordered pieces (kept ranges of the old file,
 * or new bytes), plus header checks. PlannedSource presents those pieces as one file, so verifyNew
 * can read the result before anything is written. WriteRar5Comment opens a SpliceWriter, plans,
 * verifies the plan, then writes and verifies the written file again. The main header changes at
 * most in its quick-open offset and its CRC32.
 */
#include "archive/rar5write.h"

#include "archive/rar5comment.h"
#include "platform/filenames.h"
#include "platform/splicewrite.h"

#include <QtEndian>

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::Rar5Write".
struct Text {
    // Supplies Text::tr for this file's messages; the struct holds no data.
    Q_DECLARE_TR_FUNCTIONS(archive::Rar5Write)
};

using namespace rar5;

// The header flags the format defines (extra area, data area, skip if
// unknown, split before and after, child block, inherited).
constexpr quint64 KnownHeaderFlags = 0x7F;
// Any archive flag outside these makes the plan refuse the main header.
constexpr quint64 KnownArchiveFlags =
    IsVolume | HasVolumeNumber | IsSolid | HasRecoveryRecord | IsLocked;
// The quick-open block's data: cached headers, each record read whole; a
// larger block is not looked into (its offset is set to zero instead).
constexpr quint64 MaxQuickOpenData = 16 * 1024 * 1024;
// The host OS written into the comment header, as the archiver writes it.
#ifdef Q_OS_WIN
constexpr quint64 HostOs = 0; // Windows
#else
constexpr quint64 HostOs = 1; // Unix
#endif

// Encodes 7 bits a byte, lowest first, with the continuation bit on every byte but the last.
// `minimum` pads with continuation bytes that add only zeros. Examples: vint(5, 2) gives 0x85
// 0x00, and vint(300) gives 0xAC 0x02.
QByteArray vint(quint64 value, int minimum = 1)
{
    QByteArray out;
    do {
        quint8 byte = value & 0x7F;
        value >>= 7;
        if (value || out.size() + 1 < minimum)
            byte |= 0x80;
        out.append(char(byte));
    } while (value || out.size() < minimum);
    return out;
}

// `value` in exactly `length` bytes (the archiver's padding with 0x80), or
// nothing when it needs more.
std::optional<QByteArray> paddedVint(quint64 value, qsizetype length)
{
    // A value too large for `length` bytes comes back longer than `length`; e.g. a 3-byte slot
    // holds values below 2^21.
    const QByteArray bytes = vint(value, int(length));
    if (bytes.size() != length)
        return std::nullopt;
    return bytes;
}

// Prepends the little-endian CRC32 of `body`. `body` must already start with the size field, since
// ReadHeader hashes from there.
QByteArray withCrc(const QByteArray& body)
{
    QByteArray header(4, '\0');
    qToLittleEndian(Crc32(body), header.data());
    return header + body;
}

// A plan with only its status and reason set; its pieces and checks stay empty.
Rar5CommentPlan refused(Rar5CommentPlan::Status status, const QString& reason = {})
{
    Rar5CommentPlan plan;
    plan.status = status;
    plan.reason = reason;
    return plan;
}

Rar5CommentPlan refusal(const QString& reason)
{
    return refused(Rar5CommentPlan::Status::Refused, reason);
}

// Whether every record of the quick-open block `data`, whose header is at
// `blockAt`, caches a header at or after `from`: then moving all of them and
// the block by the same distance keeps the records' backward offsets right.
bool quickOpenCachesFrom(const QByteArray& data, qint64 blockAt, qint64 from)
{
    // Empty data caches nothing and passes. Each record is a 4-byte CRC32, a size vint, and then
    // flags and a backward offset; the CRC32 covers the size field and the contents.
    qsizetype p = 0;
    while (p < data.size()) {
        if (p + 4 > data.size())
            return false;
        const quint32 crc = qFromLittleEndian<quint32>(data.constData() + p);
        qsizetype r = p + 4;
        quint64 size = 0;
        if (!ReadVint(data, r, size) || size > quint64(data.size() - r))
            return false;
        const qsizetype end = r + qsizetype(size);
        if (Crc32(QByteArrayView(data).sliced(p + 4, end - p - 4)) != crc)
            return false;
        const QByteArray record = data.first(end);
        quint64 flags = 0;
        quint64 offset = 0;
        if (!ReadVint(record, r, flags) || !ReadVint(record, r, offset))
            return false;
        // The cached header is `offset` bytes before the block's header.
        if (offset > quint64(blockAt) || blockAt - qint64(offset) < from)
            return false;
        p = end;
    }
    return true;
}

// Why the splice writer failed, as the message of a failed attach.
QString failedSplice(const QString& path, const platform::SpliceError& failure)
{
    using Kind = platform::SpliceError::Kind;
    // Read-only and changed files get wording of their own; every other kind keeps the writer's
    // reason.
    QString reason = failure.reason;
    if (failure.kind == Kind::ReadOnly)
        reason = Text::tr("архив доступен только для чтения");
    else if (failure.kind == Kind::Changed)
        reason = Text::tr("архив изменился, пока в него писался комментарий");
    // Whether the writer left a new copy beside the archive decides the last sentence.
    const QString kept = failure.keptCopy.isEmpty()
                             ? Text::tr("Архив остался прежним.")
                             : Text::tr("Новый архив сохранён рядом: \"%1\".")
                                   .arg(platform::ShownName(failure.keptCopy));
    // A full stop at the end of the reason is dropped, because the template adds its own after it.
    return Text::tr("Не удалось добавить комментарий в архив \"%1\": %2. %3")
        .arg(platform::ShownName(path), reason.endsWith(u'.') ? reason.chopped(1) : reason, kept);
}

} // namespace

// Example: comment "hi" gives 3 data bytes, whose sizes are written padded as 0x83 0x00. That
// makes 19 bytes of fields and a size vint of 0x13. With the 4-byte CRC32, the header is 24 bytes,
// and the whole block is 27 bytes.
QByteArray Rar5CommentHeader(const QByteArray& comment)
{
    // Laid out as the archiver lays it out: a data area, the sizes and the
    // compression information in at least two bytes, the data's CRC32, no
    // time, the name "CMT"; the data is the comment and a NUL.
    const QByteArray data = comment + '\0';
    const quint64 size = quint64(data.size());
    // The header type, header flags (data area only, no extra area) and data size come first; then
    // the file flags, unpacked size and zero attributes.
    QByteArray fields = vint(ServiceHeader) + vint(HasDataArea) + vint(size, 2);
    fields += vint(HasCrc) + vint(size, 2) + vint(0);
    QByteArray crc(4, '\0');
    qToLittleEndian(Crc32(data), crc.data());
    fields += crc + vint(0, 2) + vint(HostOs) + vint(3) + QByteArrayLiteral("CMT");
    // The size vint counts only the fields, not itself or the CRC32 in front of it.
    return withCrc(vint(quint64(fields.size())) + fields) + data;
}

// Works in three stages: the comment itself, the main header, then every header up to the end
// header. On the way it collects the old comment, the quick-open block and the checks. Laid end to
// end, a Ready plan's pieces make the new file. An empty comment removes the old one and inserts
// nothing.
Rar5CommentPlan PlanRar5Comment(ByteSource& source, const QByteArray& comment)
{
    using Status = Rar5CommentPlan::Status;
    if (comment.size() > Rar5CommentLimit)
        return refused(Status::TooLarge);
    // The reader ends the comment at its first NUL, so a NUL inside it would cut the comment when
    // it is read back.
    if (comment.contains('\0'))
        return refusal(Text::tr("комментарий содержит нулевой байт"));

    Header main;
    QString problem;
    if (!ReadHeader(source, FirstHeaderAt(source), &main, &problem))
        return refused(Status::Damaged, problem);
    if (main.type == EncryptionHeader)
        return refused(Status::NeedsPassword);
    MainFields fields;
    if (main.type != MainHeader || !ReadMainFields(main, &fields))
        return refused(Status::Damaged, Text::tr("первый заголовок не заголовок архива"));
    if (fields.archiveFlags & IsLocked)
        return refusal(Text::tr("архив заблокирован от изменений"));
    // A recovery flag, or a recovery offset in the locator, is refused; the message says such a
    // record would need building anew.
    if ((fields.archiveFlags & HasRecoveryRecord) || fields.recovery != 0)
        return refusal(Text::tr("у архива есть запись для восстановления, которую надо "
                                "построить заново"));
    // Only a first volume (one with no volume number, or number 0) is accepted; the message
    // numbers volumes from 1.
    if ((fields.archiveFlags & IsVolume) && fields.volume > 0)
        return refusal(Text::tr("это том %1 многотомного архива, а комментарий хранится в "
                                "первом томе")
                           .arg(fields.volume + 1));
    // The main header is copied byte for byte apart from its quick-open offset, so it may carry no
    // data area, no unknown flag and no record other than the locator.
    if ((main.flags & ~KnownHeaderFlags) || (main.flags & HasDataArea) ||
        (fields.archiveFlags & ~KnownArchiveFlags) || fields.unknownRecords)
        return refusal(Text::tr("заголовок архива содержит неизвестные поля"));

    // Every header, up to the end of the archive: each must check and be
    // understood.
    std::optional<Header> old;
    std::optional<Header> quickOpen;
    bool seenFile = false;
    bool ended = false;
    int beforeFiles = 0; // headers between the main header and the first file

    qint64 offset = main.Next();
    Header header;
    // Each check holds a header's offset, length and bytes as the plan read them; all of them go
    // to the splice writer with the pieces.
    std::vector<Rar5Piece> checks{{main.offset, main.bytes.size(), main.bytes}};
    while (!ended) {
        if (!ReadHeader(source, offset, &header, &problem))
            return refused(Status::Damaged, problem);
        if (header.flags & ~KnownHeaderFlags)
            return refusal(
                Text::tr("заголовок по смещению %1 содержит неизвестные флаги").arg(offset));
        // Counts the service headers and skippable unknown headers before the first file, as the
        // reader's walk will meet them.
        if (!seenFile && header.type != FileHeader && header.type != EndHeader)
            ++beforeFiles;
        FileFields file;
        switch (header.type) {
        case MainHeader:
        case EncryptionHeader:
            return refused(Status::Damaged, Text::tr("заголовок архива повторяется"));
        case FileHeader:
        case ServiceHeader:
            if (!ReadFileFields(header, &file))
                return refused(Status::Damaged,
                               Text::tr("заголовок по смещению %1 неверен").arg(offset));
            // Data carried over from an earlier volume means this file is not a first volume.
            if (header.flags & DataFromPreviousVolume)
                return refusal(Text::tr("архив продолжает предыдущий том"));
            if (header.type == FileHeader) {
                seenFile = true;
            } else if (!seenFile && IsComment(header, file)) {
                if (old)
                    return refusal(Text::tr("у архива два комментария"));
                if (header.flags & DataInNextVolume)
                    return refusal(Text::tr("комментарий продолжается в другом томе"));
                old = header;
                checks.push_back({header.offset, header.bytes.size(), header.bytes});
            } else if (header.offset - main.offset == qint64(fields.quickOpen) &&
                       file.name == "QO") {
                if (file.encrypted || ((file.compression >> 7) & 7) != 0)
                    break; // not looked into: its offset is set to zero
                quickOpen = header;
            }
            break;
        case EndHeader:
            ended = true;
            checks.push_back({header.offset, header.bytes.size(), header.bytes});
            break;
        default:
            // Unknown header types are carried over only when marked as skippable.
            if (!(header.flags & SkipIfUnknown))
                return refusal(Text::tr("заголовок по смещению %1 неизвестного типа").arg(offset));
            break;
        }
        // The headers must reach an end header before the file ends; any bytes after the end
        // header are carried over untouched.
        if (!ended && header.Next() >= source.Size())
            return refused(Status::Damaged, Text::tr("у архива нет заголовка конца архива"));
        offset = header.Next();
    }

    // The reader looks at so many headers for the first file: the new
    // archive must be read back.
    if (beforeFiles - (old ? 1 : 0) + (comment.isEmpty() ? 0 : 1) > Rar5HeaderWalkLimit - 2)
        return refusal(Text::tr("больше %1 заголовков до первого файла").arg(beforeFiles));

    const QByteArray inserted = comment.isEmpty() ? QByteArray() : Rar5CommentHeader(comment);
    const qint64 mainEnd = main.Next();
    // Where the old bytes start being moved all by the same distance.
    const qint64 spliceEnd = old ? old->Next() : mainEnd;
    // Headers between the main header and the old comment move by the inserted size only;
    // everything from spliceEnd moves by delta. Example: 27 new bytes over an old 40-byte block
    // give a delta of −13.
    const qint64 delta = qint64(inserted.size()) - (old ? old->Next() - old->offset : 0);

    Rar5CommentPlan plan;
    QByteArray newMain = main.bytes;
    if (fields.quickOpen != 0) {
        const qint64 blockAt = main.offset + qint64(fields.quickOpen);
        // The block is kept only when it lies in the part that moves by delta and is not too
        // large. Every header it caches must lie there too, so one shift keeps all its backward
        // offsets right.
        bool keep = quickOpen && blockAt >= spliceEnd && quickOpen->dataSize <= MaxQuickOpenData;
        if (keep) {
            const QByteArray data = source.Read(quickOpen->End(), qint64(quickOpen->dataSize));
            keep = data.size() == qsizetype(quickOpen->dataSize) &&
                   quickOpenCachesFrom(data, blockAt, spliceEnd);
            if (keep)
                checks.push_back({quickOpen->offset, quickOpen->bytes.size(), quickOpen->bytes});
        }
        std::optional<QByteArray> moved;
        // The new offset must fit the old vint's width, so the main header keeps its size;
        // otherwise a zero of the same width is written.
        if (keep)
            moved = paddedVint(fields.quickOpen + quint64(delta), fields.quickOpenLength);
        if (!moved) {
            moved = paddedVint(0, fields.quickOpenLength);
            plan.quickOpenDropped = true;
        }
        newMain.replace(fields.quickOpenAt, fields.quickOpenLength, *moved);
        // The CRC32 is recomputed over the changed bytes, from the size field onward.
        qToLittleEndian(Crc32(QByteArrayView(newMain).sliced(4)), newMain.data());
    }

    const qint64 size = source.Size();
    // The first piece keeps everything before the main header, and the main header too when it is
    // unchanged. Pieces with offset −1 carry new bytes.
    plan.pieces.push_back({0, main.offset, {}});
    if (newMain == main.bytes)
        plan.pieces.front().length = mainEnd;
    else
        plan.pieces.push_back({-1, newMain.size(), newMain});
    if (!inserted.isEmpty())
        plan.pieces.push_back({-1, inserted.size(), inserted});
    // Headers between the main header and the old comment stay in the same order.
    if (old && old->offset > mainEnd)
        plan.pieces.push_back({mainEnd, old->offset - mainEnd, {}});
    // The rest of the old file, from after the old comment (or after the main header's data when
    // there is no old comment) to its end.
    if (size > spliceEnd)
        plan.pieces.push_back({spliceEnd, size - spliceEnd, {}});
    plan.checks = std::move(checks);
    plan.newSize = size + delta;
    plan.mainAt = main.offset;
    plan.status = Status::Ready;
    return plan;
}

PlannedSource::PlannedSource(ByteSource& old, const std::vector<Rar5Piece>& pieces)
    : m_old(old), m_pieces(pieces)
{
    // The size is the sum of the pieces' lengths.
    for (const Rar5Piece& piece : pieces)
        m_size += piece.length;
}

// Walks the pieces in order and takes from each the part that overlaps the request. It stops early
// when a kept piece reads short, so a short result means the old file fell short. Example: with
// pieces of 8 and 30 bytes, Read(5, 10) takes 3 bytes from the first and 7 from the second.
QByteArray PlannedSource::Read(qint64 offset, qint64 length)
{
    QByteArray out;
    if (offset < 0 || length <= 0)
        return out;
    qint64 pieceAt = 0;
    for (const Rar5Piece& piece : m_pieces) {
        const qint64 pieceEnd = pieceAt + piece.length;
        if (offset < pieceEnd && length > 0) {
            const qint64 from = offset - pieceAt;
            const qint64 take = std::min(length, piece.length - from);
            const QByteArray bytes = piece.IsKept()
                                         ? m_old.Read(piece.offset + from, take)
                                         : piece.bytes.mid(qsizetype(from), qsizetype(take));
            out += bytes;
            if (bytes.size() != take)
                return out;
            offset += take;
            length -= take;
        }
        pieceAt = pieceEnd;
    }
    return out;
}

namespace
{

// The new archive `planned` against the old one: the comment reads back,
// every header checks and after the comment is the old one's; with
// `dataToo`, the edges of every data area are compared as well.
bool verifyNew(ByteSource& old, ByteSource& planned, const Rar5CommentPlan& plan,
               const QByteArray& comment, bool dataToo, QString* problem)
{
    // Stores the reason and returns false, so that each failure below is a single return.
    const auto fail = [problem](const QString& what) {
        *problem = what;
        return false;
    };
    if (planned.Size() != plan.newSize)
        return fail(Text::tr("размер нового архива не сходится"));
    // First the comment must read back exactly. Then old and new headers are walked in step, with
    // the old comment skipped, and each pair must be identical. The quick-open offset must still
    // name the same block, and the tail after the end header must match.
    const DirectComment read = ReadRar5Comment(planned);
    const DirectComment::Status expected =
        comment.isEmpty() ? DirectComment::Status::NoComment : DirectComment::Status::Comment;
    if (read.status == DirectComment::Status::Damaged)
        return fail(read.detail);
    if (read.status != expected || read.bytes != comment)
        return fail(Text::tr("комментарий не читается обратно из нового архива"));

    // The two walks side by side: the old one without its comment, the new
    // one after its own.
    Header oldMain;
    Header newMain;
    QString why;
    MainFields oldFields;
    MainFields newFields;
    // The main headers must match in size and archive flags; their bytes may differ only where the
    // quick-open offset and CRC32 were rewritten.
    if (!ReadHeader(old, plan.mainAt, &oldMain, &why) ||
        !ReadHeader(planned, plan.mainAt, &newMain, &why) || !ReadMainFields(oldMain, &oldFields) ||
        !ReadMainFields(newMain, &newFields) || newMain.bytes.size() != oldMain.bytes.size() ||
        newFields.archiveFlags != oldFields.archiveFlags)
        return fail(Text::tr("заголовок нового архива не сходится со старым"));
    qint64 oldAt = oldMain.Next();
    qint64 newAt = newMain.Next();
    Header oldHeader;
    Header newHeader;
    FileFields file;
    if (!comment.isEmpty()) {
        // The inserted header and its data must equal what Rar5CommentHeader builds from the same
        // comment.
        if (!ReadHeader(planned, newAt, &newHeader, &why) ||
            newHeader.bytes + planned.Read(newHeader.End(), qint64(newHeader.dataSize)) !=
                Rar5CommentHeader(comment))
            return fail(Text::tr("заголовок комментария в новом архиве неверен"));
        newAt = newHeader.Next();
    }
    bool quickOpenFound = newFields.quickOpen == 0;
    for (;;) {
        if (!ReadHeader(old, oldAt, &oldHeader, &why))
            return fail(why);
        if (!ReadHeader(planned, newAt, &newHeader, &why))
            return fail(why);
        // When bytes differ, an old header that is a comment is stepped over on the old side only;
        // any other difference fails.
        if (oldHeader.bytes != newHeader.bytes) {
            // The old comment is left out: the next old header is the one.
            if (oldHeader.type == ServiceHeader && ReadFileFields(oldHeader, &file) &&
                IsComment(oldHeader, file)) {
                oldAt = oldHeader.Next();
                continue;
            }
            return fail(Text::tr("заголовок по смещению %1 не перенесён без изменений")
                            .arg(oldHeader.offset));
        }
        // The quick-open offset names the block it named before.
        if (newHeader.offset - newMain.offset == qint64(newFields.quickOpen) &&
            oldHeader.offset - oldMain.offset == qint64(oldFields.quickOpen))
            quickOpenFound = true;
        // Data areas: their first and last bytes where they are large.
        const qint64 dataSize = qint64(oldHeader.dataSize);
        // Only up to 4096 bytes at each end of every data area are compared, so the time does not
        // grow with the data. A 10000-byte area compares bytes 0–4095 and 5904–9999.
        const qint64 edge = std::min<qint64>(dataSize, 4096);
        if (dataToo && (old.Read(oldHeader.End(), edge) != planned.Read(newHeader.End(), edge) ||
                        old.Read(oldHeader.Next() - edge, edge) !=
                            planned.Read(newHeader.Next() - edge, edge)))
            return fail(
                Text::tr("данные по смещению %1 не перенесены без изменений").arg(oldHeader.End()));
        oldAt = oldHeader.Next();
        newAt = newHeader.Next();
        if (oldHeader.type == EndHeader)
            break;
    }
    if (!quickOpenFound)
        return fail(Text::tr("указатель на кэш заголовков в новом архиве неверен"));
    // The bytes after the end header must have the same length and the same first 4096 bytes.
    if (planned.Size() - newAt != old.Size() - oldAt ||
        old.Read(oldAt, 4096) != planned.Read(newAt, 4096))
        return fail(Text::tr("байты после конца архива не перенесены без изменений"));
    return true;
}

} // namespace

// Before writing: reads the planned file through PlannedSource, data edges included.
bool VerifyRar5Plan(ByteSource& old, const Rar5CommentPlan& plan, const QByteArray& comment,
                    QString* problem)
{
    PlannedSource planned(old, plan.pieces);
    return verifyNew(old, planned, plan, comment, true, problem);
}

// After writing: checks only the headers of the written file, not the edges of its data areas.
bool VerifyRar5Written(ByteSource& old, ByteSource& written, const Rar5CommentPlan& plan,
                       const QByteArray& comment, QString* problem)
{
    return verifyNew(old, written, plan, comment, false, problem);
}

QString Rar5RefusalReason(const Rar5CommentPlan& plan)
{
    // Ready gives an empty reason; Refused returns the plan's own reason unchanged.
    switch (plan.status) {
    case Rar5CommentPlan::Status::Ready:
        return {};
    case Rar5CommentPlan::Status::NeedsPassword:
        return Text::tr("заголовки архива зашифрованы, а без пароля их не переписать");
    case Rar5CommentPlan::Status::TooLarge:
        return Text::tr("комментарий больше %L1 байт, которые вмещает архив RAR 5")
            .arg(Rar5CommentLimit);
    case Rar5CommentPlan::Status::Damaged:
        return Text::tr("архив повреждён: %1").arg(plan.reason);
    case Rar5CommentPlan::Status::Refused:
        break;
    }
    return plan.reason;
}

// Opens the writer, recognises the file as RAR 5 through the writer's source, plans, verifies,
// then writes the pieces and checks with a callback that verifies the written file. Every failure
// fills `error` and returns false, and beforeReplace is handed to the writer.
bool WriteRar5Comment(const QString& path, const QByteArray& comment, QString* error,
                      const std::function<void()>& beforeReplace)
{
    const QString cannot = Text::tr("Не удалось добавить комментарий в архив \"%1\": %2.");
    const QString shown = platform::ShownName(path);
    platform::SpliceWriter writer(path);
    writer.SetBeforeReplace(beforeReplace);
    platform::SpliceError failure;
    if (!writer.Open(&failure)) {
        *error = failedSplice(path, failure);
        return false;
    }
    FileSource source(writer.Source());
    const Recognition recognition = Recognise(source);
    if (!recognition.IsArchive() || recognition.format != ArchiveFormat::Rar5) {
        *error = recognition.IsArchive() ? cannot.arg(shown, Text::tr("это не архив RAR 5"))
                                         : recognition.Message(path);
        return false;
    }
    const Rar5CommentPlan plan = PlanRar5Comment(source, comment);
    QString problem;
    if (plan.status != Rar5CommentPlan::Status::Ready)
        problem = Rar5RefusalReason(plan);
    else if (!VerifyRar5Plan(source, plan, comment, &problem))
        problem = Text::tr("новый архив не прошёл проверку: %1").arg(problem);
    // A read error from the source replaces any other problem text.
    if (!source.Error().isEmpty())
        problem = source.Error();
    if (!problem.isEmpty()) {
        *error = cannot.arg(shown, problem);
        return false;
    }
    std::vector<platform::SplicePiece> pieces;
    for (const Rar5Piece& piece : plan.pieces)
        pieces.push_back(piece.IsKept() ? platform::SplicePiece::Kept(piece.offset, piece.length)
                                        : platform::SplicePiece::Added(piece.bytes));
    std::vector<platform::SpliceCheck> checks;
    for (const Rar5Piece& check : plan.checks)
        checks.push_back({check.offset, check.bytes});
    // The new file itself, as written, walked by the reader: its headers,
    // not its data areas.
    writer.SetCheckWritten([&](QFile& written, QString* why) {
        FileSource fresh(written);
        const bool holds = VerifyRar5Written(source, fresh, plan, comment, why);
        // A read error on either file replaces the reason from the verification.
        if (!fresh.Error().isEmpty() || !source.Error().isEmpty())
            *why = !fresh.Error().isEmpty() ? fresh.Error() : source.Error();
        else if (holds)
            return true;
        *why = Text::tr("новый архив не прошёл проверку: %1").arg(*why);
        return false;
    });
    if (!writer.Write(pieces, checks, &failure)) {
        *error = failedSplice(path, failure);
        return false;
    }
    return true;
}

} // namespace archive
