// The RAR 5 comment written by the program itself, and read as the official
// unrar code reads it: crafted archives and the shared archives made by the
// archiver, judged by the program's own reader, by unrar (node-unrar-js) and
// by libarchive (bsdtar).

#include "archive/archiveformat.h"
#include "archive/blake2sp.h"
#include "archive/rar5comment.h"
#include "archive/rar5write.h"
#include "archive_shapes.h"
#include "kit/archives.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using archive::DirectComment;
using archive::Rar5CommentPlan;
using archiveshapes::Rar5Block;
using archiveshapes::Rar5Signature;
using archiveshapes::U32;
using archiveshapes::Vint;
using Status = DirectComment::Status;
using PlanStatus = Rar5CommentPlan::Status;

namespace
{

// `value` as a variable-length integer of at least `length` bytes, padded
// with 0x80 as the archiver reserves room.
QByteArray paddedVint(quint64 value, int length)
{
    // In the variable-length form the high bit of a byte says another follows. To pad, the last
    // byte gets that bit too, then 0x80 bytes follow and a zero byte ends it. For example, 5 with
    // length 4 gives 85 80 80 00, which still holds 5 because the added groups are zero. Output
    // already long enough is returned unchanged.
    QByteArray out = Vint(value);
    if (out.size() < length) {
        out.back() = char(out.back() | 0x80);
        out += QByteArray(length - out.size() - 1, char(0x80)) + '\0';
    }
    return out;
}

// A service header built field by field, to craft what the archiver would
// not write.
struct Service {
    quint64 type = 3; // a service header; 2: a file header
    QByteArray data = "hello comment\n";
    QByteArray name = "CMT";
    // 0x0002 announces a data area, and bytes() writes the data size only then. bytes() adds
    // 0x0001 by itself whenever extra is not empty.
    quint64 headerFlags = 0x0002;
    // 0x0004 adds a CRC32 of the data and 0x0002 a four-byte zero field. Rows clear this to build
    // a comment header without a checksum.
    quint64 fileFlags = 0x0004;
    qint64 unpacked = -1; // -1: the data's size
    quint64 compression = 0;
    QByteArray extra;
    std::optional<quint32> crc; // default: the data's

    // Fields are written in this order: type, flags, extra size, data size, file flags, unpacked
    // size, a zero, the optional fields, compression, a host value of 1, name length, name, extra.
    // Rar5Block wraps them as one header, and the data area follows it.
    QByteArray bytes() const
    {
        const quint64 flags = headerFlags | (extra.isEmpty() ? 0 : 0x0001);
        QByteArray fields = Vint(type) + Vint(flags);
        if (!extra.isEmpty())
            fields += Vint(quint64(extra.size()));
        if (flags & 0x0002)
            fields += Vint(quint64(data.size()));
        fields += Vint(fileFlags) + Vint(unpacked < 0 ? quint64(data.size()) : quint64(unpacked)) +
                  Vint(0);
        if (fileFlags & 0x0002)
            fields += U32(0);
        if (fileFlags & 0x0004)
            fields += U32(crc.value_or(archive::Crc32(data)));
        fields += Vint(compression) + Vint(1) + Vint(quint64(name.size())) + name + extra;
        return Rar5Block(fields) + data;
    }
};

// An extra-area record of type 2 with hash type 0 and the digest, preceded by its own size as
// every extra record is.
QByteArray blake2Record(const QByteArray& hash)
{
    const QByteArray record = Vint(2) + Vint(0) + hash;
    return Vint(quint64(record.size())) + record;
}

// A main header with a locator record: the quick-open offset in `reserved`
// bytes (0: no locator) and archive flags.
QByteArray mainHeader(quint64 archiveFlags = 0, quint64 quickOpen = 0, int reserved = 0)
{
    // Type 1 is the main header. Without a locator both flag fields are zero. With one, 0x0005
    // includes 0x0001 for the extra area, and the locator record (type 1, flag 1) carries the
    // quick-open offset padded to `reserved` bytes, so it can change later without the header
    // changing size.
    QByteArray fields = Vint(1);
    if (reserved == 0)
        return Rar5Block(fields + Vint(0) + Vint(archiveFlags));
    const QByteArray locator = Vint(1) + Vint(1) + paddedVint(quickOpen, reserved);
    const QByteArray extra = Vint(quint64(locator.size())) + locator;
    return Rar5Block(fields + Vint(0x0005) + Vint(quint64(extra.size())) + Vint(archiveFlags) +
                     extra);
}

// The shared archive with a stored comment, cut into its headers.
struct Parts {
    QByteArray main;
    QByteArray comment;
    QByteArray files; // both file headers with their data
    QByteArray end;
};

Parts crcArchive()
{
    const QByteArray bytes = kit::readFile(kit::rarFixtures() + QStringLiteral("/rar5-crc.rar"));
    // Offsets fixed by that fixture's layout: 8 signature bytes, a 16-byte main header, a 44-byte
    // comment header with its data, 2209 bytes of file headers and data, then the end header to
    // the end of the file.
    return {bytes.sliced(8, 16), bytes.sliced(24, 44), bytes.sliced(68, 2209), bytes.sliced(2277)};
}

// Rows vary one part at a time: the main header is the fixture's unless one is given, and the
// files and the end header can each be left out to make a truncated archive.
QByteArray craft(const QByteArray& middle, const QByteArray& main = {}, bool withFiles = true,
                 bool withEnd = true)
{
    const Parts parts = crcArchive();
    return Rar5Signature + (main.isEmpty() ? parts.main : main) + middle +
           (withFiles ? parts.files : QByteArray()) + (withEnd ? parts.end : QByteArray());
}

// A quick-open block caching the headers at `cached` (offsets in `archive`),
// to go at `at`.
QByteArray quickOpenBlock(const QByteArray& archive, const QList<qint64>& cached, qint64 at)
{
    // Each cached entry is a CRC32 over its size-prefixed body. The body is a zero flags value,
    // the distance back from the block to the cached header, that header's size and its bytes. An
    // offset that does not read as a header makes the whole block empty.
    QByteArray data;
    for (const qint64 offset : cached) {
        archive::MemorySource source(archive);
        archive::rar5::Header header;
        QString problem;
        if (!archive::rar5::ReadHeader(source, offset, &header, &problem))
            return {};
        const QByteArray body = Vint(0) + Vint(quint64(at - offset)) +
                                Vint(quint64(header.bytes.size())) + header.bytes;
        const QByteArray sized = Vint(quint64(body.size())) + body;
        data += U32(archive::Crc32(sized)) + sized;
    }
    // Framed as a service header named QO with no file flags, so its data carries no CRC32.
    Service block;
    block.name = "QO";
    block.data = data;
    block.fileFlags = 0;
    return block.bytes();
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    return kit::writeFile(path, bytes) ? path : QString();
}

// The new archive as the plan's pieces describe it, built in memory over the old bytes. It is
// compared with what the reader, unrar and the disk writer see.
QByteArray applied(const QByteArray& old, const Rar5CommentPlan& plan)
{
    archive::MemorySource source(old);
    archive::PlannedSource planned(source, plan.pieces);
    return planned.Read(0, planned.Size());
}

// Counts the bytes read through it.
class CountingSource final : public archive::ByteSource
{
public:
    explicit CountingSource(QByteArray bytes) : m_source(std::move(bytes)) {}
    qint64 Size() const override { return m_source.Size(); }
    // Counts the bytes actually returned. verifiesWritten uses the count to prove that a large
    // data area was stepped over, not read.
    QByteArray Read(qint64 offset, qint64 length) override
    {
        QByteArray bytes = m_source.Read(offset, length);
        read += bytes.size();
        return bytes;
    }
    qint64 read = 0;

private:
    archive::MemorySource m_source;
};

} // namespace

