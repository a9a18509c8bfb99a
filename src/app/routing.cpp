#include "app/routing.h"

#include <cstring>

namespace app
{

namespace
{

constexpr Step run(Command command, int argument = 0)
{
    return {StepKind::Run, command, argument};
}
constexpr Step banner{StepKind::RotateBanner};
constexpr Step status{StepKind::RefreshStatusBar};

constexpr Route menu(const char* item, Step step)
{
    return {{EntryKind::MenuItem, item, 0}, {step}, 1};
}
constexpr Route button(int index, Step step)
{
    return {{EntryKind::ToolbarButton, nullptr, index}, {step, banner}, 2};
}
constexpr Route dropDown(int index)
{
    return {{EntryKind::DropDownEntry, nullptr, index},
            {run(Command::ApplyColor, index), banner, status},
            3};
}

// The routing table: menu items run their command and nothing else; toolbar
// buttons change the banner after their command; drop-down picks also refresh
// the status bar; the editor's events refresh the status bar.
constexpr std::array AllRoutes{
    menu("mnuFile_Open", run(Command::OpenComment)),
    menu("mnuFile_Save", run(Command::SaveComment)),
    menu("mnuFile_AddComments", run(Command::AddComment)),
    menu("mnuFile_Exit", run(Command::Exit)),
    menu("mnuEdit_White", run(Command::ApplyColor, 1)),
    menu("mnuEdit_Red", run(Command::ApplyColor, 2)),
    menu("mnuEdit_Yellow", run(Command::ApplyColor, 3)),
    menu("mnuEdit_Green", run(Command::ApplyColor, 4)),
    menu("mnuEdit_DarkBlue", run(Command::ApplyColor, 5)),
    menu("mnuEdit_Violet", run(Command::ApplyColor, 6)),
    menu("mnuEdit_Blue", run(Command::ApplyColor, 7)),
    menu("mnuHelp_Start", run(Command::Help)),
    menu("mnuHelp_Support", run(Command::ProgramPage)),
    menu("mnuHelp_About", run(Command::About)),

    button(1, run(Command::OpenComment)),
    button(2, run(Command::SaveComment)),
    button(3, run(Command::AddComment)),
    button(5, run(Command::ColorCycle)),
    button(7, run(Command::Help)),
    button(8, run(Command::ProgramPage)),
    button(9, run(Command::About)),

    dropDown(1),
    dropDown(2),
    dropDown(3),
    dropDown(4),
    dropDown(5),
    dropDown(6),
    dropDown(7),

    Route{{EntryKind::EditorKeyUp}, {status}, 1},
    Route{{EntryKind::EditorChange}, {status}, 1},
    Route{{EntryKind::EditorClick}, {banner, status}, 2},
};

} // namespace

std::span<const Route> Routes()
{
    return AllRoutes;
}

const Route* FindRoute(EntryKind kind, int index)
{
    for (const Route& route : AllRoutes)
        if (route.entry.kind == kind && kind != EntryKind::MenuItem && route.entry.index == index)
            return &route;
    return nullptr;
}

const Route* FindMenuRoute(const QString& menuItem)
{
    for (const Route& route : AllRoutes)
        if (route.entry.kind == EntryKind::MenuItem &&
            menuItem == QLatin1String(route.entry.menuItem))
            return &route;
    return nullptr;
}

void Router::run(const Route* route)
{
    if (!route)
        return;
    for (const Step& step : route->Steps()) {
        switch (step.kind) {
        case StepKind::Run:
            if (step.command == Command::ColorCycle) {
                // The face of the colour button takes the next colour of its
                // cycle and handles it as a pick from the drop-down.
                m_colorStep = m_colorStep >= 7 ? 1 : m_colorStep + 1;
                run(FindRoute(EntryKind::DropDownEntry, m_colorStep));
            } else {
                m_target.RunCommand(step.command, step.argument);
            }
            break;
        case StepKind::RotateBanner:
            m_target.RotateBanner();
            break;
        case StepKind::RefreshStatusBar:
            m_target.RefreshStatusBar();
            break;
        }
    }
}

void Router::MenuClick(const QString& menuItem)
{
    run(FindMenuRoute(menuItem));
}
void Router::ButtonClick(int index)
{
    run(FindRoute(EntryKind::ToolbarButton, index));
}
void Router::ButtonMenuClick(int index)
{
    run(FindRoute(EntryKind::DropDownEntry, index));
}
void Router::EditorKeyUp()
{
    run(FindRoute(EntryKind::EditorKeyUp, 0));
}
void Router::EditorChange()
{
    run(FindRoute(EntryKind::EditorChange, 0));
}
void Router::EditorClick()
{
    run(FindRoute(EntryKind::EditorClick, 0));
}

} // namespace app
