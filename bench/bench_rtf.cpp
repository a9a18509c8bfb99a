// Reading speed of comment files: our RTF reader against "unrtf --text" on the
// same 10 MiB rich-edit-style file of coloured Cyrillic text, and the time to
// open a 256 KiB comment file in the editor widget. Prints the figures.

#include "editor/commenteditor.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "files/commentfiles.h"
#include "files/rtfreader.h"
#include "files/rtfwriter.h"
#include "rtf_shapes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{

// A comment as users write them: lines of Russian words, coloured by palette
// colour in runs of a few words, Courier New 8.
QByteArray makeComment(qsizetype targetBytes, quint32 seed)
{
    static const QStringList words = {
        QStringLiteral("архив"),    QStringLiteral("комментарий"),    QStringLiteral("цвет"),
        QStringLiteral("Новый"),    QStringLiteral("файл"),           QStringLiteral("программа"),
        QStringLiteral("текст"),    QStringLiteral("строка"),         QStringLiteral("сохранение"),
        QStringLiteral("№ 42,"),    QStringLiteral("версия"),         QStringLiteral("ЖЁЛТЫЙ"),
        QStringLiteral("{скобки}"), QStringLiteral("путь\\к\\файлу"), QStringLiteral("и"),
        QStringLiteral("с")};
    // Seeding the generator makes each seed give the same comment on every run; main passes 1 for
    // the 10 MiB file and 2 for the 256 KiB one.
    QRandomGenerator random(seed);
    // Builds a fresh document of `lines` lines and returns its RTF; it is called twice, first on
    // 200 lines to measure bytes per line, then at the scaled count, so that second call continues
    // the random sequence rather than repeating the sample.
    auto build = [&](int lines) {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Courier New")});
        format.setFontPointSize(8);
        for (int line = 0; line < lines; ++line) {
            int column = 0;
            // A line takes runs until its column reaches 70, so it ends at 70 characters or a
            // little past; each run is one to four words (bounded(4) gives 0 to 3, plus one), each
            // followed by a space, in one random palette colour.
            while (column < 70) {
                const auto& entry = editor::Palette[random.bounded(editor::PaletteSize)];
                format.setForeground(editor::ToQColor(entry.ColorValue));
                QString run;
                for (int w = 1 + int(random.bounded(4)); w > 0; --w)
                    run += words.at(random.bounded(words.size())) + QLatin1Char(' ');
                column += int(run.size());
                cursor.insertText(run, format);
            }
            // The break carries the run format, so the empty block that ends the document keeps
            // the Courier New 8 format too.
            cursor.insertBlock(QTextBlockFormat(), format);
        }
        return files::WriteRtf(document);
    };
    const QByteArray sample = build(200);
    // A little over the target: the sample's lines are not all alike.
    const int lines = int(qMax<qsizetype>(1, targetBytes * 206 / sample.size()));
    return build(lines);
}