class TestRar5Write : public QObject
{
    Q_OBJECT

private slots:
    void blake2_data();
    void blake2();
    void readerAgreesWithUnrar_data();
    void readerAgreesWithUnrar();
    void writer_data();
    void writer();
    void locator_data();
    void locator();
    void verifiesWritten_data();
    void verifiesWritten();
    void writeFile_data();
    void writeFile();
};

// Digests are hex text compared against toHex(). Keyed rows hash the bytes 0, 1, 2 … of the given
// length with the 32-byte key 0 … 31 built in blake2(). The lengths 0, 1, 63, 64 and 65 straddle
// the 64-byte BLAKE2s block.
void TestRar5Write::blake2_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<QByteArray>("digest");

    // RFC 7693, appendix B.
    QTest::newRow("BLAKE2s abc") << QByteArray("abc") << false << false
                                 << QByteArray(
                                        "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b"
                                        "4c86675982");
    // The reference code's known answers: input 00 01 02 ..., key 00 .. 1f.
    const QList<std::pair<int, const char*>> keyed{
        {0, "715cb13895aeb678f6124160bff21465b30f4f6874193fc851b4621043f09cc6"},
        {1, "40578ffa52bf51ae1866f4284d3a157fc1bcd36ac13cbdcb0377e4d0cd0b6603"},
        {63, "e85594700e3922a1e8e41eb8b064e7ac6d949d13b5a34523e5a6beac03c8ab29"},
        {64, "1d3701a5661bd31ab20562bd07b74dd19ac8f3524b73ce7bc996b788afd2f317"},
        {65, "874e1938033d7d383597a2a65f58b554e41106f6d1d50e9ba0eb685f6b6da071"},
        {255, "0c8a36597d7461c63a94732821c941856c668376606c86a52de0ee4104c615db"},
    };
    for (const auto& [length, digest] : keyed) {
        QByteArray input(length, '\0');
        for (int i = 0; i < length; ++i)
            input[i] = char(i);
        QTest::newRow(qPrintable(QStringLiteral("BLAKE2sp keyed %1").arg(length)))
            << input << true << true << QByteArray(digest);
    }
    // 5000 bytes of i*13+5 span about 78 blocks, so each of the eight BLAKE2sp leaves gets several
    // blocks.
    QByteArray long5000(5000, '\0');
    for (int i = 0; i < long5000.size(); ++i)
        long5000[i] = char(i * 13 + 5);
    QTest::newRow("BLAKE2sp 5000 bytes")
        << long5000 << false << true
        << QByteArray("78370f6fd60fe0be831774f9f2bd9b8585f1a7e2e4a955dbb2d91dcdba826fa6");
    QTest::newRow("BLAKE2sp abc")
        << QByteArray("abc") << false << true
        << QByteArray("70f75b58f1fecab821db43c88ad84edde5a52600616cd22517b7bb14d440a7d5");
}

