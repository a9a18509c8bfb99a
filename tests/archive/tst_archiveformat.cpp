// The archive formats: recognition by signature, the RAR 5 comment read from
// its headers (against the archives the archiver made and the RAR library),
// and the ZIP comment written by the program and read back (against Info-ZIP's
// zip and unzip and Python's zipfile), with the faults that must leave an
// archive as it was.
#include "archive/archiveformat.h"
#include "archive/rar5comment.h"
#include "archive/zipcomment.h"
#include "archive_shapes.h"
#include "kit/archives.h"
#include "kit/asuser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using archive::ArchiveFormat;
using archive::DirectComment;
using archive::Recognition;
using Status = DirectComment::Status;

// Registers the enum and status types with Qt's meta-type system so that the QTest data columns
// below can hold them and QFETCH can read them back.
Q_DECLARE_METATYPE(archive::ArchiveFormat)
Q_DECLARE_METATYPE(archive::Recognition::Status)
Q_DECLARE_METATYPE(archive::DirectComment::Status)

namespace
{

// Holds escape sequences, bytes above 0x7F, CRLF line ends and a trailing line end, so every
// writer and reader below must carry the comment byte for byte. WriteZipComment is expected to
// accept it, unlike the code-page bytes refused in zipCommentLimits.
const QByteArray AnsiComment = "\x1b[1;31m\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\x1b[0m "
                               "\xe2\x94\x80 \x1b[1;36mworld\x1b[0m\r\n\x1b[1;33m!\r\n";

// The entries the ZIP archives are made of: text, random bytes, empty.
void writeEntries(const QDir& dir)
{
    // Makes 400 numbered lines, so the entry is long and repetitive enough for deflate to shrink
    // it.
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "line " + QByteArray::number(i) + " of the text entry\n";
    kit::writeFile(dir.filePath(QStringLiteral("text.txt")), text);
    QByteArray random(20000, Qt::Uninitialized);
    // A fixed seed gives the same 20000 bytes on every run, so archives and their CRCs can be
    // reproduced when a row fails.
    QRandomGenerator generator(23);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    kit::writeFile(dir.filePath(QStringLiteral("random.bin")), random);
    // An entry with no data, the edge case for stored sizes and CRCs.
    kit::writeFile(dir.filePath(QStringLiteral("empty")), {});
}

// A ZIP archive of `kind` in `dir`, made by zip or zipfile.
QString makeZip(const QDir& dir, const QString& kind)
{
    // Every kind needs the three entry files in `dir`, because zip and the Python scripts are run
    // with `dir` as their working folder and name the entries relative to it.
    writeEntries(dir);
    const QString out = dir.filePath(kind + QStringLiteral(".zip"));
    const QStringList entries{QStringLiteral("text.txt"), QStringLiteral("random.bin"),
                              QStringLiteral("empty")};
    // Picks zip's options by kind: -0 stores without compression, -fz forces ZIP64 records, and -P
    // encrypts with the password that the unzip calls below also pass. Any other kind, such as
    // "deflated", keeps zip's defaults.
    QStringList options{QStringLiteral("-q")};
    if (kind == QLatin1String("stored"))
        options << QStringLiteral("-0");
    else if (kind == QLatin1String("zip64"))
        options << QStringLiteral("-fz");
    else if (kind == QLatin1String("encrypted"))
        options << QStringLiteral("-P") << QStringLiteral("secret");
    if (kind == QLatin1String("streamed")) {
        // zip writing to a pipe, the first entry read from one: data
        // descriptors after each entry (a ZIP64 one after the first).
        const kit::Ran streamed =
            kit::run(QStringLiteral("zip"),
                     {QStringLiteral("-q"), QStringLiteral("-"), QStringLiteral("-"),
                      QStringLiteral("random.bin")},
                     kit::readFile(dir.filePath(QStringLiteral("text.txt"))), dir.path());
        // The option list built above is not used on this path; an empty path tells the caller
        // that the archive could not be made.
        return streamed.ok() && kit::writeFile(out, streamed.out) ? out : QString();
    }
    if (kind == QLatin1String("unicode path") || kind == QLatin1String("zipfile64")) {
        // Names in the OEM code page with Info-ZIP's Unicode Path extra field
        // (0x7075), as zip and WinZip write them on Windows; or zipfile's
        // ZIP64 records for small entries.
        const QString script =
            QStringLiteral("import sys, zipfile, struct, zlib\n"
                           "oem = 'Привет.txt'.encode('cp866')\n"
                           "placeholder = b'A' * len(oem)\n"
                           "utf8 = 'Привет.txt'.encode('utf-8')\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                           "    if sys.argv[2] == 'zipfile64':\n"
                           "        with z.open('text.txt', 'w', force_zip64=True) as f:\n"
                           "            f.write(open('text.txt', 'rb').read())\n"
                           "        z.write('random.bin')\n"
                           "        sys.exit(0)\n"
                           "    info = zipfile.ZipInfo(placeholder.decode('ascii'))\n"
                           "    info.extra = struct.pack('<HHBI', 0x7075, 5 + len(utf8), 1, "
                           "zlib.crc32(oem)) + utf8\n"
                           "    info.create_system = 0\n"
                           "    z.writestr(info, open('text.txt', 'rb').read(), "
                           "compress_type=zipfile.ZIP_DEFLATED)\n"
                           "    z.write('random.bin')\n"
                           "data = open(sys.argv[1], 'rb').read()\n"
                           "assert data.count(placeholder) == 2\n"
                           "open(sys.argv[1], 'wb').write(data.replace(placeholder, oem))\n");
        // The script asserts that the placeholder name occurs exactly twice (local header and
        // central directory) before it swaps in the OEM bytes of the same length, so no offset
        // moves. Any failure there makes the run fail and an empty path come back.
        return kit::run(kit::python(), {QStringLiteral("-c"), script, out, kind}, {}, dir.path())
                       .ok()
                   ? out
                   : QString();
    }
    // zipfile writes a deflated entry, a stored one, a folder entry and an archive comment, so the
    // writer meets a comment that another program already put there.
    if (kind == QLatin1String("zipfile")) {
        const QString script =
            QStringLiteral("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                           "    z.write('text.txt', compress_type=zipfile.ZIP_DEFLATED)\n"
                           "    z.write('random.bin', compress_type=zipfile.ZIP_STORED)\n"
                           "    z.writestr('folder/', '')\n"
                           "    z.comment = b'made by zipfile'\n");
        if (!kit::run(kit::python(), {QStringLiteral("-c"), script, out}, {}, dir.path()).ok())
            return {};
        return out;
    }
    // The remaining kinds (stored, deflated, zip64, encrypted, commented and the prefixed ones)
    // are built by zip itself from the three entries.
    if (!kit::run(QStringLiteral("zip"), options + QStringList{out} + entries, {}, dir.path()).ok())
        return {};
    // zip -z takes the new comment on standard input; this gives zipWrite a 15-byte old comment to
    // replace (17 bytes counting its length field).
    if (kind == QLatin1String("commented") &&
        !kit::run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-z"), out},
                  "an old comment\n", dir.path())
             .ok())
        return {};
    if (kind.startsWith(QLatin1String("prefixed"))) {
        // A self-extractor's program before the archive; zip -A moves the
        // offsets past it, as self-extractors are made.
        QByteArray stub = "#!/bin/sh\necho self-extracting\nexit 0\n";
        // Pads the stub with zero bytes up to exactly 4096, the prefix that recognition later
        // expects for the unadjusted kind.
        stub += QByteArray(4096 - stub.size(), '\0');
        const QByteArray archive = kit::readFile(out);
        kit::writeFile(out, stub + archive);
        // Only "prefixed" is adjusted by zip -A; "prefixed-unadjusted" keeps offsets that count
        // from the start of the ZIP data, not from the start of the file.
        if (kind == QLatin1String("prefixed") &&
            !kit::run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-A"), out}, {},
                      dir.path())
                 .ok())
            return {};
    }
    return out;
}

