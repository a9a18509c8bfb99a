// Start-up benchmark: time from starting the process to its exit right after
// the first painted frame, for the program and for a bare QMainWindow, run
// alternately in one run. Prints medians and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

double runOnce(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    QElapsedTimer timer;
    timer.start();
    process.start();
    if (!process.waitForFinished(30000)) {
        process.kill();
        std::fprintf(stderr, "%s did not quit after its first paint\n", qPrintable(program));
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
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
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    QTemporaryDir home; // a clean settings folder for every run
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TINTNOTE_QUIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The stand-in archiver on PATH, so that start-up does not stop at the
    // question about a missing archiver.
    environment.insert(QStringLiteral("PATH"), QStringLiteral(FAKE_RAR_DIR ":") +
                                                   environment.value(QStringLiteral("PATH")));

    const QString program = QStringLiteral(TINTNOTE_EXE);
    const QString bare = QStringLiteral(BARE_WINDOW_EXE);
    runOnce(program, environment); // warm the file cache
    runOnce(bare, environment);
    std::vector<double> programTimes, bareTimes;
    for (int i = 0; i < rounds; ++i) {
        programTimes.push_back(runOnce(program, environment));
        bareTimes.push_back(runOnce(bare, environment));
    }
    const double p = median(programTimes), b = median(bareTimes);
    std::printf("startup: exec to first paint, median of %d runs (%s)\n", rounds,
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    std::printf("  tintnote          %8.1f ms\n", p);
    std::printf("  bare QMainWindow  %8.1f ms\n", b);
    std::printf("  ratio             %8.2fx (goal <= 1.30x)\n", p / b);
    return 0;
}