void TestRar5Write::blake2()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, keyed);
    QFETCH(bool, parallel);
    QFETCH(QByteArray, digest);
    QByteArray key(32, '\0');
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(i);
    // An empty view means no key.
    const QByteArrayView usedKey = keyed ? QByteArrayView(key) : QByteArrayView();
    if (!parallel) {
        QCOMPARE(archive::Blake2s::Hash(input, usedKey).toHex(), digest);
        return;
    }
    QCOMPARE(archive::Blake2sp::Hash(input, usedKey).toHex(), digest);
    // The same fed in uneven pieces.
    archive::Blake2sp state(usedKey);
    // Pieces of 37 bytes never line up with the 64-byte block, so Update must carry partial blocks
    // across calls. For empty input the loop runs zero times and Final alone must give the digest.
    for (qsizetype at = 0; at < input.size(); at += 37)
        state.Update(QByteArrayView(input).sliced(at, std::min<qsizetype>(37, input.size() - at)));
    QCOMPARE(state.Final().toHex(), digest);
}

void TestRar5Write::readerAgreesWithUnrar_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What unrar shows as the comment; empty when none.
    QTest::addColumn<QString>("unrar");
    // Whether unrar refuses the archive outright.
    QTest::addColumn<bool>("unrarFails");
    // Rows are built on the shared archive's parts, so none are added without the fixtures; the
    // test then skips.
    if (kit::rarFixtures().isEmpty())
        return;

    const QByteArray text = "hello comment\n";
    const QString shown = QString::fromLatin1(text);
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    Service stored;
    // The archiver ends a stored comment with a NUL. The locator test shows the reader returning
    // the text without it.
    stored.data = text + '\0';
    row("stored, as the archiver writes it") << craft(stored.bytes()) << shown << false;
    row("written by the program") << craft(archive::Rar5CommentHeader(text)) << shown << false;
    Service s = stored;
    // A CRC32 of 1 does not match the data, so neither reader may report a comment.
    s.crc = 1;
    row("wrong CRC32") << craft(s.bytes()) << QString() << false;
    s = stored;
    s.fileFlags = 0;
    row("without CRC32") << craft(s.bytes()) << shown << false;
    s = stored;
    s.extra = blake2Record(archive::Blake2sp::Hash(stored.data));
    s.fileFlags = 0;
    row("BLAKE2sp hash") << craft(s.bytes()) << shown << false;
    // Once a BLAKE2sp record is present, a wrong digest loses the comment even when a correct
    // CRC32 is added.
    s.extra = blake2Record(QByteArray(32, '\x5a'));
    row("wrong BLAKE2sp hash") << craft(s.bytes()) << QString() << false;
    s.fileFlags = 0x0004;
    row("wrong BLAKE2sp hash, right CRC32") << craft(s.bytes()) << QString() << false;
    s = stored;
    const QByteArray encryption = Vint(1) + Vint(0) + Vint(0) + Vint(15) + QByteArray(32, '\0');
    s.extra = Vint(quint64(encryption.size())) + encryption;
    row("encryption record") << craft(s.bytes()) << QString() << false;
    s = stored;
    s.compression = 1;
    row("compression version 1") << craft(s.bytes()) << QString() << false;
    // Values are shifted into the compression field as the row names give them. A stored comment
    // is still shown with a 1 GiB dictionary set, but 2 GiB makes unrar refuse the whole archive.
    s.compression = 6 << 7;
    row("method 6") << craft(s.bytes()) << QString() << false;
    s.compression = 13 << 10;
    row("dictionary 1 GiB") << craft(s.bytes()) << shown << false;
    s.compression = 14 << 10;
    row("dictionary 2 GiB") << craft(s.bytes()) << QString() << true;
    s = stored;
    s.fileFlags |= 0x0008;
    row("unknown size") << craft(s.bytes()) << QString() << false;
    s = stored;
    s.fileFlags |= 0x0001;
    row("directory") << craft(s.bytes()) << QString() << true;
    s = stored;
    // An unpacked size below the data size cuts the comment to 5 bytes, and a CRC32 over those 5
    // makes it check. A larger unpacked size than the data is ignored.
    s.unpacked = 5;
    s.crc = archive::Crc32(text.first(5));
    row("unpacked size below packed") << craft(s.bytes()) << QStringLiteral("hello") << false;
    s = stored;
    s.unpacked = 40;
    row("unpacked size above packed") << craft(s.bytes()) << shown << false;
    s = stored;
    s.headerFlags |= 0x0008;
    row("continued from the previous volume") << craft(s.bytes()) << shown << false;
    // Archive flags 3 bring a volume number, here 1, which the row calls volume 2; unrar still
    // shows the comment.
    row("volume 2") << craft(stored.bytes(), Rar5Block(Vint(1) + Vint(0) + Vint(3) + Vint(1)))
                    << shown << false;
    s = stored;
    s.name = QByteArray("CMT\0", 4);
    row("name CMT and a NUL") << craft(s.bytes()) << shown << false;
    s = stored;
    s.data = "ab\xff"
             "cd\n";
    row("not UTF-8") << craft(s.bytes()) << QStringLiteral("ab") << false;
    // Cut off right after the comment, or after it and another service header, no end header
    // follows and no comment is taken. With the end header but no files the comment is read.
    row("ending after the comment")
        << craft(stored.bytes(), {}, false, false) << QString() << false;
    Service other;
    other.name = "QO";
    row("ending after another service header")
        << craft(stored.bytes() + other.bytes(), {}, false, false) << QString() << false;
    row("without files") << craft(stored.bytes(), {}, false) << shown << false;
    const Parts parts = crcArchive();
    // The first 100 bytes of the files part are the first file header with its data. A comment
    // placed after them is not the archive comment.
    row("after a file") << Rar5Signature + parts.main + parts.files.first(100) + stored.bytes() +
                               parts.files.sliced(100) + parts.end
                        << QString() << false;
    // With two comment headers, the first one is the comment.
    Service first = stored;
    first.data = QByteArray("first\0", 6);
    row("two comments") << craft(first.bytes() + stored.bytes()) << QStringLiteral("first")
                        << false;
    // fileAt is where the first file header starts: 8 signature bytes, then a main header with 4
    // locator bytes, then the comment. Quick-open offsets count from after the signature, hence
    // the -8. An offset 5 bytes into a header, or offset 3, makes unrar refuse the archive, while
    // 0 means no block.
    const qint64 fileAt = 8 + mainHeader(0, 0, 4).size() + stored.bytes().size();
    row("quick-open locator at a file header")
        << craft(stored.bytes(), mainHeader(0, quint64(fileAt - 8), 4)) << shown << false;
    row("quick-open locator inside a header")
        << craft(stored.bytes(), mainHeader(0, quint64(fileAt - 8 + 5), 4)) << QString() << true;
    row("quick-open locator at nothing")
        << craft(stored.bytes(), mainHeader(0, 3, 4)) << QString() << true;
    row("quick-open locator zero") << craft(stored.bytes(), mainHeader(0, 0, 4)) << shown << false;
}