// Lists entries as Python's zipfile sees them, for comparing an archive before and after a write.
QJsonArray entriesOf(const QString& archive)
{
    return kit::zipEntries(archive).value(QStringLiteral("entries")).toArray();
}

// The helper reports the comment as hex; decoding it here yields the raw bytes, including escape
// and high bytes, without any text conversion.
QByteArray zipfileComment(const QString& archive)
{
    return QByteArray::fromHex(
        kit::zipEntries(archive).value(QStringLiteral("comment")).toString().toLatin1());
}

// Runs a command on a small tmpfs mounted at `dir` (root only).
struct SmallDisk {
    // Mount point, created by the constructor even when mounting fails, so callers can still use
    // it as an ordinary folder.
    QString dir;
    bool mounted = false;
    SmallDisk(const QString& path, const QString& options) : dir(path)
    {
        QDir().mkpath(dir);
        // Only root tries the mount; for other users `mounted` stays false and the callers fall
        // back or skip.
        mounted = ::geteuid() == 0 &&
                  kit::run(QStringLiteral("mount"),
                           {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            options, QStringLiteral("tmpfs"), dir})
                      .ok();
    }
    // Changes the options of the live mount, for example to "ro" after the archive has been
    // written; it succeeds only for a mounted disk.
    bool remount(const QString& options) const
    {
        return kit::run(QStringLiteral("mount"),
                        {QStringLiteral("-o"), QStringLiteral("remount,") + options, dir})
            .ok();
    }
    // Unmounts only what this object mounted; the QTemporaryDir that holds the mount point removes
    // the folder afterwards.
    ~SmallDisk()
    {
        if (mounted)
            kit::run(QStringLiteral("umount"), {dir});
    }
};

} // namespace

// Each test slot with a `_data` partner is run once per row that the partner adds, with QFETCH
// reading that row's columns.
class TestArchiveFormat : public QObject
{
    Q_OBJECT
private slots:
    void recognition_data();
    void recognition();
    void rar5Fixtures_data();
    void rar5Fixtures();
    void rar5Built_data();
    void rar5Built();
    void hostileShapes_data();
    void hostileShapes();
    void zipWrite_data();
    void zipWrite();
    void zipWriteKeeps_data();
    void zipWriteKeeps();
    void zipCommentLimits();
    void zipFaults_data();
    void zipFaults();
};

