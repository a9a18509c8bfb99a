#pragma once

#include <functional>

namespace app
{

// What only the editor's widget can do for a command.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    virtual bool EditorHasFocus() const = 0;
    // After a command that hid the editor: the editor takes the focus back
    // when it had it, or when nothing has it now.
    virtual void ReturnFocus(bool editorHadFocus) = 0;
    // Runs `work` with the editor hidden and what lies beneath it (the
    // window's processing label) painted, then shows the editor again.
    virtual void WhileEditorHidden(const std::function<void()>& work) = 0;
    // The editor's redo, which keeps its caret in view.
    virtual void Redo() = 0;
    // Zooms the editor's view `steps` steps larger (negative: smaller); 0
    // back to its own size. The comment itself does not change.
    virtual void ZoomEditor(int steps) = 0;
};

// What only the main window can do for a command.
class WindowHost
{
public:
    virtual ~WindowHost() = default;
    // Whether the window is on the screen: a result that arrives after it
    // has gone is not reported.
    virtual bool IsShown() const = 0;
    // Opens the console preview, or brings it to the front when it is open.
    virtual void ShowPreview() = 0;
    virtual void ShowHelp() = 0;
    // Opens the menu bar from the keyboard (F10): its first menu.
    virtual void OpenMenuBar() = 0;
    virtual void RefreshStatusBar() = 0;
    // Closes the window, as its close box does.
    virtual void Close() = 0;
};

} // namespace app