void TestRar5Write::readerAgreesWithUnrar()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, unrar);
    QFETCH(bool, unrarFails);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    archive::MemorySource source(bytes);
    const DirectComment read = archive::ReadRar5Comment(source);
    // An empty expectation means any status but Comment; on failure the bytes read are printed.
    if (unrar.isEmpty()) {
        QVERIFY2(read.status != Status::Comment, read.bytes.constData());
    } else {
        QCOMPARE(read.status, Status::Comment);
        // unrar stops at the first byte that is not UTF-8; the program keeps
        // the bytes and says so.
        QVERIFY(read.bytes.startsWith(unrar.toUtf8()));
        // detail is empty exactly when the bytes equal what unrar shows. A comment that unrar cut
        // short must therefore come with a note.
        QCOMPARE(read.bytes == unrar.toUtf8(), read.detail.isEmpty());
    }
    if (!kit::haveUnrarLibrary())
        QSKIP(kit::NoUnrarLibrary);
    QTemporaryDir dir;
    const QJsonObject listed =
        kit::unrarList(writeTemp(dir, QStringLiteral("crafted.rar"), bytes), false);
    QCOMPARE(listed.contains(QStringLiteral("error")), unrarFails);
    QCOMPARE(listed.value(QStringLiteral("comment")).toString(), unrar);
}