void TestArchiveFormat::recognition_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Recognition::Status>("status");
    QTest::addColumn<ArchiveFormat>("format");
    QTest::addColumn<QString>("detail"); // part of the message

    using S = Recognition::Status;
    // rar fixtures are read where they lie; a row whose format is RAR 5 expects rarStart 0 because
    // nothing precedes the signature.
    QTest::newRow("rar5") << "rar:rar5-crc.rar" << S::Archive << ArchiveFormat::Rar5 << "";
    QTest::newRow("rar5 encrypted headers")
        << "rar:rar5-hpsw.rar" << S::Archive << ArchiveFormat::Rar5 << "";
    QTest::newRow("rar5 volume") << "rar:rar5-vols.part1.rar" << S::Archive << ArchiveFormat::Rar5
                                 << "";
    QTest::newRow("rar4") << "rar:rar3-comment-plain.rar" << S::Archive << ArchiveFormat::Rar4
                          << "";
    // ZIP archives of each kind are made fresh by makeZip in the row's temporary folder.
    for (const char* kind : {"stored", "deflated", "zip64", "encrypted", "zipfile", "commented",
                             "prefixed", "prefixed-unadjusted"})
        QTest::newRow(kind) << QString::fromLatin1("zip:") + QLatin1String(kind) << S::Archive
                            << ArchiveFormat::Zip << "";
    // A program in front of the signature (a self-extracting archive).
    QTest::newRow("rar5 self-extracting")
        << "sfx:rar5-crc.rar:70000" << S::Archive << ArchiveFormat::Rar5 << "";
    QTest::newRow("rar4 self-extracting")
        << "sfx:rar3-comment-plain.rar:70000" << S::Archive << ArchiveFormat::Rar4 << "";
    // The same stub generator at a larger offset is expected to end the search for a signature, so
    // the file is reported by its first bytes, while 70000 is still found.
    QTest::newRow("rar5 after more than a self-extractor's program")
        << "sfx:rar5-crc.rar:1048577" << S::NotArchive << ArchiveFormat::Zip
        << "начинается с байтов 7F 45 4C 46";
    // In rows that are not Archive or Damaged the format column is filler; the test compares the
    // format only for Archive and Damaged.
    QTest::newRow("empty file") << "bytes:" << S::NotArchive << ArchiveFormat::Zip << "файл пустой";
    QTest::newRow("text named .rar")
        << "bytes:Rar archives hold files.\n"
        << S::NotArchive << ArchiveFormat::Zip << "начинается с байтов 52 61 72 20";
    // Six bytes of a signature that is longer than six bytes; the row expects Damaged with the RAR
    // 5 format.
    QTest::newRow("rar signature cut")
        << "bytes:Rar!\x1a\x07" << S::Damaged << ArchiveFormat::Rar5 << "обрывается на подписи RAR";
    // Halving the stored archive drops its end record, so the row expects Damaged and the detail
    // about the end-of-directory record.
    QTest::newRow("zip cut in half")
        << "half:stored" << S::Damaged << ArchiveFormat::Zip << "записи конца каталога";
    // Read as readers of ZIP archives read it: the comment's bytes that are there.
    QTest::newRow("zip comment past end")
        << "shape:zip-comment-past-end" << S::Archive << ArchiveFormat::Zip << "";
    // The shapes come from archiveshapes::Hostile(); each row's detail is what the message must
    // contain for that shape.
    QTest::newRow("zip directory bomb") << "shape:zip-directory-bomb" << S::Damaged
                                        << ArchiveFormat::Zip << "называет 65000 файлов";
    QTest::newRow("zip directory past end") << "shape:zip-directory-past-end" << S::Damaged
                                            << ArchiveFormat::Zip << "выходит за пределы файла";
    // A folder named archive.rar and a path with nothing at all each get their own status, not
    // NotArchive.
    QTest::newRow("folder") << "folder:" << S::NotAFile << ArchiveFormat::Zip << "это папка";
    QTest::newRow("missing") << "missing:" << S::Missing << ArchiveFormat::Zip << "не найден";
}

