#pragma once
// The test kit's commands: the program's commands over a comment document of
// their own and the kit's services, with what only the window does recorded
// instead of done. The command contexts of the other folders are built from
// it as the window's are (app::CommandContext), by a session of its own.

#include "app/archivertasks.h"
#include "app/commandcontext.h"
#include "app/commandhost.h"
#include "app/session.h"
#include "editor/commentdocument.h"
#include "kit/services.h"

#include <QStringList>
#include <QTextDocument>

namespace kit
{

// Stands in for the main window: records what the commands ask of the
// editor and the window ("hidden", "focus", "preview", "help", "status",
// "close", "redo"). Hiding the editor runs the work at once.
class RecordingHost final : public app::EditorHost, public app::WindowHost
{
public:
    QStringList asked;
    bool editorFocus = false;
    bool shown = false; // no window is on the screen: failures are not reported

    bool EditorHasFocus() const override { return editorFocus; }
    void ReturnFocus(bool editorHadFocus) override
    {
        if (editorHadFocus)
            asked << QStringLiteral("focus");
    }
    void WhileEditorHidden(const std::function<void()>& work) override
    {
        asked << QStringLiteral("hidden");
        work();
    }
    void Redo() override { asked << QStringLiteral("redo"); }
    void ZoomEditor(int steps) override { asked << QStringLiteral("zoom %1").arg(steps); }
    bool IsShown() const override { return shown; }
    void ShowPreview() override { asked << QStringLiteral("preview"); }
    void ShowHelp() override { asked << QStringLiteral("help"); }
    void OpenMenuBar() override { asked << QStringLiteral("menu bar"); }
    void RefreshStatusBar() override { asked << QStringLiteral("status"); }
    void Close() override { asked << QStringLiteral("close"); }
};

// The commands' context over a session of the kit's services, a comment
// document of its own and the recording host. The session's tasks go first,
// waiting for an archiver still at work.
struct Commands : Services {
    explicit Commands(const QString& homeFolder = QString()) : Services(homeFolder) {}

    QTextDocument text;
    editor::CommentDocument document{&text};
    RecordingHost host;
    app::Session session{services(), document, host, host};
    app::CommandContext& context = session.context();
    app::ArchiverTasks& tasks = session.tasks();
    qint32& saveCount = session.saveCounter;      // the session's saveCounter
    QString& archiverPath = session.archiverPath; // the archiver "found at start-up"
};

} // namespace kit