void TestRar5Write::writer_data()
{
    QTest::addColumn<QString>("source"); // a shared archive, or "crafted"
    QTest::addColumn<QByteArray>("crafted");
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<PlanStatus>("status");
    QTest::addColumn<QString>("reason");
    if (kit::rarFixtures().isEmpty())
        return;

    // Cyrillic text between colour sequences, ending in CRLF, so the comment has multi-byte UTF-8
    // in it.
    const QByteArray ansi = "\x1b[1;31mКрасный\x1b[0m и \x1b[1;36mголубой\x1b[0m\r\n";
    // Lines of 65 bytes (a 7-byte colour sequence, 56 x's, CRLF) fill Rar5CommentLimit exactly,
    // and the last line is cut short. One byte more makes the TooLarge row.
    QByteArray big;
    while (big.size() < archive::Rar5CommentLimit)
        big += "\x1b[1;32m" + QByteArray(56, 'x') + "\r\n";
    big.truncate(archive::Rar5CommentLimit);
    const auto shared = [](const char* name, const char* file) -> QTestData& {
        return QTest::newRow(name) << QString::fromLatin1(file) << QByteArray();
    };
    shared("replacing the archiver's comment", "rar5-crc.rar")
        << ansi << PlanStatus::Ready << QString();
    shared("1 byte", "rar5-crc.rar") << QByteArray("x") << PlanStatus::Ready << QString();
    shared("256 KiB", "rar5-crc.rar") << big << PlanStatus::Ready << QString();
    shared("removed", "rar5-crc.rar") << QByteArray() << PlanStatus::Ready << QString();
    shared("file-encrypted", "rar5-psw.rar") << ansi << PlanStatus::Ready << QString();
    shared("solid, without a comment", "rar5-solid.rar") << ansi << PlanStatus::Ready << QString();
    // Encrypted headers give NeedsPassword and no plan. The first volume with a recovery record is
    // refused with a reason naming it.
    shared("encrypted headers", "rar5-hpsw.rar") << ansi << PlanStatus::NeedsPassword << QString();
    shared("first volume with a recovery record", "rar5-vols.part1.rar")
        << ansi << PlanStatus::Refused << QStringLiteral("восстановления");
    shared("over the limit", "rar5-crc.rar") << big + 'x' << PlanStatus::TooLarge << QString();
    // A NUL inside the comment is refused, not written.
    shared("a NUL in the comment", "rar5-crc.rar")
        << QByteArray("a\0b", 3) << PlanStatus::Refused << QStringLiteral("нулевой");

    const Parts parts = crcArchive();
    const auto crafted = [](const char* name, const QByteArray& bytes) -> QTestData& {
        return QTest::newRow(name) << QStringLiteral("crafted") << bytes;
    };
    Service compressed;
    compressed.compression = 3 << 7;
    compressed.data = "not really compressed";
    // The old data is not valid compressed data, so replacing the comment must not depend on
    // unpacking it.
    crafted("replacing a compressed comment", craft(compressed.bytes()))
        << ansi << PlanStatus::Ready << QString();
    // Archive flags 1 without a volume number make a first volume, which is writable. Flags 3 with
    // number 1 make volume 2, which is refused.
    crafted("first volume", craft(parts.comment, Rar5Block(Vint(1) + Vint(0) + Vint(1))))
        << ansi << PlanStatus::Ready << QString();
    crafted("volume 2", craft(parts.comment, Rar5Block(Vint(1) + Vint(0) + Vint(3) + Vint(1))))
        << ansi << PlanStatus::Refused << QStringLiteral("том 2");
    crafted("locked", craft(parts.comment, Rar5Block(Vint(1) + Vint(0) + Vint(0x10))))
        << ansi << PlanStatus::Refused << QStringLiteral("заблокирован");
    // Header type 9 is not a known header. With 0x0004 in its flags the plan steps over it;
    // without that flag the plan refuses.
    crafted("unknown header without the skip flag",
            craft(parts.comment + Rar5Block(Vint(9) + Vint(0))))
        << ansi << PlanStatus::Refused << QStringLiteral("неизвестного типа");
    crafted("unknown header with the skip flag",
            craft(parts.comment + Rar5Block(Vint(9) + Vint(0x0004))))
        << ansi << PlanStatus::Ready << QString();
    crafted("no end header", craft(parts.comment, {}, true, false))
        << ansi << PlanStatus::Damaged << QStringLiteral("конца архива");
    // The files part starts at 68 (8 + 16 + 44), so byte 70 lies inside the first file header.
    // Flipping a bit there breaks that header's CRC.
    QByteArray badCrc = craft(parts.comment);
    badCrc[70] = char(badCrc[70] ^ 0x40); // in the first file header
    crafted("a file header that does not check", badCrc)
        << ansi << PlanStatus::Damaged << QStringLiteral("контрольная сумма");
    Service continued;
    // 0x0010 in the header flags marks the comment as continued in another volume, which the plan
    // refuses.
    continued.headerFlags |= 0x0010;
    crafted("comment continued in the next volume", craft(continued.bytes()))
        << ansi << PlanStatus::Refused << QStringLiteral("другом томе");
    crafted("two comments", craft(parts.comment + parts.comment))
        << ansi << PlanStatus::Refused << QStringLiteral("два");

    // A quick-open block caching both file headers, its offset in 4
    // reserved bytes.
    const QByteArray noCache = craft(parts.comment, mainHeader(0, 0, 4), true, false);
    // noCache is the archive without its end header, so its size is where the block will sit. The
    // second file header is 100 bytes after the first, as the fixture's first file takes 100
    // bytes.
    const qint64 mainSize = mainHeader(0, 0, 4).size();
    const qint64 firstFile = 8 + mainSize + parts.comment.size();
    const qint64 secondFile = firstFile + 100;
    const qint64 blockAt = noCache.size();
    const QByteArray withCache =
        Rar5Signature + mainHeader(0, quint64(blockAt - 8), 4) + parts.comment + parts.files +
        quickOpenBlock(noCache, {firstFile, secondFile}, blockAt) + parts.end;
    crafted("quick-open block", withCache) << ansi << PlanStatus::Ready << QString();
    // unrar's reader of archives in memory looks for the signature through
    // the first 2 MiB and fails on a shorter file: bytes after the end make
    // up the rest (they are kept as they are).
    crafted("self-extracting",
            archiveshapes::SelfExtractor(70000) + craft(parts.comment) + QByteArray(2 << 20, '\0'))
        << ansi << PlanStatus::Ready << QString();
}

