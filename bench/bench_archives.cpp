// Archive benchmarks, each pair run alternately in one run and the medians
// compared:
//   - `tintnote --show` of a RAR 5 archive of 1 GiB against the same comment
//     in an archive of 10 KiB (goal <= 1.2x): the comment is read from the
//     headers before the data, never the whole archive;
//   - the same for ZIP (goal <= 1.2x): the end record is found from the end;
//   - `tintnote --attach` to a 1 GiB ZIP against Info-ZIP's `zip -z` on a copy
//     of the same archive followed by `sync -d` of it, the same durability
//     (goal <= 1.0x), and against `cp` of it;
//   - `tintnote --attach --writer program` to a 1 GiB RAR 5 against `cp`
//     of it followed by `sync -d` of the copy (goal <= 1.2x), and against
//     that and `mv` of the copy over another copy (the replace included):
//     once with comments of one length, where the data keeps its place, and
//     once with comments one byte apart, where it moves by a byte;
//   - `tintnote --attach` to 1 000 ZIPs of 100 KiB, --jobs 2 against
//     --jobs 1 (goal <= 0.65x).
// The archives are made here: the RAR 5 ones as the RAR 5 format lays them
// out (a stored comment service header, one stored file), checked with the
// RAR library (node-unrar-js) when the test tooling is installed; the ZIP
// ones with Python's zipfile.
//
//   bench_archives [MiB of the big archives, default 1024] [rounds, default 3]
#include "kit/archives.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

QByteArray vint(quint64 value)
{
    QByteArray out;
    do {
        char byte = char(value & 0x7F);
        value >>= 7;
        if (value)
            byte = char(byte | 0x80);
        out.append(byte);
    } while (value);
    return out;
}

QByteArray le32(quint32 value)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// A RAR 5 header: CRC32 of the size and the fields, the size, the fields.
QByteArray rar5Header(const QByteArray& fields)
{
    const QByteArray sized = vint(quint64(fields.size())) + fields;
    return le32(quint32(
               crc32(0, reinterpret_cast<const Bytef*>(sized.constData()), uInt(sized.size())))) +
           sized;
}

// Fields of a file or service header whose data is stored, of `size` bytes
// with CRC32 `crc`.
QByteArray storedEntry(int type, const QByteArray& name, quint64 size, quint32 crc)
{
    constexpr int HasData = 0x02, CrcPresent = 0x04;
    return vint(quint64(type)) + vint(HasData) + vint(size) + vint(CrcPresent) + vint(size) +
           vint(0x20) /* attributes */ + le32(crc) + vint(0) /* stored */ + vint(0) /* host OS */ +
           vint(quint64(name.size())) + name;
}

// A RAR 5 archive with `comment` and one stored file of `dataSize` bytes.
void writeRar5(const QString& path, const QByteArray& comment, qint64 dataSize)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        die(QStringLiteral("cannot write ") + path);
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 7 + i / 251) & 0xFF);
    uLong dataCrc = crc32(0, nullptr, 0);
    for (qint64 left = dataSize; left > 0; left -= block.size())
        dataCrc = crc32(dataCrc, reinterpret_cast<const Bytef*>(block.constData()),
                        uInt(std::min<qint64>(left, block.size())));
    const quint32 commentCrc = quint32(
        crc32(0, reinterpret_cast<const Bytef*>(comment.constData()), uInt(comment.size())));
    QByteArray head("Rar!\x1a\x07\x01\x00", 8);
    head += rar5Header(vint(1) + vint(0) + vint(0)); // main header
    head += rar5Header(storedEntry(3, "CMT", quint64(comment.size()), commentCrc)) + comment;
    head += rar5Header(storedEntry(2, "data.bin", quint64(dataSize), quint32(dataCrc)));
    bool written = file.write(head) == head.size();
    for (qint64 left = dataSize; written && left > 0; left -= block.size()) {
        const qint64 size = std::min<qint64>(left, block.size());
        written = file.write(block.constData(), size) == size;
    }
    const QByteArray end = rar5Header(vint(5) + vint(0) + vint(0));
    if (!written || file.write(end) != end.size() || !file.flush())
        die(QStringLiteral("cannot write ") + path);
}

