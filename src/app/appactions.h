#pragma once

// The one table of the program's commands.
//
// HOW TO ADD A COMMAND
//   1. In appactions.cpp, write its function next to the others:
//          void MyCommand(CommandContext& context, const AppAction& action) { ... }
//      It works on the comment document and the services of the context;
//      work in the background goes to `context.tasks` (ArchiverTasks), and
//      what only the window can do to `context.editor` and `context.window`
//      (commandhost.h). No widgets: the table and the commands are app_core.
//   2. Add one row for it to `Actions` in appactions.cpp, filling in the
//      entry points it has:
//          {.command = MyCommand,
//           .menu = Menu::File, .menuItem = "mnuFile_Mine",
//           .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Моя команда"),
//           .shortcut = Qt::CTRL | Qt::Key_M, .lineAfter = "mnuFile_Line4",
//           .button = 10, .picture = "mine",
//           .toolTip = QT_TRANSLATE_NOOP("app::AppActions", "Моя команда [Ctrl+M]")},
//      Its texts are written in Russian inside QT_TRANSLATE_NOOP and get their
//      English in resources/translations/tintnote_en.ts (README, Conventions).
//      The menu item goes into its menu in the order of the table; the
//      toolbar button takes its Index (a gap in the Indices is a separator);
//      the picture is ":/toolbar/<picture>.png". A row with a shortcut and no
//      menu item is a key of the window alone, routed as a menu item is.
// That is all: the menus, the toolbar, the colour drop-down and the router
// are built from this table, and each built action is connected to its row
// by pointer. tst_routing checks that every entry point has exactly one row
// and that every row has a command.
//
// What follows a command is a rule of the entry point, not of the row
// (routing.h): a menu item refreshes nothing, a toolbar button changes the
// banner afterwards, a drop-down pick changes the banner and refreshes the
// status bar.

#include <QKeyCombination>
#include <QString>
#include <QtGlobal>

#include <span>

namespace app
{

struct CommandContext;
struct AppAction;

// A command: runs over the context the window (or a test) built; `action` is
// the row it was started from.
using CommandFn = void (*)(CommandContext& context, const AppAction& action);

// The menus of the menu bar, in their order.
enum class Menu { None, File, Edit, Help };

struct AppMenu {
    Menu menu;
    const char* name;    // object name: mnuFile, ...
    const char* caption; // with "&" before the accelerator letter (source text)
};

struct AppAction {
    // What it runs. The face of the colour button runs no command of its own:
    // it takes the next colour of its cycle and handles it as a drop-down pick.
    CommandFn command = nullptr;
    bool colorCycle = false;

    // Menu item (menuItem null: none). Without one, a shortcut is a key of
    // the window alone.
    Menu menu = Menu::None;
    const char* menuItem = nullptr;  // object name: mnuFile_Open, ...
    const char* caption = nullptr;   // source text; a colour row's is the palette's
    QKeyCombination shortcut = {};   // Qt::Key_unknown: none
    const char* lineAfter = nullptr; // object name of a separator after the item
    // The item opens the list of the comment files used last; each of its
    // entries runs the row with CommandContext::file naming its file.
    bool recentList = false;

    // The row a file dropped on the window runs, CommandContext::file naming
    // the file.
    bool fileDrop = false;

    // Toolbar button (0: none): its Index, picture ("": none) and tooltip.
    int button = 0;
    const char* picture = nullptr;
    const char* toolTip = nullptr; // source text

    // Entry of the colour button's drop-down (0: none); its text is the
    // palette entry's.
    int dropDown = 0;

    // Palette entry of a colour command (0: none).
    int colorIndex = 0;

    bool hasShortcut() const { return shortcut.key() != Qt::Key_unknown; }
};

// The menus and the commands, in menu order.
std::span<const AppMenu> AppMenus();
std::span<const AppAction> AppActions();

// The texts of a menu and a row in the interface's language (the table holds
// the Russian source texts): a colour row's caption is the palette's.
QString MenuCaption(const AppMenu& menu);
QString ActionCaption(const AppAction& action);
QString ActionToolTip(const AppAction& action); // empty without a button

} // namespace app
