#pragma once

#include "app/appactions.h"

#include <span>

namespace app
{

// Where a user action comes from.
enum class EntryKind {
    MenuItem,
    ToolbarButton,
    DropDownEntry,
    EditorKeyUp,
    EditorChange,
    EditorClick
};

// The refreshes that follow a command.
enum class Refresh { RotateBanner, RefreshStatusBar };

// What follows every use of an entry point of the kind, whatever its command
// did: nothing after a menu item, a banner change after a toolbar button, a
// banner change and a status refresh after a drop-down pick; the editor's
// events only refresh.
std::span<const Refresh> RefreshesAfter(EntryKind kind);

// Receives what a route runs.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    virtual void RunCommand(const AppAction& action) = 0;
    virtual void RotateBanner() = 0;
    virtual void RefreshStatusBar() = 0;
};

// Runs the commands of a table with what follows them. It owns nothing but
// the colour cycle's position (colorStep, 1..7), which it keeps in the field
// it is given.
class Router
{
public:
    Router(std::span<const AppAction> actions, CommandTarget& target, int& colorStep)
        : m_actions(actions), m_target(target), m_colorStep(colorStep)
    {
    }

    // The row of a toolbar button or drop-down entry by its Index, or nullptr
    // (separators, unknown indices).
    const AppAction* FindButton(int index) const;
    const AppAction* FindDropDown(int index) const;

    void MenuClick(const AppAction& action);
    void ButtonClick(int index);
    void ButtonMenuClick(int index);
    void EditorKeyUp();
    void EditorChange();
    void EditorClick();

private:
    void run(const AppAction* action, EntryKind from);
    void refresh(EntryKind from);

    std::span<const AppAction> m_actions;
    CommandTarget& m_target;
    int& m_colorStep;
};

} // namespace app
