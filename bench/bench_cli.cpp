// Batch attach benchmark: `tintnote --attach` to 1 000 archives with the
// stand-in archiver, against a shell loop that starts the stand-in 1 000
// times with the same arguments, in one run. The three are run alternately
// and the medians compared.
//
// Goals: --jobs 1 within 1.2x of the shell loop; --jobs 2 faster than --jobs 1.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

const QByteArray Signature("Rar!\x1a\x07\x00", 7);

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

double runOnce(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit code %d)\n", qPrintable(program), process.exitCode());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    constexpr int Archives = 1000;

    QTemporaryDir root;
    const QString runtime = root.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString comment = root.filePath(QStringLiteral("comment.mcw"));
    writeFile(comment, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Release\\cf0  notes"
                       "\\par line two\\par}");
    // What the shell loop hands the stand-in: a comment file of the same size.
    const QString encoded = root.filePath(QStringLiteral("encoded.txt"));
    QStringList archives;
    for (int i = 0; i < Archives; ++i) {
        archives << root.filePath(QStringLiteral("archive%1.rar").arg(i, 4, 10, QChar(u'0')));
        writeFile(archives.last(), Signature);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QStringLiteral(FAKE_RAR_DIR ":") +
                                                   environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("FAKE_RAR_LOG"));
    environment.remove(QStringLiteral("FAKE_RAR_RECORD"));

    // The bytes tintnote hands the archiver, for the shell loop's comment file.
    {
        QProcess encode;
        encode.setProcessEnvironment(environment);
        encode.start(QStringLiteral(TINTNOTE_EXE),
                     {QStringLiteral("--encode"), comment, QStringLiteral("-o"), encoded});
        if (!encode.waitForFinished(60000) || encode.exitCode() != 0) {
            std::fprintf(stderr, "tintnote --encode failed\n");
            return 1;
        }
    }
    // One start of the stand-in per archive, as tintnote starts it: the
    // comment command, the comment file and the archive's full path.
    const QString loop =
        QStringLiteral("for a in \"$@\"; do rar C \"-z%1\" \"$a\" >/dev/null 2>&1 || exit 1; done")
            .arg(encoded);
    const QStringList shellArguments =
        QStringList{QStringLiteral("-c"), loop, QStringLiteral("loop")} + archives;
    const QStringList attach = QStringList{QStringLiteral("--attach"), comment} + archives;

    std::vector<double> shell, jobs1, jobs2;
    for (int round = 0; round < rounds; ++round) {
        shell.push_back(runOnce(QStringLiteral("/bin/sh"), shellArguments, environment));
        jobs1.push_back(runOnce(QStringLiteral(TINTNOTE_EXE),
                                attach + QStringList{QStringLiteral("--jobs"), QStringLiteral("1")},
                                environment));
        jobs2.push_back(runOnce(QStringLiteral(TINTNOTE_EXE),
                                attach + QStringList{QStringLiteral("--jobs"), QStringLiteral("2")},
                                environment));
    }
    const double s = median(shell), j1 = median(jobs1), j2 = median(jobs2);
    std::printf("%d archives, median of %d rounds\n", Archives, rounds);
    std::printf("  shell loop          %7.3f s  (%.2f ms per archive)\n", s, s * 1e3 / Archives);
    std::printf("  tintnote --jobs 1   %7.3f s  (%.2f ms per archive)  %.2fx the loop  [goal <= "
                "1.20x: %s]\n",
                j1, j1 * 1e3 / Archives, j1 / s, j1 / s <= 1.2 ? "met" : "MISSED");
    std::printf("  tintnote --jobs 2   %7.3f s  (%.2f ms per archive)  %.2fx --jobs 1  [goal < "
                "1.00x: %s]\n",
                j2, j2 * 1e3 / Archives, j2 / j1, j2 < j1 ? "met" : "MISSED");
    return 0;
}