// A ZIP archive with one stored entry of `dataSize` bytes (ZIP64 when large).
void writeZip(const QString& path, qint64 dataSize)
{
    const QString script =
        QStringLiteral("import sys, zipfile\n"
                       "size = int(sys.argv[2])\n"
                       "block = bytes((i * 7 + i // 251) & 0xFF for i in range(1 << 20))\n"
                       "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:\n"
                       "    with z.open('data.bin', 'w', force_zip64=size >= 1 << 31) as f:\n"
                       "        while size > 0:\n"
                       "            f.write(block[:size])\n"
                       "            size -= len(block)\n");
    const kit::Ran ran =
        kit::run(kit::python(), {QStringLiteral("-c"), script, path, QString::number(dataSize)});
    if (!ran.ok())
        die(QStringLiteral("cannot make ") + path + QStringLiteral(": ") +
            QString::fromUtf8(ran.err));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Runner {
    QProcessEnvironment environment;

    // Seconds from the start to the exit; `out` gets the standard output.
    double time(const QString& program, const QStringList& arguments, QByteArray* out = nullptr,
                const QString& input = {}, bool settle = true) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        if (!out)
            process.setStandardOutputFile(QProcess::nullDevice());
        if (!input.isEmpty())
            process.setStandardInputFile(input);
        // Nobody pays for the writing left by the run before.
        if (settle)
            ::sync();
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            die(QStringLiteral("%1 %2 failed: %3")
                    .arg(program, arguments.join(u' '),
                         QString::fromLocal8Bit(process.readAllStandardError())));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (out)
            *out = process.readAllStandardOutput();
        return seconds;
    }
};