void TestArchiveFormat::recognition()
{
    QFETCH(QString, kind);
    QFETCH(Recognition::Status, status);
    QFETCH(ArchiveFormat, format);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString type = kind.section(u':', 0, 0);
    const QString what = kind.section(u':', 1);
    // The default path is used by the bytes, shape and folder rows; the missing row writes
    // nothing, so this path does not exist for it.
    QString path = dir.filePath(QStringLiteral("archive.rar"));
    // Stays 0 unless an sfx row sets it to the stub length, the offset at which recognition must
    // find the RAR signature.
    qint64 rarStart = 0;
    if (type == QLatin1String("rar")) {
        if (kit::rarFixtures().isEmpty())
            QSKIP(kit::NoRarFixtures);
        // The fixtures' folder is empty when the fixtures are absent; the row is then skipped
        // instead of failing.
        path = kit::rarFixtures() + u'/' + what;
    } else if (type == QLatin1String("sfx")) {
        if (kit::rarFixtures().isEmpty())
            QSKIP(kit::NoRarFixtures);
        // In "sfx:rar5-crc.rar:70000", section 1 is "rar5-crc.rar:70000" and section 2 is "70000",
        // so the fixture name is section 0 of `what`.
        rarStart = kind.section(u':', 2).toLongLong();
        QVERIFY(kit::writeFile(
            path, archiveshapes::SelfExtractor(rarStart) +
                      kit::readFile(kit::rarFixtures() + u'/' + what.section(u':', 0, 0))));
    } else if (type == QLatin1String("zip") || type == QLatin1String("half")) {
        if (!kit::haveZipTools())
            QSKIP(kit::NoZipTools);
        path = makeZip(QDir(dir.path()), what);
        QVERIFY(!path.isEmpty());
        if (type == QLatin1String("half")) {
            const QByteArray bytes = kit::readFile(path);
            // Keeps the first half of the bytes, rounded down for an odd size, which removes the
            // end of the archive.
            kit::writeFile(path, bytes.left(bytes.size() / 2));
        }
    } else if (type == QLatin1String("bytes")) {
        kit::writeFile(path, what.toLatin1());
    } else if (type == QLatin1String("shape")) {
        // Writes the bytes of the shape whose name matches; a name not in the list writes nothing
        // and leaves the path missing.
        for (const auto& [name, bytes] : archiveshapes::Hostile())
            if (name == what)
                kit::writeFile(path, bytes);
    } else if (type == QLatin1String("folder")) {
        // A folder at the archive's path, for the NotAFile row.
        QDir(dir.path()).mkdir(QStringLiteral("archive.rar"));
    }
    const Recognition found = archive::RecogniseArchive(path);
    QCOMPARE(found.status, status);
    // Damaged results still name the format they were recognised as, so both statuses are checked
    // for it.
    if (status == Recognition::Status::Archive || status == Recognition::Status::Damaged)
        QCOMPARE(found.format, format);
    // Every row checks its detail; an empty detail is contained in any message, so rows with ""
    // check only the status.
    const QString message = found.Message(path);
    QVERIFY2(message.contains(detail), qPrintable(message));
    // A failing result must name the file in native separators so that the user can tell which
    // file is meant.
    if (status != Recognition::Status::Archive)
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    // RAR formats report where the signature starts: 0 for plain fixtures, the stub size for
    // self-extracting ones.
    if (status == Recognition::Status::Archive && format != ArchiveFormat::Zip)
        QCOMPARE(found.rarStart, rarStart);
    if (status == Recognition::Status::Archive && format == ArchiveFormat::Zip) {
        // The comment the end record holds is the one zipfile reads.
        QCOMPARE(found.zipEnd->comment, zipfileComment(path));
        // Only the zip64 kind made by zip -fz is expected to be read through ZIP64 records.
        QCOMPARE(found.zipEnd->zip64, what == QLatin1String("zip64"));
        // zip -A moved the offsets of the "prefixed" kind, so only the unadjusted one shows the
        // 4096 bytes in front as a prefix.
        QCOMPARE(found.zipEnd->prefix, what == QLatin1String("prefixed-unadjusted") ? 4096 : 0);
    }
}

void TestArchiveFormat::rar5Fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<DirectComment::Status>("status");
    QTest::addColumn<QByteArray>("comment");
    // What the RAR library is asked: 0 nothing (it needs a password, or the
    // other volumes), 1 the list, 2 the list and the files.
    QTest::addColumn<int>("library");

    // Compares the comment that ReadRar5Comment reads straight from the headers with what the RAR
    // library reports for the same fixture.
    QTest::newRow("stored comment")
        << "rar5-crc.rar" << Status::Comment << QByteArray("RAR5 archive - crc\n") << 2;
    QTest::newRow("encrypted files")
        << "rar5-psw.rar" << Status::Comment << QByteArray("RAR5 archive - nohdr-password\n") << 1;
    QTest::newRow("no comment") << "rar5-solid.rar" << Status::NoComment << QByteArray() << 2;
    // With encrypted headers the comment cannot be read without a password, so the row expects
    // NeedsPassword and empty bytes.
    QTest::newRow("encrypted headers")
        << "rar5-hpsw.rar" << Status::NeedsPassword << QByteArray() << 0;
    QTest::newRow("first volume") << "rar5-vols.part1.rar" << Status::NoComment << QByteArray()
                                  << 0;
}

void TestArchiveFormat::rar5Fixtures()
{
    QFETCH(QString, file);
    QFETCH(DirectComment::Status, status);
    QFETCH(QByteArray, comment);
    QFETCH(int, library);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    const QString path = kit::rarFixtures() + u'/' + file;
    QFile archiveFile(path);
    QVERIFY(archiveFile.open(QIODevice::ReadOnly));
    archive::FileSource source(archiveFile);
    const DirectComment read = archive::ReadRar5Comment(source);
    QCOMPARE(read.status, status);
    QCOMPARE(read.bytes, comment);
    // Rows with library 0 stop after the direct read, as the RAR library is not asked about them.
    if (library == 0)
        return;
    if (!kit::haveUnrarLibrary())
        QSKIP(kit::NoUnrarLibrary);
    // What the RAR library lists as the comment.
    const QJsonObject listed = kit::unrarList(path, library == 2);
    QVERIFY2(!listed.contains(QStringLiteral("error")),
             qPrintable(listed.value(QStringLiteral("error")).toString()));
    // An archive without a comment must list as an empty string, matching the empty expected
    // bytes.
    QCOMPARE(listed.value(QStringLiteral("comment")).toString(), QString::fromUtf8(comment));
}

// Builds archives with kit::rar5WithComment, which needs python3, and checks that the program and
// the RAR library read back the same comment.
void TestArchiveFormat::rar5Built_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("comment");

    QTest::newRow("ANSI and Cyrillic") << "rar5-crc.rar" << AnsiComment;
    QTest::newRow("into an archive without one") << "rar5-solid.rar" << AnsiComment;
    QTest::newRow("over encrypted files") << "rar5-psw.rar" << AnsiComment;
    // Repeats AnsiComment and cuts it at 16000 bytes, which may split an escape sequence; the
    // bytes must still come back exactly.
    QByteArray big;
    while (big.size() < 16000)
        big += AnsiComment;
    QTest::newRow("16 000 bytes") << "rar5-crc.rar" << big.left(16000);
    QByteArray limit;
    while (limit.size() < archive::Rar5CommentLimit)
        limit += "\x1b[1;32m" + QByteArray(56, 'x') + "\r\n";
    QTest::newRow("256 KiB") << "rar5-crc.rar" << limit.left(archive::Rar5CommentLimit);
    // An empty comment builds an archive without one, read back as NoComment.
    QTest::newRow("removed") << "rar5-crc.rar" << QByteArray();
}

