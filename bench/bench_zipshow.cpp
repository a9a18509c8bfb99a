// `--show` of a ZIP archive's comment against the number of its entries:
// an archive of 2 million empty stored entries (ZIP64 end records, about
// 180 MB) against one of a single entry, with the same comment. The two are
// run by turns, the first round only warms the caches; the medians of time
// and peak memory are compared.
//
// Goals: time ≤ 1.2× the one-entry archive's; memory independent of the
// number of entries (within 1.2× as well).
//
//     bench_zipshow [entries] [rounds]     (default 2 000 000 and 5)
#include "benchchild.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>

namespace
{

const QByteArray Comment = "\x1b[1;33mbench\x1b[0m: the comment of a big archive\r\n";

void put16(QByteArray& out, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    out.append(le, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    out.append(le, 4);
}

void put64(QByteArray& out, quint64 value)
{
    char le[8];
    qToLittleEndian(value, le);
    out.append(le, 8);
}

// A ZIP archive of `entries` empty stored files named by their number, its
// end as Info-ZIP writes it for more than 65 535 entries (ZIP64 end record,
// locator, end record with saturated counts).
bool writeArchive(const QString& path, quint64 entries)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    std::vector<quint32> offsets;
    offsets.reserve(entries);
    quint64 at = 0;
    auto name = [](quint64 i) { return QByteArray::number(i).rightJustified(8, '0'); };
    for (quint64 i = 0; i < entries; ++i) {
        offsets.push_back(quint32(at));
        const QByteArray n = name(i);
        chunk += QByteArray("PK\x03\x04", 4);
        put16(chunk, 10); // version needed
        put16(chunk, 0);  // flags
        put16(chunk, 0);  // stored
        put32(chunk, 0);  // time and date
        put32(chunk, 0);  // CRC-32
        put32(chunk, 0);  // sizes
        put32(chunk, 0);
        put16(chunk, quint16(n.size()));
        put16(chunk, 0);
        chunk += n;
        at += 30 + quint64(n.size());
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    const quint64 directoryOffset = at;
    for (quint64 i = 0; i < entries; ++i) {
        const QByteArray n = name(i);
        chunk += QByteArray("PK\x01\x02", 4);
        put16(chunk, 0x031E);
        put16(chunk, 10);
        put16(chunk, 0);
        put16(chunk, 0);
        put32(chunk, 0);
        put32(chunk, 0);
        put32(chunk, 0);
        put32(chunk, 0);
        put16(chunk, quint16(n.size()));
        put16(chunk, 0); // extra
        put16(chunk, 0); // comment
        put16(chunk, 0); // disk
        put16(chunk, 0); // internal attributes
        put32(chunk, 0); // external attributes
        put32(chunk, offsets[i]);
        chunk += n;
        at += 46 + quint64(n.size());
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    const quint64 directorySize = at - directoryOffset;
    const bool zip64 = entries > 0xFFFF;
    if (zip64) {
        const quint64 recordAt = at;
        chunk += QByteArray("PK\x06\x06", 4);
        put64(chunk, 44);
        put16(chunk, 45);
        put16(chunk, 45);
        put32(chunk, 0);
        put32(chunk, 0);
        put64(chunk, entries);
        put64(chunk, entries);
        put64(chunk, directorySize);
        put64(chunk, directoryOffset);
        chunk += QByteArray("PK\x06\x07", 4);
        put32(chunk, 0);
        put64(chunk, recordAt);
        put32(chunk, 1);
    }
    chunk += QByteArray("PK\x05\x06", 4);
    put16(chunk, 0);
    put16(chunk, 0);
    put16(chunk, zip64 ? 0xFFFF : quint16(entries));
    put16(chunk, zip64 ? 0xFFFF : quint16(entries));
    put32(chunk, quint32(directorySize));
    put32(chunk, quint32(directoryOffset));
    put16(chunk, quint16(Comment.size()));
    chunk += Comment;
    return file.write(chunk) == chunk.size() && file.flush();
}

// What `command` prints on standard output.
QByteArray output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(600000);
    return process.readAllStandardOutput();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const quint64 entries = argc > 1 ? QByteArray(argv[1]).toULongLong() : 2000000;
    const int rounds = argc > 2 ? std::max(2, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.zip"));
    const QString one = dir.filePath(QStringLiteral("one.zip"));
    if (!writeArchive(big, entries) || !writeArchive(one, 1)) {
        std::fprintf(stderr, "cannot write the archives\n");
        return 1;
    }
    // The program reads the comment Info-ZIP reads, from both.
    const QByteArray shown = output(QStringLiteral(TINTNOTE_EXE), {QStringLiteral("--show"), big});
    if (shown != Comment ||
        output(QStringLiteral(TINTNOTE_EXE), {QStringLiteral("--show"), one}) != Comment) {
        std::fprintf(stderr, "--show did not print the comment\n");
        return 1;
    }
    const QByteArray unzip = output(QStringLiteral("unzip"), {QStringLiteral("-zq"), big});
    if (!unzip.isEmpty() && !unzip.startsWith("^[[1;33mbench")) {
        std::fprintf(stderr, "unzip -z reads another comment: %s\n", unzip.constData());
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The comment the children print goes nowhere.
    const int savedOut = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<double> bigMs, oneMs, bigMb, oneMb;
    for (int round = 0; round < rounds; ++round) {
        const bench::Run b = bench::runChild(QStringLiteral(TINTNOTE_EXE),
                                             {QStringLiteral("--show"), big}, environment);
        const bench::Run o = bench::runChild(QStringLiteral(TINTNOTE_EXE),
                                             {QStringLiteral("--show"), one}, environment);
        if (round == 0)
            continue;
        bigMs.push_back(b.ms);
        oneMs.push_back(o.ms);
        bigMb.push_back(b.peakMb);
        oneMb.push_back(o.peakMb);
    }
    ::dup2(savedOut, 1);
    ::close(null);
    const double timeRatio = bench::median(bigMs) / bench::median(oneMs);
    const double memoryRatio = bench::median(bigMb) / bench::median(oneMb);
    std::printf("--show, %llu entries (%.0f MB) / 1 entry: %.1f / %.1f ms (%.2fx, goal <= 1.2x), "
                "%.1f / %.1f MB peak (%.2fx)\n",
                static_cast<unsigned long long>(entries), double(QFile(big).size()) / 1e6,
                bench::median(bigMs), bench::median(oneMs), timeRatio, bench::median(bigMb),
                bench::median(oneMb), memoryRatio);
    return timeRatio <= 1.2 && memoryRatio <= 1.2 ? 0 : 2;
}
