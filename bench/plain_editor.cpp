// The floor under the editor's figures: the bare window of the start-up
// benchmark with nothing in it but a QPlainTextEdit in the comment font,
// wrapping at its width, and, given a comment file, that comment read by the
// program's own reader (the cheapest way it knows into a document), the caret
// at its end as after a restore. None of the program's window, services,
// libraries or colour layer. What this costs is what Qt's editor itself costs
// for a comment, whatever program is built around it.
//
//   bench_plain_editor [FILE]                 quits after its first paint
//   bench_plain_editor --idle SECONDS [FILE]  prints, as bench_idle's program
//       does, its processor time over SECONDS from a second after its first
//       paint, the editor's paints, the comment's length and whether the
//       editor had the focus
#include "app/firstpaintwatcher.h"
#include "editor/formatting.h"
#include "files/rtfreader.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdio>
#include <cstdlib>

#include "idlewatch.h"

namespace
{

// Reads `path` as the program's loader (files::LoadFile) reads a comment file,
// without linking the rest of the program's files library, and puts it into
// `editor`.
bool load(QPlainTextEdit& editor, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.read(file.size());
    files::RtfContent content;
    QString error;
    const bool parsed = files::ParseRtf(bytes, content, &error);
    bytes = QByteArray();
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    files::UseCommentFont(content);
    files::FillDocument(content, *editor.document());
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool idle = argc > 2 && qstrcmp(argv[1], "--idle") == 0;
    const int seconds = idle ? std::max(1, std::atoi(argv[2])) : 0;
    const int fileArgument = idle ? 3 : 1;

    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(610, 333);
    auto* editor = new QPlainTextEdit(&window);
    QFont font(editor::CommentFontName());
    font.setPointSizeF(editor::CommentFontSize);
    editor->setFont(font);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    window.setCentralWidget(editor);
    if (argc > fileArgument && !load(*editor, QFile::decodeName(argv[fileArgument])))
        return 1;
    if (!idle)
        application.installEventFilter(new app::FirstPaintWatcher(&application));
    window.show();
    if (!idle)
        return QApplication::exec();

    window.activateWindow();
    editor->setFocus();
    return bench::RunIdle(*editor, seconds, int(editor->document()->characterCount() - 1));
}