void TestArchiveFormat::rar5Built()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, comment);
    if (kit::rarFixtures().isEmpty())
        QSKIP(kit::NoRarFixtures);
    if (!kit::haveProgram(QStringLiteral("python3")))
        QSKIP("SKIPPED: python3 missing");
    QTemporaryDir dir;
    const QString sourcePath = kit::rarFixtures() + u'/' + source;
    const QString built = dir.filePath(QStringLiteral("built.rar"));
    // Builds a new archive from the fixture with `comment` in place of its own, or without one
    // when it is empty.
    QVERIFY(kit::rar5WithComment(sourcePath, comment, built));

    QFile file(built);
    QVERIFY(file.open(QIODevice::ReadOnly));
    archive::FileSource fileSource(file);
    const DirectComment read = archive::ReadRar5Comment(fileSource);
    // An empty comment must read as NoComment, not as a Comment of zero bytes.
    QCOMPARE(read.status, comment.isEmpty() ? Status::NoComment : Status::Comment);
    QCOMPARE(read.bytes, comment);
    // Under a lower limit it is refused, before it is read.
    archive::MemorySource memory(kit::readFile(built));
    // A limit one byte below the comment's size must give TooLarge; the empty row is skipped, as
    // its size minus one would be negative.
    if (!comment.isEmpty())
        QCOMPARE(archive::ReadRar5Comment(memory, comment.size() - 1).status, Status::TooLarge);

    if (!kit::haveUnrarLibrary())
        QSKIP(kit::NoUnrarLibrary);
    // The files of rar5-psw.rar are encrypted, so that archive is only listed; the other sources
    // are listed and extracted.
    const bool extract = source != QLatin1String("rar5-psw.rar");
    const QJsonObject listed = kit::unrarList(built, extract);
    QVERIFY2(!listed.contains(QStringLiteral("error")),
             qPrintable(listed.value(QStringLiteral("error")).toString()));
    // The library's comment buffer holds 16 383 characters: a longer comment
    // comes back empty from it, and was checked above through its CRC32.
    if (QString::fromUtf8(comment).size() < 16383)
        QCOMPARE(listed.value(QStringLiteral("comment")).toString(), QString::fromUtf8(comment));
    // The same files, extracted to the same bytes.
    QCOMPARE(listed.value(QStringLiteral("files")),
             kit::unrarList(sourcePath, extract).value(QStringLiteral("files")));
    // Guards against both lists being empty, which would make the comparison above pass without
    // testing anything.
    if (extract)
        QVERIFY(!listed.value(QStringLiteral("files")).toArray().isEmpty());
}

void TestArchiveFormat::hostileShapes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DirectComment::Status>("status");
    QTest::addColumn<QString>("detail");

    // Each hostile RAR 5 shape maps to the status it must give and a fragment of the detail;
    // shapes not named here are left out of these rows.
    QHash<QString, std::pair<DirectComment::Status, QString>> expected{
        {QStringLiteral("rar5-header-past-end"), {Status::Damaged, QStringLiteral("за конец")}},
        {QStringLiteral("rar5-comment-4gib"), {Status::Damaged, QStringLiteral("за конец")}},
        {QStringLiteral("rar5-data-past-end"), {Status::Damaged, QStringLiteral("за конец")}},
        {QStringLiteral("rar5-endless-chain"),
         {Status::Damaged, QStringLiteral("больше 64 заголовков")}},
        {QStringLiteral("rar5-no-end"), {Status::Damaged, QStringLiteral("обрывается")}},
        {QStringLiteral("rar5-header-crc"),
         {Status::Damaged, QStringLiteral("контрольная сумма заголовка")}},
        {QStringLiteral("rar5-comment-crc"),
         {Status::Damaged, QStringLiteral("контрольная сумма комментария")}},
        {QStringLiteral("rar5-overlong-vint"),
         {Status::Damaged, QStringLiteral("неверный размер заголовка")}},
        {QStringLiteral("rar5-huge-header"),
         {Status::Damaged, QStringLiteral("неверный размер заголовка")}},
        {QStringLiteral("rar5-non-utf8-comment"), {Status::Comment, QString()}},
    };
    // Rows come only from shapes that appear both in Hostile() and in `expected`.
    for (const auto& [name, bytes] : archiveshapes::Hostile())
        if (expected.contains(name))
            QTest::newRow(qPrintable(name))
                << bytes << expected.value(name).first << expected.value(name).second;
    using archiveshapes::Rar5Archive;
    using archiveshapes::Rar5Service;
    archiveshapes::ServiceOptions compressed;
    compressed.compression = 3 << 7;
    // A service header whose options set a nonzero compression value; the program does not unpack
    // it and the row expects NeedsArchiver.
    QTest::newRow("compressed comment")
        << Rar5Archive(Rar5Service("x", compressed)) << Status::NeedsArchiver << "сжат";
    archiveshapes::ServiceOptions continued;
    continued.headerFlags = 0x0002 | 0x0010;
    QTest::newRow("continued in the next volume")
        << Rar5Archive(Rar5Service("x", continued)) << Status::NeedsArchiver << "другом томе";
    // unrar reads a comment wherever it is; a later volume has none.
    QTest::newRow("second volume")
        << Rar5Archive(QByteArray(), archiveshapes::Rar5Main(0x0003, 1)) << Status::NoComment << "";
    // The signature followed by a single block holding the vints 4 and 0, which the row expects to
    // be read as encrypted headers.
    QTest::newRow("encrypted headers")
        << archiveshapes::Rar5Signature +
               archiveshapes::Rar5Block(archiveshapes::Vint(4) + archiveshapes::Vint(0))
        << Status::NeedsPassword << "";
}

