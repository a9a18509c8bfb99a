/*
 * Maps each way the user acts (a menu item, a toolbar button, a drop-down entry, an editor event)
 * to a row of the action table and to the refreshes that kind of entry brings. Router finds a row
 * by its button or drop-down index, hands the command to the CommandTarget, then runs the
 * refreshes for the kind it came from. A colour-cycle row advances the shared colour step and runs
 * again as a drop-down pick, so both refresh sets follow it.
 */
#include "app/routing.h"

#include <array>

namespace app
{

std::span<const Refresh> RefreshesAfter(EntryKind kind)
{
    // The arrays are static so the spans returned point at storage that outlives the call.
    static constexpr std::array<Refresh, 1> banner{Refresh::RotateBanner};
    static constexpr std::array<Refresh, 1> status{Refresh::RefreshStatusBar};
    static constexpr std::array<Refresh, 2> both{Refresh::RotateBanner, Refresh::RefreshStatusBar};
    switch (kind) {
    case EntryKind::MenuItem:
        return {};
    case EntryKind::ToolbarButton:
        return banner;
    case EntryKind::DropDownEntry:
    case EntryKind::EditorClick:
        return both;
    case EntryKind::EditorKeyUp:
    case EntryKind::EditorChange:
        return status;
    }
    // Reached only for a value outside the listed kinds, which then gets no refresh.
    return {};
}

const AppAction* Router::FindButton(int index) const
{
    // Rows with index 0 never match, and the first matching row wins.
    for (const AppAction& action : m_actions)
        if (action.button != 0 && action.button == index)
            return &action;
    return nullptr;
}

const AppAction* Router::FindDropDown(int index) const
{
    for (const AppAction& action : m_actions)
        if (action.dropDown != 0 && action.dropDown == index)
            return &action;
    return nullptr;
}

void Router::refresh(EntryKind from)
{
    for (const Refresh step : RefreshesAfter(from)) {
        switch (step) {
        case Refresh::RotateBanner:
            m_target.RotateBanner();
            break;
        case Refresh::RefreshStatusBar:
            m_target.RefreshStatusBar();
            break;
        }
    }
}

void Router::run(const AppAction* action, EntryKind from)
{
    if (!action)
        return;
    if (action->colorCycle) {
        // The face of the colour button takes the next colour of its cycle
        // and handles it as a pick from the drop-down.
        m_colorStep = m_colorStep >= 7 ? 1 : m_colorStep + 1;
        run(FindDropDown(m_colorStep), EntryKind::DropDownEntry);
    } else if (action->command) {
        m_target.RunCommand(*action);
    }
    // Runs even when the row has neither a cycle nor a command.
    refresh(from);
}

void Router::MenuClick(const AppAction& action)
{
    run(&action, EntryKind::MenuItem);
}
void Router::ButtonClick(int index)
{
    run(FindButton(index), EntryKind::ToolbarButton);
}
void Router::ButtonMenuClick(int index)
{
    run(FindDropDown(index), EntryKind::DropDownEntry);
}
void Router::EditorKeyUp()
{
    refresh(EntryKind::EditorKeyUp);
}
void Router::EditorChange()
{
    refresh(EntryKind::EditorChange);
}
void Router::EditorClick()
{
    refresh(EntryKind::EditorClick);
}

} // namespace app