void TestRar5Write::writer()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, crafted);
    QFETCH(QByteArray, comment);
    QFETCH(PlanStatus, status);
    QFETCH(QString, reason);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    QTemporaryDir dir;
    const QString oldPath = source == QLatin1String("crafted")
                                ? writeTemp(dir, QStringLiteral("old.rar"), crafted)
                                : kit::rarFixtures() + u'/' + source;
    const QByteArray old = kit::readFile(oldPath);
    archive::MemorySource oldSource(old);
    // The plan is made from the old bytes alone. Anything but Ready must come with a reason
    // containing the row's text.
    const Rar5CommentPlan plan = archive::PlanRar5Comment(oldSource, comment);
    QCOMPARE(plan.status, status);
    QVERIFY2(plan.reason.contains(reason), qPrintable(plan.reason));
    if (status != PlanStatus::Ready)
        return;
    QString problem;
    // The plan is checked against the old archive and the comment before its pieces are applied.
    QVERIFY2(archive::VerifyRar5Plan(oldSource, plan, comment, &problem), qPrintable(problem));

    // The program's own reader gets the comment back byte for byte.
    const QByteArray written = applied(old, plan);
    QCOMPARE(written.size(), plan.newSize);
    archive::MemorySource writtenSource(written);
    const DirectComment read = archive::ReadRar5Comment(writtenSource);
    QCOMPARE(read.status, comment.isEmpty() ? Status::NoComment : Status::Comment);
    QCOMPARE(read.bytes, comment);
    // Writing the same comment again changes nothing.
    const Rar5CommentPlan again = archive::PlanRar5Comment(writtenSource, comment);
    QCOMPARE(again.status, PlanStatus::Ready);
    QCOMPARE(applied(written, again), written);
    const QString newPath = writeTemp(dir, QStringLiteral("new.rar"), written);

    // libarchive lists and extracts every entry as from the old archive; it
    // does not look for a RAR 5 signature after a program in front of it,
    // and is given the archive without the program.
    const bool encryptedFiles = source == QLatin1String("rar5-psw.rar");
    archive::ArchiveFormat format = archive::ArchiveFormat::Zip;
    // The number of bytes before the RAR 5 signature: 0, or a self-extractor's size. Those bytes
    // must come through the write unchanged.
    const qint64 prefix = archive::FindRarSignature(oldSource, &format);
    QCOMPARE(format, archive::ArchiveFormat::Rar5);
    QCOMPARE(written.first(prefix), old.first(prefix));
    if (kit::haveBsdtar()) {
        // For bsdtar a self-extracting archive is handed over as copies without the leading
        // program.
        const QString oldArchive =
            prefix == 0 ? oldPath : writeTemp(dir, QStringLiteral("old-bare.rar"), old.mid(prefix));
        const QString newArchive =
            prefix == 0 ? newPath
                        : writeTemp(dir, QStringLiteral("new-bare.rar"), written.mid(prefix));
        const QJsonObject before = kit::bsdtarList(oldArchive, !encryptedFiles);
        const QJsonObject after = kit::bsdtarList(newArchive, !encryptedFiles);
        QVERIFY2(!after.contains(QStringLiteral("error")),
                 qPrintable(after.value(QStringLiteral("error")).toString()));
        // The listing after the write must equal the one before, and must not be empty, so an
        // archive read as having no entries cannot pass.
        QCOMPARE(after, before);
        QVERIFY(!after.value(QStringLiteral("files")).toObject().isEmpty());
    } else {
        qWarning("%s", kit::NoBsdtar);
    }
    // unrar reads the comment and extracts every entry without an error.
    if (!kit::haveUnrarLibrary())
        QSKIP(kit::NoUnrarLibrary);
    const QJsonObject listed = kit::unrarList(newPath, !encryptedFiles);
    QVERIFY2(!listed.contains(QStringLiteral("error")),
             qPrintable(listed.value(QStringLiteral("error")).toString()));
    // Its comment buffer holds 16 383 characters: longer ones come back
    // empty from it, and were checked above by the program and libarchive.
    if (QString::fromUtf8(comment).size() < 16383)
        QCOMPARE(listed.value(QStringLiteral("comment")).toString(), QString::fromUtf8(comment));
    // unrar must list the same entries in the new archive as in the old one.
    QCOMPARE(listed.value(QStringLiteral("files")),
             kit::unrarList(oldPath, !encryptedFiles).value(QStringLiteral("files")));
}

void TestRar5Write::locator_data()
{
    QTest::addColumn<int>("reserved");      // bytes for the quick-open offset
    QTest::addColumn<bool>("cacheComment"); // the block caches the old comment's header
    QTest::addColumn<qsizetype>("grow");    // the new comment's size over the old one's
    QTest::addColumn<bool>("kept");

    QTest::newRow("the new offset fits") << 4 << false << qsizetype(100) << true;
    QTest::newRow("a smaller comment") << 4 << false << qsizetype(-5) << true;
    // One byte holds offsets up to 127: the block starts just below.
    QTest::newRow("the new offset does not fit") << 1 << false << qsizetype(100) << false;
    // A cached copy of the old comment header would no longer match the new one, so the plan drops
    // the locator.
    QTest::newRow("the block caches the old comment") << 4 << true << qsizetype(10) << false;
}

