// A 256 K-character comment of 32 K colour runs (a colour change every 8
// characters, a line break every 64), saved as the comment file the program
// restores at start:
//  1. start-up, exec to the first painted frame, with that comment restored
//     against an empty start (the program run alternately, medians);
//  2. peak memory (maximum resident set) of the program with that comment
//     restored and the console preview open, against the bare window of the
//     start-up benchmark, and of the program without the preview.
// Beside them, the floor: the same comment and the same rows for the bare
// window holding nothing but a QPlainTextEdit (bench_plain_editor), which
// is what Qt's editor alone costs for it, whatever program is around it.
// The program with the preview open is this executable started again with
// --program-with-preview: the program's own window, services and start-up,
// then the preview, then exit once both have been painted. With --prepare
// FOLDER it only writes the comment and its settings there, for profiling.

#include "app/firstpaintwatcher.h"
#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "app/systemservices.h"
#include "editor/palette.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "benchchild.h"
#include "benchcomment.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Writes the comment file and points the settings in `configHome` at it.
bool prepareComment(const QString& folder, const QString& configHome)
{
    QTextDocument document;
    QTextCharFormat courier;
    courier.setFontFamilies({QStringLiteral("Courier New")});
    courier.setFontPointSize(8);
    FillBenchComment(document, 4096, 7, courier);
    return bench::saveAsLastComment(document, folder + QStringLiteral("/big.mcw"), configHome);
}

using bench::median;
using bench::Run;
using bench::runChild;

// The program as app::Main builds it, with the preview opened once the
// window has loaded; quits when the preview has been drawn and painted.
int programWithPreview(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tintnote"));
    QApplication::setOrganizationName(QStringLiteral("Vestrel Soft"));
    app::SystemServices services;
    app::MainWindow window(services.services());
    if (!window.Load())
        return 1;
    window.show();
    window.ShowPreview();
    // Both windows painted: the preview's first paint comes after its render.
    QTimer::singleShot(0, &application, [&] {
        window.preview()->repaint();
        window.repaint();
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    });
    const int result = QApplication::exec();
    if (window.preview()->screen().RowCount() < 4096) {
        std::fprintf(stderr, "the preview did not show the restored comment\n");
        return 1;
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--program-with-preview") == 0)
        return programWithPreview(argc, argv);
    // --prepare FOLDER: only writes the comment and the settings that restore
    // it into FOLDER (for XDG_CONFIG_HOME), to profile the program's start by hand.
    if (argc > 2 && qstrcmp(argv[1], "--prepare") == 0) {
        QGuiApplication application(argc, argv);
        const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
        return QDir().mkpath(folder) && prepareComment(folder, folder) ? 0 : 1;
    }

    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    QTemporaryDir work;
    QString withComment, empty, self;
    {
        QGuiApplication application(argc, argv);
        self = QCoreApplication::applicationFilePath();
        withComment = work.filePath(QStringLiteral("with-comment"));
        empty = work.filePath(QStringLiteral("empty"));
        QDir().mkpath(withComment);
        QDir().mkpath(empty);
        if (!prepareComment(work.path(), withComment))
            return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TINTNOTE_QUIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PATH"), QStringLiteral(FAKE_RAR_DIR ":") +
                                                   environment.value(QStringLiteral("PATH")));
    QProcessEnvironment commentEnvironment = environment;
    commentEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), withComment);
    QProcessEnvironment emptyEnvironment = environment;
    emptyEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), empty);

    const QString program = QStringLiteral(TINTNOTE_EXE);
    const QString bare = QStringLiteral(BARE_WINDOW_EXE);
    const QString plain = QStringLiteral(PLAIN_EDITOR_EXE);
    const QStringList commentFile{work.filePath(QStringLiteral("big.mcw"))};
    runChild(program, {}, commentEnvironment); // warm the file cache
    runChild(program, {}, emptyEnvironment);

    std::vector<double> commentTimes, emptyTimes, bareMemory, commentMemory, previewMemory;
    std::vector<double> plainTimes, plainEmptyTimes, plainMemory, plainEmptyMemory;
    for (int i = 0; i < rounds; ++i) {
        const Run withIt = runChild(program, {}, commentEnvironment);
        const Run without = runChild(program, {}, emptyEnvironment);
        commentTimes.push_back(withIt.ms);
        emptyTimes.push_back(without.ms);
        commentMemory.push_back(withIt.peakMb);
        bareMemory.push_back(runChild(bare, {}, environment).peakMb);
        previewMemory.push_back(
            runChild(self, {QStringLiteral("--program-with-preview")}, commentEnvironment).peakMb);
        const Run plainWith = runChild(plain, commentFile, environment);
        const Run plainWithout = runChild(plain, {}, environment);
        plainTimes.push_back(plainWith.ms);
        plainEmptyTimes.push_back(plainWithout.ms);
        plainMemory.push_back(plainWith.peakMb);
        plainEmptyMemory.push_back(plainWithout.peakMb);
    }
    const double c = median(commentTimes), e = median(emptyTimes);
    std::printf("Start-up, exec to first paint, median of %d runs (%s)\n", rounds,
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    std::printf("  256 K characters, 32 K colour runs restored %8.1f ms  (%.1f to %.1f)\n", c,
                *std::min_element(commentTimes.begin(), commentTimes.end()),
                *std::max_element(commentTimes.begin(), commentTimes.end()));
    std::printf("  empty start                                 %8.1f ms  (%.1f to %.1f)\n", e,
                *std::min_element(emptyTimes.begin(), emptyTimes.end()),
                *std::max_element(emptyTimes.begin(), emptyTimes.end()));
    std::printf("  ratio                                       %8.2fx (goal <= 2x)\n", c / e);
    const double pc = median(plainTimes), pe = median(plainEmptyTimes);
    std::printf(
        "  floor: a bare window with a QPlainTextEdit, the same comment %.1f ms, empty %.1f "
        "ms;\n    what the comment adds: program %.1f ms, floor %.1f ms; program "
        "with the floor's addition %.2fx\n",
        pc, pe, c - e, pc - pe, (e + pc - pe) / e);

    const double b = median(bareMemory), p = median(previewMemory), m = median(commentMemory);
    std::printf("\nPeak memory (maximum resident set), median of %d runs\n", rounds);
    std::printf("  program, 256 KiB comment, preview open      %8.1f MB\n", p);
    std::printf("  program, 256 KiB comment, no preview        %8.1f MB\n", m);
    std::printf("  bare QMainWindow                            %8.1f MB\n", b);
    std::printf("  ratio with the preview                      %8.2fx (goal <= 1.4x)\n", p / b);
    std::printf("  ratio without                               %8.2fx\n", m / b);
    const double pm = median(plainMemory), pem = median(plainEmptyMemory);
    std::printf("  floor: a bare window with a QPlainTextEdit, the same comment %.1f MB = %.2fx, "
                "empty %.1f MB\n",
                pm, pm / b, pem);
    return 0;
}