void TestArchiveFormat::hostileShapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DirectComment::Status, status);
    QFETCH(QString, detail);
    archive::MemorySource source(bytes);
    // Every hostile shape must first be recognised as RAR 5, so the faults are found by the
    // comment reader and not by recognition.
    QCOMPARE(archive::Recognise(source).format, ArchiveFormat::Rar5);
    const DirectComment read = archive::ReadRar5Comment(source);
    QCOMPARE(read.status, status);
    // An empty detail, as in the non-UTF-8 comment row, is contained in any detail string and
    // checks nothing.
    QVERIFY2(read.detail.contains(detail), qPrintable(read.detail));
    // Any status other than Comment must leave the bytes empty, so no partial comment is handed
    // on.
    if (status != Status::Comment)
        QVERIFY(read.bytes.isEmpty());
}

void TestArchiveFormat::zipWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("comment");

    for (const char* kind : {"stored", "deflated", "zip64", "encrypted", "zipfile", "commented",
                             "prefixed", "streamed", "unicode path", "zipfile64"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << AnsiComment;
    // Each line is 7 + 60 + 2 = 69 bytes, repeated until the limit is reached or passed.
    QByteArray limit;
    while (limit.size() < archive::ZipCommentLimit)
        limit += "\x1b[1;35m" + QByteArray(60, 'z') + "\r\n";
    // Cuts to three bytes below the limit and appends "end", giving a comment of exactly
    // ZipCommentLimit bytes whose last bytes are easy to spot.
    QTest::newRow("65 535 bytes") << "deflated" << limit.left(archive::ZipCommentLimit - 3) + "end";
    // Writing an empty comment over the old one must give a comment length of zero and read back
    // as NoComment.
    QTest::newRow("removed") << "commented" << QByteArray();
}

// Writes the comment into each kind of archive, then checks the bytes, zipfile, unzip, zipinfo,
// permissions and the program's own reader.
void TestArchiveFormat::zipWrite()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, comment);
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    QTemporaryDir dir;
    const QString path = makeZip(QDir(dir.path()), kind);
    QVERIFY(!path.isEmpty());
    // Sets the mode to 0640, which the write must keep and which is checked at the end.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QJsonObject described = kit::zipEntries(path);
    const QJsonArray before = described.value(QStringLiteral("entries")).toArray();
    QVERIFY(!before.isEmpty());
    // Real readers accept it before.
    QVERIFY(kit::run(QStringLiteral("unzip"),
                     {QStringLiteral("-tqq"), QStringLiteral("-P"), QStringLiteral("secret"), path})
                .ok());
    const QByteArray original = kit::readFile(path);
    // The old comment as zipfile reads it, from which the start of the old comment in the file is
    // worked out.
    const QByteArray oldComment =
        QByteArray::fromHex(described.value(QStringLiteral("comment")).toString().toLatin1());

    QString error;
    // On failure the error text is printed as the verification message.
    QVERIFY2(archive::WriteZipComment(path, comment, &error), qPrintable(error));

    // Nothing but the comment changed: every byte up to the end record's
    // comment length as it was, then the new length and the comment.
    QByteArray length(2, '\0');
    // The two-byte little-endian comment length, for example 00 00 for the removed row.
    qToLittleEndian(quint16(comment.size()), length.data());
    // The old file minus its comment and two-byte length, then the new length and comment; for the
    // commented kind 15 + 2 = 17 bytes are cut from the end.
    QCOMPARE(kit::readFile(path),
             original.left(original.size() - oldComment.size() - 2) + length + comment);
    // Python's zipfile reads the comment's bytes exactly, and every entry with
    // the same name, data, CRC and unpacked content; testzip() finds nothing.
    const QJsonObject after = kit::zipEntries(path);
    QCOMPARE(zipfileComment(path), comment);
    QCOMPARE(after.value(QStringLiteral("entries")).toArray(), before);
    // zipfile's test cannot read encrypted data without the password and reports "encrypted"
    // instead of "ok".
    QCOMPARE(after.value(QStringLiteral("tested")).toString(), kind == QLatin1String("encrypted")
                                                                   ? QStringLiteral("encrypted")
                                                                   : QStringLiteral("ok"));
    // Info-ZIP: the comment as unzip -z prints it (ESC made visible as "^[",
    // line ends as the system's), the archive tests clean.
    const kit::Ran shownComment = kit::run(QStringLiteral("unzip"), {QStringLiteral("-zq"), path});
    QVERIFY(shownComment.ok());
    // Trimming both sides ignores the blank lines around unzip's output and the comment's own
    // trailing line end.
    QCOMPARE(shownComment.out.trimmed(),
             QByteArray(comment).replace("\x1b", "^[").replace("\r\n", "\n").trimmed());
    QStringList test{QStringLiteral("-tq")};
    // Unlike the first unzip check, this one uses -tq without -qq, so "No errors" appears in the
    // output.
    if (kind == QLatin1String("encrypted"))
        test << QStringLiteral("-P") << QStringLiteral("secret");
    const kit::Ran tested = kit::run(QStringLiteral("unzip"), test << path);
    QVERIFY2(tested.ok() && tested.out.contains("No errors"), tested.out + tested.err);
    const kit::Ran listed = kit::run(QStringLiteral("zipinfo"), {path});
    QVERIFY2(listed.ok(), listed.err);
    QVERIFY(listed.out.contains("random.bin"));
    // The self-extractor's stub must still come first after the write.
    if (kind == QLatin1String("prefixed"))
        QVERIFY(kit::readFile(path).startsWith("#!/bin/sh\necho self-extracting"));
    // The permission bits stay; no file is left beside the archive.
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Compares only the permission bits, type bits masked off; 0640 is the mode set before the
    // write.
    QCOMPARE(st.st_mode & 07777, 0640u);
    // Exactly one *.zip* file, hidden ones included, means no temporary or backup copy was left
    // beside the archive.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
    // And the program reads back what it wrote.
    const DirectComment read = archive::ReadZipComment(path);
    // The program's own reader must agree with zipfile and unzip on what was written.
    QCOMPARE(read.status, comment.isEmpty() ? Status::NoComment : Status::Comment);
    QCOMPARE(read.bytes, comment);
}