void TestRar5Write::locator()
{
    QFETCH(int, reserved);
    QFETCH(bool, cacheComment);
    QFETCH(qsizetype, grow);
    QFETCH(bool, kept);
    // A small archive: main header, comment, a stored file, the block, end.
    Service oldComment;
    oldComment.data = QByteArray("old comment\0", 12);
    // The old comment holds 11 bytes before its NUL. The new one is 11 + grow bytes of 'n', at
    // least one, so grow -5 gives 6 bytes.
    const QByteArray comment = QByteArray(qMax<qsizetype>(1, 11 + grow), 'n');
    Service file;
    file.name = "a.txt";
    file.data = "data\n";
    file.type = 2;
    // Type 2 makes this a file header, with a CRC32 of its 5 data bytes.
    const QByteArray fileHeader = file.bytes();
    const QByteArray main = mainHeader(0, 0, reserved);
    const qint64 commentAt = 8 + main.size();
    const qint64 fileAt = commentAt + oldComment.bytes().size();
    const QByteArray body = Rar5Signature + main + oldComment.bytes() + fileHeader;
    const qint64 blockAt = body.size();
    QList<qint64> cached{fileAt};
    if (cacheComment)
        cached.prepend(commentAt);
    const QByteArray block = quickOpenBlock(body, cached, blockAt);
    QVERIFY(!block.isEmpty());
    // An offset just below what one byte holds leaves no room to grow.
    QVERIFY(reserved > 1 || blockAt - 8 <= 127);
    // The old archive puts the block after the file and before the end header, and its locator
    // names blockAt - 8.
    const QByteArray old = Rar5Signature + mainHeader(0, quint64(blockAt - 8), reserved) +
                           oldComment.bytes() + fileHeader + block + archiveshapes::Rar5End();
    archive::MemorySource oldSource(old);
    QCOMPARE(archive::ReadRar5Comment(oldSource).bytes, QByteArray("old comment"));

    const Rar5CommentPlan plan = archive::PlanRar5Comment(oldSource, comment);
    QCOMPARE(plan.status, PlanStatus::Ready);
    // quickOpenDropped is set exactly when the offset could not be kept.
    QCOMPARE(plan.quickOpenDropped, !kept);
    QString problem;
    QVERIFY2(archive::VerifyRar5Plan(oldSource, plan, comment, &problem), qPrintable(problem));
    const QByteArray written = applied(old, plan);
    archive::MemorySource writtenSource(written);
    archive::rar5::Header header;
    archive::rar5::MainFields fields;
    // The main header is read back at offset 8, right after the signature.
    QVERIFY(archive::rar5::ReadHeader(writtenSource, 8, &header, &problem));
    QVERIFY(archive::rar5::ReadMainFields(header, &fields));
    // The main header keeps its size; the offset names the block, or is 0.
    QCOMPARE(header.bytes.size(), mainHeader(0, 0, reserved).size());
    // The block now sits just before the end header. Its entries hold distances back to the file
    // header, which moved by the same amount as the block, so its bytes stay the same.
    const qint64 newBlockAt = written.size() - archiveshapes::Rar5End().size() - block.size();
    QCOMPARE(qint64(fields.quickOpen), kept ? newBlockAt - 8 : 0);
    QCOMPARE(written.sliced(newBlockAt, block.size()), block);

    if (!kit::haveUnrarLibrary())
        QSKIP(kit::NoUnrarLibrary);
    QTemporaryDir dir;
    const QJsonObject listed =
        kit::unrarList(writeTemp(dir, QStringLiteral("new.rar"), written), true);
    QVERIFY2(!listed.contains(QStringLiteral("error")),
             qPrintable(listed.value(QStringLiteral("error")).toString()));
    QCOMPARE(listed.value(QStringLiteral("comment")).toString(), QString::fromLatin1(comment));
    QCOMPARE(listed.value(QStringLiteral("files")).toArray().size(), 1);
}

void TestRar5Write::verifiesWritten_data()
{
    QTest::addColumn<QString>("change"); // what goes wrong in the written file
    QTest::addColumn<QString>("problem");
    QTest::newRow("as planned") << QString() << QString();
    QTest::newRow("a file header changed")
        << QStringLiteral("header") << QStringLiteral("контрольная сумма");
    QTest::newRow("the comment changed")
        << QStringLiteral("comment") << QStringLiteral("комментари");
    QTest::newRow("cut short") << QStringLiteral("cut") << QStringLiteral("размер");
}

// The written file is walked by its headers, never its data areas: a wrong
// header or comment is found, and a 1 MiB file's data is not read.
void TestRar5Write::verifiesWritten()
{
    QFETCH(QString, change);
    QFETCH(QString, problem);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    const Parts parts = crcArchive();
    Service big;
    big.type = 2;
    big.name = "big.bin";
    big.data = QByteArray(1 << 20, 'd');
    const QByteArray old = Rar5Signature + parts.main + parts.comment + big.bytes() + parts.end;
    archive::MemorySource oldSource(old);
    const QByteArray comment = "\x1b[1;33mnew\x1b[0m\r\n";
    const Rar5CommentPlan plan = archive::PlanRar5Comment(oldSource, comment);
    QCOMPARE(plan.status, PlanStatus::Ready);
    QByteArray written = applied(old, plan);
    // In the written archive the first file header follows the main header and the new comment
    // header, whose size is Rar5CommentHeader's output.
    const qsizetype fileAt = 8 + parts.main.size() + archive::Rar5CommentHeader(comment).size();
    // 20 bytes into the 1 MiB file's header is within its fields, so that header's CRC no longer
    // checks. Replacing the first byte of the comment's text with 'X' changes the comment, and
    // dropping the last byte changes the size.
    if (change == QLatin1String("header"))
        written[fileAt + 20] = char(written[fileAt + 20] ^ 0x01);
    else if (change == QLatin1String("comment"))
        written[written.indexOf(comment)] = 'X';
    else if (change == QLatin1String("cut"))
        written.chop(1);
    CountingSource writtenSource(written);
    QString found;
    QCOMPARE(archive::VerifyRar5Written(oldSource, writtenSource, plan, comment, &found),
             problem.isEmpty());
    QVERIFY2(found.contains(problem), qPrintable(found));
    // Under 64 KiB read from an archive holding 1 MiB of file data shows the data area was skipped
    // by its size.
    QVERIFY2(writtenSource.read < 64 * 1024, qPrintable(QString::number(writtenSource.read)));
}

