// The idle window: the processor time the program takes over 10 s of doing
// nothing (the caret blinking in the editor) with the largest comment allowed
// restored, against an empty start, and the same for the floor (a bare window
// with only a QPlainTextEdit, bench_plain_editor) with the 256 K comment
// against it empty. Two comments, each in the comment font,
// its colour changing every 8 characters:
//  - the longest line allowed (MaxCommentLineLength characters), whose line
//    the caret blinks in;
//  - the 256 K-character comment of the other benchmarks (4096 lines).
// Each window is this executable started again with --program-idle: the
// program's own window, services and start-up; a second after its editor
// was first painted it measures its own processor time (user and
// system, all threads) over the idle time. The five run at once, so that the
// machine's load falls on all of them alike; the figure is processor time, not
// wall time.

#include "app/mainwindow.h"
#include "app/systemservices.h"
#include "editor/commenteditor.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "files/rtfreader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>

#include "benchchild.h"
#include "benchcomment.h"
#include "idlewatch.h"

#include <cstdio>
#include <vector>

namespace
{

// The program's window, idle for `seconds` from a second after its editor's first paint.
// Prints the processor time of the idle part, the editor's paints and the
// length of the restored comment.
int programIdle(int argc, char* argv[], int seconds)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tintnote"));
    QApplication::setOrganizationName(QStringLiteral("Vestrel Soft"));
    app::SystemServices services;
    app::MainWindow window(services.services());
    if (!window.Load())
        return 1;
    window.show();
    return bench::RunIdle(*window.commentEditor(), seconds,
                          window.commentEditor()->model().TextLength());
}

// The longest line allowed: MaxCommentLineLength characters.
void fillOneLine(QTextDocument& document, const QTextCharFormat& base)
{
    const QString letters =
        QStringLiteral("Tintnote colours comments. Цветной комментарий для архива! ");
    QString text;
    text.reserve(editor::MaxCommentLineLength);
    for (qsizetype i = 0; i < editor::MaxCommentLineLength; ++i)
        text += letters.at(i % letters.size());
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < text.size(); i += 8) {
        QTextCharFormat format = base;
        format.setForeground(editor::ToQColor(
            editor::Palette[std::size_t((i / 8) % editor::PaletteSize)].ColorValue));
        cursor.insertText(text.mid(i, 8), format);
    }
    cursor.endEditBlock();
}

struct Case {
    const char* name;
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    std::size_t against = 0; // the case its figure is set against, if not itself
    bool hasGoal = false;
    std::vector<double> cpu;
    int paints = 0;
    int length = -1;
    bool focused = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && qstrcmp(argv[1], "--program-idle") == 0)
        return programIdle(argc, argv, std::max(1, atoi(argv[2])));

    // --prepare FOLDER: only write the comments and settings folders into
    // FOLDER (empty, one-line, lines), for profiling the program by hand.
    const bool prepareOnly = argc > 2 && qstrcmp(argv[1], "--prepare") == 0;
    const int rounds = argc > 1 && !prepareOnly ? std::max(1, atoi(argv[1])) : 3;
    const int seconds = 10;
    QTemporaryDir temporary;
    const QDir work(prepareOnly ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    QString self;
    const QString emptyHome = work.filePath(QStringLiteral("empty"));
    const QString lineHome = work.filePath(QStringLiteral("one-line"));
    const QString linesHome = work.filePath(QStringLiteral("lines"));
    {
        QGuiApplication application(argc, argv);
        self = QCoreApplication::applicationFilePath();
        for (const QString& folder : {emptyHome, lineHome, linesHome})
            QDir().mkpath(folder);
        QTextCharFormat courier;
        courier.setFontFamilies({editor::CommentFontName()});
        courier.setFontPointSize(editor::CommentFontSize);
        QTextDocument oneLine;
        fillOneLine(oneLine, courier);
        QTextDocument lines;
        FillBenchComment(lines, 4096, 7, courier);
        if (!bench::saveAsLastComment(oneLine, work.filePath(QStringLiteral("line.mcw")),
                                      lineHome) ||
            !bench::saveAsLastComment(lines, work.filePath(QStringLiteral("lines.mcw")), linesHome))
            return 1;
    }
    if (prepareOnly)
        return 0;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QStringLiteral(FAKE_RAR_DIR ":") +
                                                   environment.value(QStringLiteral("PATH")));
    // The program's three windows, then the floor's two: a bare window with
    // only a QPlainTextEdit, empty and with the same 256 K comment.
    std::vector<Case> cases(5);
    const QString homes[] = {emptyHome, lineHome, linesHome};
    const char* names[] = {"empty start", "the longest line, 4096 characters",
                           "256 K characters in 4096 lines"};
    const QStringList programIdle{QStringLiteral("--program-idle"), QString::number(seconds)};
    for (std::size_t i = 0; i < 3; ++i) {
        cases[i].name = names[i];
        cases[i].program = self;
        cases[i].arguments = programIdle;
        cases[i].environment = environment;
        cases[i].environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homes[i]);
        cases[i].hasGoal = i > 0;
    }
    const QStringList plainIdle{QStringLiteral("--idle"), QString::number(seconds)};
    cases[3].name = "floor: QPlainTextEdit alone, empty";
    cases[4].name = "floor: QPlainTextEdit alone, the 256 K comment";
    for (std::size_t i = 3; i < 5; ++i) {
        cases[i].program = QStringLiteral(PLAIN_EDITOR_EXE);
        cases[i].arguments = plainIdle;
        cases[i].environment = environment;
        cases[i].against = 3;
    }
    cases[4].arguments << work.filePath(QStringLiteral("lines.mcw"));
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (Case& c : cases) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(c.environment);
            process->start(c.program, c.arguments);
            running.push_back(std::move(process));
        }
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QProcess& process = *running[i];
            if (!process.waitForFinished(120000) || process.exitCode() != 0) {
                std::fprintf(stderr, "the idle window failed: %s\n",
                             process.readAllStandardError().constData());
                return 1;
            }
            const QStringList fields =
                QString::fromLatin1(process.readAllStandardOutput()).simplified().split(u' ');
            if (fields.size() < 4) {
                std::fprintf(stderr, "the idle window printed nothing\n");
                return 1;
            }
            cases[i].cpu.push_back(fields[0].toDouble());
            cases[i].paints = fields[1].toInt();
            cases[i].length = fields[2].toInt();
            cases[i].focused = fields[3] == u"1";
        }
    }
    std::printf("Idle window, processor time over %d s, median of %d runs (%s)\n", seconds, rounds,
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"),
                                             QStringLiteral("offscreen"))));
    for (const Case& c : cases) {
        const double cpu = bench::median(c.cpu);
        std::printf("  %-46s %8.1f ms  (%d characters, %d paints of the editor%s)", c.name, cpu,
                    c.length, c.paints, c.focused ? "" : ", editor WITHOUT focus");
        if (const Case& empty = cases[c.against]; &empty != &c)
            std::printf("  %5.2fx%s", cpu / bench::median(empty.cpu),
                        c.hasGoal ? " (goal <= 1.2x)" : "");
        std::printf("\n");
    }
    return 0;
}