void TestArchiveFormat::zipWriteKeeps_data()
{
    QTest::addColumn<QString>("shape");
    // 0444 runs only as root, since another user cannot open a read-only file for writing.
    QTest::newRow("read-only 0444, written by root") << "0444";
    QTest::newRow("setgid 2640") << "2640";
    QTest::newRow("through a link and ..") << "link";
    QTest::newRow("hard link") << "hard link";
}

// The archive keeps what zip -z keeps: its permission bits, its other names,
// and its place when named through a link.
void TestArchiveFormat::zipWriteKeeps()
{
    QFETCH(QString, shape);
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    // Skipped for other users, as they cannot write to a 0444 file.
    if (shape == QLatin1String("0444") && ::geteuid() != 0)
        QSKIP("only root writes into a read-only archive");
    QTemporaryDir dir;
    // makeZip names this archive deflated.zip in the temporary folder.
    QString path = makeZip(QDir(dir.path()), QStringLiteral("deflated"));
    QVERIFY(!path.isEmpty());
    // `named` is the path handed to the writer and `path` the file that is checked; they differ
    // only in the link row.
    QString named = path;
    const QString second = dir.filePath(QStringLiteral("second.zip"));
    const QString real = dir.filePath(QStringLiteral("real"));
    if (shape == QLatin1String("0444") || shape == QLatin1String("2640")) {
        // The mode string read as octal, for example "2640" sets setgid plus 0640.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), shape.toUInt(nullptr, 8)), 0);
    } else if (shape == QLatin1String("link")) {
        // other/link/../a.zip is real/a.zip; other/a.zip does not exist.
        QVERIFY(QDir().mkpath(real + QStringLiteral("/inner")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
        QVERIFY(QFile::link(real + QStringLiteral("/inner"),
                            dir.filePath(QStringLiteral("other/link"))));
        // The archive is moved under real, so other/a.zip stays absent and only the kernel's
        // resolution of `..` after the link leads to it.
        QVERIFY(QFile::rename(path, real + QStringLiteral("/a.zip")));
        path = real + QStringLiteral("/a.zip");
        named = dir.filePath(QStringLiteral("other/link/../a.zip"));
    } else {
        // A second name for the same inode; the write must change the file through both names.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()),
                 0);
    }
    struct stat before {
    };
    // The owner, group and mode before the write, compared after it.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QJsonArray entries = entriesOf(path);
    QString error;
    // Writes through `named`, which in the link row differs from the file that is checked.
    QVERIFY2(archive::WriteZipComment(named, AnsiComment, &error), qPrintable(error));
    QCOMPARE(zipfileComment(path), AnsiComment);
    QCOMPARE(entriesOf(path), entries);
    QVERIFY(kit::run(QStringLiteral("unzip"), {QStringLiteral("-tqq"), path}).ok());
    struct stat after {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // Whole st_mode is compared, so setgid and the file type must survive too.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    if (shape == QLatin1String("hard link")) {
        // The same inode and two links mean the file was changed where it lies and not replaced by
        // a new one.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(kit::readFile(second), kit::readFile(path));
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The hard link row holds deflated.zip and second.zip; every other row must leave only its
    // archive in the folder.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden).size(),
             shape == QLatin1String("hard link") ? 2 : 1);
}

// Three comments are refused, each with a detail naming the rule broken, and the archive must be
// unchanged afterwards.
void TestArchiveFormat::zipCommentLimits()
{
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    QTemporaryDir dir;
    const QString path = makeZip(QDir(dir.path()), QStringLiteral("deflated"));
    const QByteArray original = kit::readFile(path);
    QString error;
    // One byte over the limit must be refused with the limit in the message.
    QVERIFY(!archive::WriteZipComment(path, QByteArray(archive::ZipCommentLimit + 1, 'x'), &error));
    QVERIFY2(error.contains(QStringLiteral("65535")), qPrintable(error));
    // A comment in another code page than UTF-8 (here CP866) is refused.
    QVERIFY(!archive::WriteZipComment(path, "\x8f\xe0\xa8\xa2\xa5\xe2", &error));
    QVERIFY2(error.contains(QStringLiteral("UTF-8")), qPrintable(error));
    // An end record's signature in the comment: readers would stop there.
    QVERIFY(!archive::WriteZipComment(path, "text PK\x05\x06 more", &error));
    QVERIFY2(error.contains(QStringLiteral("PK 05 06")), qPrintable(error));
    // None of the three refusals may have touched the file.
    QCOMPARE(kit::readFile(path), original);
}

void TestArchiveFormat::zipFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    QTest::newRow("full disk") << "full"
                               << "не хватает места";
    // The read-only folder and damaged directory rows check only that the write fails, names the
    // file and leaves it as it was.
    QTest::newRow("read-only folder") << "readonly"
                                      << "";
    QTest::newRow("damaged directory") << "damaged"
                                       << "";
    QTest::newRow("no entries") << "empty"
                                << "нет ни одного файла";
    QTest::newRow("changed meanwhile") << "changed"
                                       << "изменился";
    QTest::newRow("replaced meanwhile") << "replaced"
                                        << "изменился";
    QTest::newRow("read-only archive, written by a user") << "readonly archive"
                                                          << "только для чтения";
}

