// Times the comment encoder on a 256 KiB comment (a colour change every 8
// characters, a line break every 64) held by the live editor widget, against
// the one-character selection walk over the same editor and against memcpy of
// the output's size. Prints a table; exits 1 only when the encoder and the walk
// disagree.

#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"
#include "editor/encodeineditor.h"
#include "editor/palette.h"
#include "reference/selectionwalk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>

#include "benchcomment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

// Fills the editor with the benchmarks' comment (benchcomment.h).
void fill(editor::CommentEditor& commentEditor, int lines)
{
    commentEditor.clear();
    FillBenchComment(*commentEditor.document(), lines);
}

// Median of `runs` timings of `work`, in nanoseconds.
double medianNs(int runs, const std::function<void()>& work)
{
    std::vector<qint64> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return double(times[times.size() / 2]);
}

double memcpyNs(qsizetype bytes)
{
    std::vector<char> from(std::size_t(bytes), 'x');
    std::vector<char> to(std::size_t(bytes), 0);
    const int copiesPerRun = 50;
    return medianNs(21,
                    [&] {
                        for (int i = 0; i < copiesPerRun; ++i) {
                            from[std::size_t(i)] = char(i);
                            std::memcpy(to.data(), from.data(), from.size());
                            asm volatile("" : : "r"(to.data()) : "memory");
                        }
                    }) /
           copiesPerRun;
}

void row(const char* what, double ns, const char* note = "")
{
    std::printf("  %-52s %12.3f ms  %s\n", what, ns / 1e6, note);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget window;
    window.resize(620, 300);
    auto* commentEditor = new editor::CommentEditor(&window);
    commentEditor->setGeometry(4, 4, 600, 280);
    window.show();

    const int lines = 4096; // 4096 x 64 = 262144 characters
    fill(*commentEditor, lines);
    editor::CommentDocument& model = commentEditor->model();
    const QString text = model.Text();
    const auto runs = model.ColorRuns();

    QByteArray bytes;
    const double inEditor =
        medianNs(21, [&] { bytes = editor::EncodeCommentInEditor(*commentEditor); });
    QString encoded;
    const double fromModel = medianNs(21, [&] { encoded = archive::EncodeComment(model); });
    const double onePass = medianNs(51, [&] { encoded = archive::EncodeComment(text, runs); });
    const double readText = medianNs(21, [&] { (void)model.Text(); });
    const double readRuns = medianNs(21, [&] { (void)model.ColorRuns(); });
    const double convert = medianNs(21, [&] { bytes = archive::ConvertToOem(encoded); });
    const double copy = memcpyNs(bytes.size());
    const double copyUtf16 = memcpyNs(encoded.size() * 2);

    // The selection walk reads the whole document for every colour and text it
    // reads, so each of its L + 1 iterations costs about the same: time the
    // first iterations and scale up.
    const int sample = 200;
    QString walked;
    const double walkSample =
        medianNs(3, [&] { walked = reference::WalkSelection(model, text, commentEditor, sample); });
    const bool prefixAgrees = encoded.startsWith(walked);
    const double walkEstimate = walkSample / sample * double(text.size() + 1);

    std::printf("Comment encoder, %lld characters (%d lines, %zu colour runs); output %lld "
                "characters, %lld bytes\n",
                static_cast<long long>(text.size()), lines, runs.size(),
                static_cast<long long>(encoded.size()), static_cast<long long>(bytes.size()));
    row("EncodeCommentInEditor (hide, encode, show, to bytes)", inEditor);
    row("EncodeComment(document) -> QString", fromModel);
    row("  of which Text()", readText);
    row("  of which ColorRuns()", readRuns);
    row("  of which the pass EncodeComment(text, runs)", onePass);
    row("ConvertToOem (UTF-8 here)", convert);
    row("memcpy of the output bytes", copy);
    row("memcpy of the output QString (UTF-16)", copyUtf16);
    char note[96];
    std::snprintf(note, sizeof note, "(%d iterations timed: %.3f ms)", sample, walkSample / 1e6);
    row("selection walk, estimated for all iterations", walkEstimate, note);

    // The same on a small comment, where the walk can run to its end.
    const int smallLines = 64; // 4096 characters
    fill(*commentEditor, smallLines);
    const QString smallText = model.Text();
    QString smallWalked;
    const double smallWalk = medianNs(
        3, [&] { smallWalked = reference::WalkSelection(model, smallText, commentEditor); });
    QByteArray smallBytes;
    const double smallFast =
        medianNs(51, [&] { smallBytes = editor::EncodeCommentInEditor(*commentEditor); });
    const bool smallAgrees = archive::ConvertToOem(smallWalked) == smallBytes;
    std::printf("\n  on %lld characters:\n", static_cast<long long>(smallText.size()));
    row("selection walk, whole", smallWalk);
    row("EncodeCommentInEditor", smallFast);

    std::printf("  outputs agree: %s (256 KiB, walked part), %s (small, whole)\n",
                prefixAgrees ? "yes" : "NO", smallAgrees ? "yes" : "NO");

    std::printf("\nRatios (256 KiB)\n");
    std::printf("  walk / EncodeCommentInEditor            %12.0f x  (goal >= 100)\n",
                walkEstimate / inEditor);
    std::printf("  EncodeCommentInEditor / memcpy          %12.1f x  (goal <= 20)\n",
                inEditor / copy);
    std::printf("  EncodeComment(document) / memcpy        %12.1f x\n", fromModel / copy);
    std::printf("  pass + ConvertToOem / memcpy            %12.1f x\n", (onePass + convert) / copy);
    std::printf("  pass alone / memcpy of its UTF-16       %12.1f x\n", onePass / copyUtf16);
    std::printf("Ratio (%lld characters, walk run whole)\n",
                static_cast<long long>(smallText.size()));
    std::printf("  walk / EncodeCommentInEditor            %12.0f x\n", smallWalk / smallFast);
    return prefixAgrees && smallAgrees ? 0 : 1;
}