// Written to the disk through the splice writer: the bytes of the plan, the
// archive's permission bits and its other names kept; an archive changed
// between the plan and the replace is left as the other program left it.
void TestRar5Write::writeFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("written") << QStringLiteral("written");
    QTest::newRow("self-extracting") << QStringLiteral("self-extracting");
    QTest::newRow("changed meanwhile") << QStringLiteral("changed");
    QTest::newRow("disk full") << QStringLiteral("full");
}

void TestRar5Write::writeFile()
{
    QFETCH(QString, what);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    QTemporaryDir dir;
    QByteArray old = kit::readFile(kit::rarFixtures() + QStringLiteral("/rar5-crc.rar"));
    if (what == QLatin1String("self-extracting"))
        old.prepend(archiveshapes::SelfExtractor(5000));
    // Declared after dir, so it is destroyed first. The tmpfs is detached before QTemporaryDir
    // removes the folder, on any exit including QSKIP and failed checks.
    struct Unmount {
        QByteArray point;
        ~Unmount()
        {
            if (!point.isEmpty())
                ::umount2(point.constData(), MNT_DETACH);
        }
    } unmount;
    QString filler;
    if (what == QLatin1String("full")) {
        // A small file system, filled up but for the archive.
        if (::geteuid() != 0)
            QSKIP("mounting a small filesystem needs root");
        const QByteArray point = QFile::encodeName(dir.path());
        // A 64 KiB tmpfs mounted over the temporary folder; the row skips where it cannot be
        // mounted.
        if (::mount("tintnote-test", point.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            QSKIP(qPrintable(QStringLiteral("no tmpfs here: ") + qt_error_string(errno)));
        unmount.point = point;
    }
    const QString path = dir.filePath(QStringLiteral("Архив.rar"));
    QVERIFY(kit::writeFile(path, old));
    // 0640 is set before the write so the check afterwards proves the permission bits were carried
    // over.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QStringList files{QStringLiteral("Архив.rar")};
    const QString link = dir.filePath(QStringLiteral("link.rar"));
    if (what == QLatin1String("full")) {
        filler = dir.filePath(QStringLiteral("filler"));
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        // Writes 1 KiB blocks until a write or a flush fails, leaving too little room for a second
        // copy of the archive.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
        files.prepend(QStringLiteral("filler"));
    } else {
        // A hard link is a second name for the same file. After the write it must read the new
        // bytes, which a new file renamed over the path would not give.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()),
                 0);
        files.prepend(QStringLiteral("link.rar"));
    }
    const QByteArray comment = "\x1b[1;31mnew\x1b[0m\r\n";
    std::function<void()> meanwhile;
    QByteArray expected = old;
    if (what == QLatin1String("changed")) {
        expected += "appended by someone else";
        // The hook runs between the plan and the replace. Appending here makes the file differ
        // from what was planned, and the expected bytes include the append.
        meanwhile = [&] {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("appended by someone else");
        };
    }
    QString error;
    const bool written = archive::WriteRar5Comment(path, comment, &error, meanwhile);
    const bool fails = what == QLatin1String("changed") || what == QLatin1String("full");
    QCOMPARE(written, !fails);
    // Hidden files are listed too. Only the archive and the link or filler may remain, so no
    // temporary file is left on success or failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    if (fails) {
        // The archive byte for byte as it was (or as the other program left it).
        QVERIFY2(error.contains(what == QLatin1String("full") ? QStringLiteral("не хватает места")
                                                              : QStringLiteral("изменился")),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Архив остался прежним")), qPrintable(error));
        QCOMPARE(kit::readFile(path), expected);
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    archive::MemorySource oldSource(old);
    const Rar5CommentPlan plan = archive::PlanRar5Comment(oldSource, comment);
    QCOMPARE(kit::readFile(path), applied(old, plan));
    QCOMPARE(kit::readFile(link), kit::readFile(path));
    struct stat info {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The low 12 mode bits must be exactly the 0640 set before writing.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    archive::MemorySource writtenSource(kit::readFile(path));
    QCOMPARE(archive::ReadRar5Comment(writtenSource).bytes, comment);
}

QTEST_GUILESS_MAIN(TestRar5Write)
#include "tst_rar5write.moc"