// Each row makes one write fail and then checks that the archive is unchanged and that no file is
// left beside it.
void TestArchiveFormat::zipFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    QTemporaryDir dir;
    QString path = makeZip(QDir(dir.path()), QStringLiteral("stored"));
    QVERIFY(!path.isEmpty());
    QByteArray original = kit::readFile(path);
    if (fault == QLatin1String("damaged")) {
        // The central directory's first entry no longer begins with its signature.
        const qsizetype central = original.indexOf("PK\x01\x02");
        // The fourth byte of the first central directory header signature becomes 09, so the
        // header no longer matches its signature.
        original[central + 3] = '\x09';
    } else if (fault == QLatin1String("empty")) {
        // Only the 22-byte end record is kept, and its entry counts at offsets 8 and 10, directory
        // size at 12 and directory offset at 16 are zeroed, leaving an archive with no entries.
        original = archiveshapes::Zip({}).right(22);
        qToLittleEndian(quint16(0), original.data() + 8);
        qToLittleEndian(quint16(0), original.data() + 10);
        qToLittleEndian(quint32(0), original.data() + 12);
        qToLittleEndian(quint32(0), original.data() + 16);
    }
    const QString folder = dir.filePath(QStringLiteral("disk"));
    std::unique_ptr<SmallDisk> disk;
    if (fault == QLatin1String("full") || fault == QLatin1String("readonly")) {
        // A small file system of its own: root writes into any folder, and
        // only a file system can be full or read-only for it. Room for the
        // archive and half of it again, not for a copy.
        const qint64 pages = (original.size() * 3 / 2) / 4096 + 1;
        disk = std::make_unique<SmallDisk>(folder,
                                           QStringLiteral("size=%1,mode=0755").arg(pages * 4096));
        // Root needs the mount to test either fault; without root the full disk cannot be made,
        // while the read-only folder falls back to permissions.
        if (!disk->mounted && (::geteuid() == 0 || fault == QLatin1String("full")))
            QSKIP("SKIPPED: a tmpfs cannot be mounted here (needs root)");
    } else {
        QDir().mkpath(folder);
    }
    path = folder + QStringLiteral("/archive.zip");
    QVERIFY(kit::writeFile(path, original));
    // A mounted disk is made read-only after the archive is written; otherwise the folder loses
    // its write permission.
    if (fault == QLatin1String("readonly")) {
        if (disk->mounted)
            QVERIFY(disk->remount(QStringLiteral("ro")));
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // What the file must hold after the failed write: the original bytes, or in the changed row
    // the bytes someone else appended.
    QByteArray expected = original;
    std::function<void()> meanwhile;
    if (fault == QLatin1String("changed")) {
        expected = original + "appended by someone else";
        // Appends to the archive during the write, through the callback passed to WriteZipComment.
        meanwhile = [&] {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("appended by someone else");
        };
    } else if (fault == QLatin1String("replaced")) {
        // Puts a new file of the same bytes in place by rename, so the row expects a refusal
        // although the content is unchanged.
        meanwhile = [&] {
            QVERIFY(kit::writeFile(path + QStringLiteral(".new"), original));
            QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        };
    }
    std::unique_ptr<kit::AsUser> user;
    // Without root the archive stays the user's own but at 0444, which the row expects to be
    // refused as read-only.
    if (fault == QLatin1String("readonly archive")) {
        // In a folder the user may write to.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        if (::geteuid() == 0) {
            // As root the archive is given to nobody, and the write then runs as that user, which
            // cannot write to a 0444 file it owns.
            QCOMPARE(::chown(QFile::encodeName(path).constData(), kit::Nobody, kit::Nobody), 0);
            user = std::make_unique<kit::AsUser>(kit::Nobody);
            QVERIFY(user->ok());
        }
    }
    QString error;
    const bool written = archive::WriteZipComment(path, AnsiComment, &error, meanwhile);
    // Drops the AsUser object right after the write, so that the checks after it do not run as
    // nobody.
    user.reset();
    QVERIFY(!written);
    // The error must name the archive in native separators and contain the row's reason; an empty
    // reason only checks the path.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The archive is as it was, byte for byte, and nothing is left beside it.
    QCOMPARE(kit::readFile(path), expected);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("archive.zip")});
    // Gives the folder back its write permission so the temporary folder can be removed; a mounted
    // disk is unmounted by SmallDisk instead.
    if (fault == QLatin1String("readonly") && !disk->mounted)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestArchiveFormat)
#include "tst_archiveformat.moc"
