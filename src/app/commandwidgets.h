#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace app
{

struct AppAction;
class Router;

// The widgets of the action table: the menu bar's menus, the window's keys,
// the toolbar and the colour drop-down, each connected to its row through the
// router. The window builds them once; the menus answer their letters in
// either keyboard layout.

// The menus of the table on `menuBar`, each item in the order of the table,
// and the keys of `window` that no menu item carries. Gives the Recent list's
// submenu, which `fillRecent` fills anew each time it opens.
QMenu* BuildMenus(QWidget& window, QMenuBar& menuBar, Router& router,
                  std::function<void(QMenu&, const AppAction&)> fillRecent);

// The toolbar as built from the table.
struct Toolbar {
    QList<QAction*> buttons; // by Index - 1; a gap in the Indices is a separator
    QToolButton* colorButton = nullptr;
    QMenu* colorMenu = nullptr; // the colour button's drop-down
};

// The buttons of the table on `toolbar`, by Index; the colour button's
// drop-down belongs to `window`.
Toolbar BuildToolbar(QWidget& window, QToolBar& toolbar, Router& router);

// Alt with the key of a menu's letter, in either keyboard layout, opens that
// menu (the menu bar's own keys answer only the layout that is on). True when
// it did.
bool OpenMenuByLetter(QMenuBar& menuBar, const QKeyEvent& event);

// Watches the menu bar and its menus: in an open menu, or the menu bar
// reached from the keyboard, a letter chooses what it names in either layout.
// The key is passed on as the letter of the other layout when only that one
// names an item.
class MenuLetters final : public QObject
{
public:
    // Watches `menuBar` and every menu on it; a child of the menu bar.
    explicit MenuLetters(QMenuBar& menuBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace app