void report(const char* what, double a, double b, const char* against, double goal)
{
    std::printf("  %-44s %9.3f s  %5.2fx %s  [goal <= %.2fx: %s]\n", what, a, a / b, against, goal,
                a / b <= goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("TINTNOTE_SOURCE_DIR"))
        qputenv("TINTNOTE_SOURCE_DIR", TINTNOTE_SOURCE_DIR);
    const qint64 bigMiB = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString program = QStringLiteral(TINTNOTE_EXE);

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/bench-archives-XXXXXX"));
    const QString runtime = root.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Runner runner{QProcessEnvironment::systemEnvironment()};
    runner.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    runner.environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                              root.filePath(QStringLiteral("config")));

    // Two comments of one length, used by turns: the program leaves an archive
    // alone when it already has the comment, so every timed attach changes it.
    // The third is a byte shorter: by turns with the first, a RAR 5 archive's
    // data moves by a byte at every attach.
    QStringList comments;
    QByteArrayList encodings;
    for (const char* word : {"notes", "NOTES", "note"}) {
        comments << root.filePath(QStringLiteral("%1.mcw").arg(QLatin1String(word)));
        if (!kit::writeFile(comments.last(),
                            QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255"
                                       "\\blue0;}\\cf1 Release\\cf0  ") +
                                word + "\\par\\cf2 line two\\par}"))
            die(QStringLiteral("cannot write ") + comments.last());
        encodings << QByteArray();
        runner.time(program, {QStringLiteral("--encode"), comments.last()}, &encodings.last());
        kit::writeFile(comments.last() + QStringLiteral(".ans"), encodings.last());
    }
    const QString comment = comments[0];
    const QByteArray encoded = encodings[0];

    // --show: big against small, the output checked.
    auto showPair = [&](const char* label, const QString& big, const QString& small) {
        std::vector<double> bigTimes, smallTimes;
        for (int round = 0; round < rounds + 1; ++round) {
            QByteArray out;
            const double b = runner.time(program, {QStringLiteral("--show"), big}, &out);
            if (out != encoded)
                die(QStringLiteral("--show %1 gave other bytes").arg(big));
            const double s = runner.time(program, {QStringLiteral("--show"), small}, &out);
            if (out != encoded)
                die(QStringLiteral("--show %1 gave other bytes").arg(small));
            if (round > 0) { // the first round warms the caches
                bigTimes.push_back(b);
                smallTimes.push_back(s);
            }
        }
        std::printf("%s\n", label);
        std::printf("  %-44s %9.3f s\n", "--show, 10 KiB archive", median(smallTimes));
        report(qPrintable(QStringLiteral("--show, %1 MiB archive").arg(bigMiB)), median(bigTimes),
               median(smallTimes), "the small one", 1.2);
    };

    const qint64 bigSize = bigMiB << 20;
    {
        const QString big = root.filePath(QStringLiteral("big.rar"));
        const QString small = root.filePath(QStringLiteral("small.rar"));
        writeRar5(big, encoded, bigSize);
        writeRar5(small, encoded, 10 << 10);
        if (kit::haveUnrarLibrary()) {
            for (const QString& archive : {small, big})
                if (kit::unrarList(archive, archive == small)
                        .value(QStringLiteral("comment"))
                        .toString()
                        .toUtf8() != encoded)
                    die(QStringLiteral("the RAR library reads another comment from ") + archive);
        } else {
            std::printf("(node-unrar-js not installed: the RAR 5 archives are not checked)\n");
        }
        showPair("RAR 5 comment", big, small);
        QFile::remove(big);
    }

    const QString big = root.filePath(QStringLiteral("big.zip"));
    {
        const QString small = root.filePath(QStringLiteral("small.zip"));
        writeZip(big, bigSize);
        writeZip(small, 10 << 10);
        runner.time(program, {QStringLiteral("--attach"), comment, small});
        runner.time(program, {QStringLiteral("--attach"), comment, big});
        showPair("ZIP comment", big, small);
    }

    {
        // The same archive for all three; each writes a whole new copy of it.
        const QString copy = root.filePath(QStringLiteral("copy.zip"));
        const QString cpTarget = root.filePath(QStringLiteral("cp.zip"));
        if (!QFile::copy(big, copy))
            die(QStringLiteral("cannot copy ") + big);
        const QJsonValue entriesBefore = kit::zipEntries(big).value(QStringLiteral("entries"));
        std::vector<double> ours, zipz, zipzFlushed, cp;
        for (int round = 0; round < rounds; ++round) {
            const QString& mine = comments[(round + 1) % 2];
            ours.push_back(runner.time(program, {QStringLiteral("--attach"), mine, big}));
            zipz.push_back(runner.time(QStringLiteral("zip"),
                                       {QStringLiteral("-q"), QStringLiteral("-z"), copy}, nullptr,
                                       mine + QStringLiteral(".ans")));
            // What zip -z leaves to the system: its new file written to the
            // disk, which the program does before it replaces the archive.
            zipzFlushed.push_back(zipz.back() + runner.time(QStringLiteral("sync"),
                                                            {QStringLiteral("-d"), copy}, nullptr,
                                                            {}, false));
            QFile::remove(cpTarget);
            cp.push_back(runner.time(QStringLiteral("cp"), {big, cpTarget}));
        }
        // Python's zipfile reads the comment and the entries' data as they were; Info-ZIP
        // tests the archive clean.
        const QJsonObject after = kit::zipEntries(big);
        const QByteArray last = encodings[rounds % 2];
        if (after.value(QStringLiteral("comment")).toString().toLatin1() != last.toHex() ||
            after.value(QStringLiteral("entries")) != entriesBefore)
            die(QStringLiteral("zipfile reads another comment or other entries from ") + big);
        if (!kit::run(QStringLiteral("unzip"), {QStringLiteral("-tq"), big}).ok())
            die(QStringLiteral("unzip -t finds faults in ") + big);
        std::printf("Attach to a %lld MiB ZIP, median of %d\n", bigMiB, rounds);
        std::printf("  %-44s %9.3f s\n", "cp of the archive", median(cp));
        std::printf("  %-44s %9.3f s  %5.2fx cp\n", "zip -z on a copy", median(zipz),
                    median(zipz) / median(cp));
        std::printf("  %-44s %9.3f s  %5.2fx cp\n", "zip -z on a copy, then sync -d of it",
                    median(zipzFlushed), median(zipzFlushed) / median(cp));
        // The same durability: the program's new archive is on the disk when
        // it ends, zip -z's only after the sync.
        report("tintnote --attach", median(ours), median(zipzFlushed), "zip -z and sync -d", 1.0);
        std::printf("  %-44s %9s    %5.2fx zip -z alone\n", "", "", median(ours) / median(zipz));
        std::printf("  %-44s %9s    %5.2fx cp\n", "", "", median(ours) / median(cp));
        QFile::remove(copy);
        QFile::remove(cpTarget);
        QFile::remove(big);
    }

    // The program's own RAR 5 writer. On a disk without shared extents a safe
    // replace writes a whole new copy of the archive and flushes it: cp, then
    // sync -d of the copy, is its floor (goal <= 1.2x). Where the file system
    // shares extents (btrfs, XFS), the system's copy shares them; the
    // program's can share only what keeps its place in the file.
    // The replace itself is not in that floor: `mv` of the flushed copy over
    // another copy of the archive adds what the system takes to let the
    // replaced file's blocks go, which the program pays too.
    auto rar5Attach = [&](const char* label, int other) {
        const QString rar = root.filePath(QStringLiteral("writer.rar"));
        const QString cpTarget = root.filePath(QStringLiteral("cp.rar"));
        const QString replaced = root.filePath(QStringLiteral("replaced.rar"));
        writeRar5(rar, encoded, bigSize);
        std::vector<double> ours, cpSync, cpSyncMv;
        for (int round = 0; round < rounds; ++round) {
            const QString& mine = comments[round % 2 ? 0 : other];
            ours.push_back(
                runner.time(program, {QStringLiteral("--attach"), QStringLiteral("--writer"),
                                      QStringLiteral("program"), mine, rar}));
            QFile::remove(cpTarget);
            QFile::remove(replaced);
            if (!QFile::copy(rar, replaced))
                die(QStringLiteral("cannot copy ") + rar);
            const double copied = runner.time(QStringLiteral("cp"), {rar, cpTarget});
            cpSync.push_back(copied + runner.time(QStringLiteral("sync"),
                                                  {QStringLiteral("-d"), cpTarget}, nullptr, {},
                                                  false));
            cpSyncMv.push_back(cpSync.back() + runner.time(QStringLiteral("mv"),
                                                           {cpTarget, replaced}, nullptr, {},
                                                           false));
        }
        QByteArray out;
        runner.time(program, {QStringLiteral("--show"), rar}, &out);
        if (out != encodings[(rounds - 1) % 2 ? 0 : other])
            die(QStringLiteral("--show gives another comment of ") + rar);
        if (kit::haveUnrarLibrary()) {
            const QJsonObject listed = kit::unrarList(rar, false);
            if (listed.contains(QStringLiteral("error")))
                die(QStringLiteral("unrar refuses ") + rar + QStringLiteral(": ") +
                    listed.value(QStringLiteral("error")).toString());
        }
        std::printf("Attach to a %lld MiB RAR 5 by the program's writer, %s, median of %d\n",
                    bigMiB, label, rounds);
        std::printf("  %-44s %9.3f s\n", "cp, then sync -d of the copy", median(cpSync));
        std::printf("  %-44s %9.3f s\n", "cp, sync -d, then mv over a copy", median(cpSyncMv));
        report("tintnote --attach --writer program", median(ours), median(cpSync), "cp and sync",
               1.2);
        std::printf("  %-44s %9s    %5.2fx cp, sync and mv\n", "", "",
                    median(ours) / median(cpSyncMv));
        QFile::remove(cpTarget);
        QFile::remove(replaced);
        QFile::remove(rar);
    };
    rar5Attach("comments of one length", 1);
    rar5Attach("the data moved by a byte", 2);

    {
        constexpr int Archives = 1000;
        const QString one = root.filePath(QStringLiteral("one.zip"));
        writeZip(one, 100 << 10);
        QStringList archives;
        QDir().mkpath(root.filePath(QStringLiteral("many")));
        for (int i = 0; i < Archives; ++i) {
            archives << root.filePath(QStringLiteral("many/a%1.zip").arg(i, 4, 10, QChar(u'0')));
            if (!QFile::copy(one, archives.last()))
                die(QStringLiteral("cannot copy ") + one);
        }
        auto attach = [&](int turn, const char* jobs) {
            return runner.time(program,
                               QStringList{QStringLiteral("--attach"), comments[turn % 2],
                                           QStringLiteral("--jobs"), QString::fromLatin1(jobs)} +
                                   archives);
        };
        std::vector<double> jobs1, jobs2;
        for (int round = 0; round < rounds; ++round) {
            jobs1.push_back(attach(2 * round + 1, "1"));
            jobs2.push_back(attach(2 * round, "2"));
        }
        const QJsonObject middle = kit::zipEntries(archives[Archives / 2]);
        if (middle.value(QStringLiteral("comment")).toString().toLatin1() != encodings[0].toHex())
            die(QStringLiteral("zipfile reads another comment from ") + archives[Archives / 2]);
        std::printf("Attach to %d ZIPs of 100 KiB, median of %d\n", Archives, rounds);
        std::printf("  %-44s %9.3f s\n", "--jobs 1", median(jobs1));
        report("--jobs 2", median(jobs2), median(jobs1), "--jobs 1", 0.65);
    }
    return 0;
}