// Reports the fastest of `rounds` runs in milliseconds, so a run slowed by other work on the
// machine does not raise the figure; with zero rounds it returns 1e300.
double bestOf(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Unless the caller chose a platform, Qt runs offscreen, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    // BENCH_RTF_SHAPE=<part of a name>: only the shapes named so, nothing else.
    const char* only = std::getenv("BENCH_RTF_SHAPE");
    // Stays 0, or becomes 2 when the unrtf speed-up goal is missed; 1 is returned only when the
    // temporary folder or a file cannot be made.
    int status = 0;
    // With BENCH_RTF_SHAPE set, the 10 MiB and 256 KiB parts are skipped and only the shapes whose
    // names contain its value run.
    if (!only) {
        // --- 10 MiB: reader against unrtf
        const QByteArray big = makeComment(10 * 1024 * 1024, 1);
        const QString bigPath = dir.filePath(QStringLiteral("big.mcw"));
        {
            QFile file(bigPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(big) != big.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(bigPath));
                return 1;
            }
        }
        files::RtfContent content;
        // The file is read inside the timed work, so disk reading counts; `content` lives outside
        // it so the last parse supplies the character and colour-run counts printed below.
        const double parseMs = bestOf(3, [&] {
            QFile file(bigPath);
            file.open(QIODevice::ReadOnly);
            files::ParseRtf(file.readAll(), content, nullptr, files::RtfLimits::None());
        });
        QTextDocument document;
        // Each round parses into a fresh RtfContent and fills the same document, which the write
        // timing then reuses.
        const double readMs = bestOf(3, [&] {
            QFile file(bigPath);
            file.open(QIODevice::ReadOnly);
            files::RtfContent read;
            files::ParseRtf(file.readAll(), read, nullptr, files::RtfLimits::None());
            files::FillDocument(read, document);
        });
        QByteArray written;
        const double writeMs = bestOf(3, [&] { written = files::WriteRtf(document); });

        std::printf("RTF file: %.2f MiB, %lld characters, %zu colour runs\n",
                    big.size() / 1048576.0, static_cast<long long>(content.text.size()),
                    content.runs.size());
        std::printf("  ours, parse only (file -> runs):              %8.1f ms\n", parseMs);
        std::printf("  ours, read into a QTextDocument:              %8.1f ms\n", readMs);
        std::printf("  ours, write the document back:                %8.1f ms\n", writeMs);

        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        if (unrtf.isEmpty()) {
            std::printf("  unrtf --text: not installed (Debian package unrtf)\n");
        } else {
            bool ok = true;
            // `ok` is ANDed across rounds, so one failed or timed-out run (over 600000 ms, ten
            // minutes) marks the whole figure as failed.
            const double unrtfMs = bestOf(3, [&] {
                QProcess process;
                process.setStandardOutputFile(QProcess::nullDevice());
                process.setStandardErrorFile(QProcess::nullDevice());
                process.start(unrtf, {QStringLiteral("--text"), bigPath});
                ok = process.waitForFinished(600000) && process.exitCode() == 0 && ok;
            });
            std::printf("  unrtf --text (process, output discarded):     %8.1f ms%s\n", unrtfMs,
                        ok ? "" : "  (unrtf failed)");
            // The goal is measured against reading into a document, not parsing alone: unrtf at
            // 900 ms against 300 ms gives 3.0x, which meets it.
            const double ratio = unrtfMs / readMs;
            std::printf("  speed-up, read into document vs unrtf:        %8.1fx (goal >= 3x): %s\n",
                        ratio, ratio >= 3 ? "met" : "NOT met");
            std::printf("  speed-up, parse only vs unrtf:                %8.1fx\n",
                        unrtfMs / parseMs);
            if (ratio < 3)
                status = 2;
        }

        // --- 256 KiB comment opened in the editor widget, laid out
        const QByteArray small = makeComment(256 * 1024, 2);
        editor::CommentEditor editorWidget;
        editorWidget.resize(640, 400);
        editorWidget.show();
        QApplication::processEvents();
        // documentSize forces the layout and processEvents handles what loading posted, so both
        // are part of the opening time, over five rounds into the same editor.
        const double openMs = bestOf(5, [&] {
            files::ReadRtf(small, *editorWidget.document());
            editorWidget.document()->documentLayout()->documentSize();
            QApplication::processEvents();
        });
        std::printf("256 KiB comment (%.0f KiB, %d characters) opened in the editor: %.1f ms\n",
                    small.size() / 1024.0, editorWidget.model().TextLength(), openMs);
    }

    // --- files of the shapes that once froze the program: the time from the
    // file on disk to the comment in the editor (read, normalised, laid out),
    // or to the refusal, which must come while reading.
    for (const auto& [name, bytes] : rtfshapes::SlowShapes()) {
        if (only && !QByteArray(name).contains(only))
            continue;
        const QString path = dir.filePath(QString::fromLatin1(name));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        // Each shape gets its own editor, so one shape's document and layout do not carry into the
        // next one's timing.
        editor::CommentEditor shapeEditor;
        shapeEditor.resize(640, 400);
        shapeEditor.show();
        QApplication::processEvents();
        bool loaded = false;
        QString error;
        // Only one round, because these shapes can be slow.
        const double ms = bestOf(1, [&] {
            // When LoadFile refuses the file, no normalising or layout follows, so the time
            // measured is how long the refusal took.
            loaded = files::LoadFile(*shapeEditor.document(), path, &error);
            if (loaded) {
                editor::NormalizeFont(shapeEditor.model());
                shapeEditor.document()->documentLayout()->documentSize();
            }
            QApplication::processEvents();
        });
        // The files at the comment limits must reach the editor quickly.
        const bool atLimit = QByteArray(name) == "lines-32768.rtf" ||
                             QByteArray(name) == "line-4096.rtf" ||
                             QByteArray(name) == "colors-40000.rtf";
        std::printf("%-18s %9.1f MiB -> %s: %8.1f ms%s\n", name, bytes.size() / 1048576.0,
                    loaded ? qPrintable(QStringLiteral("in the editor, %1 characters")
                                            .arg(shapeEditor.model().TextLength()))
                           : "refused",
                    ms, atLimit ? " (goal <= 500 ms)" : "");
    }
    return status;
}
