#pragma once

#include <QString>

#include <array>
#include <span>

namespace app
{

// What a user action starts.
enum class Command {
    None,
    OpenComment,
    SaveComment,
    AddComment, // the empty-comment check, then attaching to an archive
    Exit,
    ApplyColor, // with a ColorIndex
    ColorCycle, // the face of the toolbar's colour button
    Help,
    ProgramPage,
    About,
};

// One step of a route: a command, or one of the two refreshes that follow it.
enum class StepKind { Run, RotateBanner, RefreshStatusBar };

struct Step {
    StepKind kind;
    Command command = Command::None;
    int argument = 0;
    friend constexpr bool operator==(const Step&, const Step&) = default;
};

// Where a user action comes from.
enum class EntryKind {
    MenuItem,
    ToolbarButton,
    DropDownEntry,
    EditorKeyUp,
    EditorChange,
    EditorClick
};

struct EntryPoint {
    EntryKind kind;
    // Menu item: its object name; toolbar button and drop-down entry: the Index.
    const char* menuItem = nullptr;
    int index = 0;
};

struct Route {
    EntryPoint entry;
    std::array<Step, 3> steps;
    int stepCount;
    std::span<const Step> Steps() const { return {steps.data(), std::size_t(stepCount)}; }
};

// Every entry point of the main window and what it runs, in order.
std::span<const Route> Routes();

// The route of an entry point, or nullptr when it runs nothing (separators,
// unknown indices).
const Route* FindRoute(EntryKind kind, int index);
const Route* FindMenuRoute(const QString& menuItem);

// Receives the steps of a route.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    virtual void RunCommand(Command command, int argument) = 0;
    virtual void RotateBanner() = 0;
    virtual void RefreshStatusBar() = 0;
};

// Runs routes. It owns nothing but the colour cycle's position (ColorStep,
// 1..7), which it keeps in the field it is given.
class Router
{
public:
    Router(CommandTarget& target, int& colorStep) : m_target(target), m_colorStep(colorStep) {}

    void MenuClick(const QString& menuItem);
    void ButtonClick(int index);
    void ButtonMenuClick(int index);
    void EditorKeyUp();
    void EditorChange();
    void EditorClick();

private:
    void run(const Route* route);

    CommandTarget& m_target;
    int& m_colorStep;
};

} // namespace app
