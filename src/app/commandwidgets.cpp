/*
 * Builds the window's menus, keys and toolbar from the action table and connects each to the
 * Router, and lets menu letters work in either keyboard layout. BuildMenus and BuildToolbar walk
 * AppMenus and AppActions. Each item they connect calls router.MenuClick, ButtonClick or
 * ButtonMenuClick, capturing the router and the table rows by reference, so both must outlive the
 * widgets; the Recent submenu is instead filled by fillRecent each time it opens. OpenMenuByLetter
 * answers Alt+letter on the menu bar, and MenuLetters filters keys in the bar and its menus;
 * menuLetter decides for both which keys count as letters.
 */
#include "app/commandwidgets.h"

#include "app/appactions.h"
#include "app/mnemonics.h"
#include "app/routing.h"
#include "editor/palette.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace app
{

namespace
{

// The typed character of a key that may choose a menu or a menu item: one
// printable character, with no modifier but Alt and Shift.
QChar menuLetter(const QKeyEvent& event)
{
    // The keypad flag is dropped so that keys typed on the keypad are judged like the others,
    // while Control or Meta refuses the key. For example, Ctrl+F gives a null QChar, which callers
    // read as "no letter".
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & ~(Qt::AltModifier | Qt::ShiftModifier)) || event.text().size() != 1 ||
        !event.text().front().isPrint())
        return {};
    return event.text().front();
}

} // namespace

QMenu* BuildMenus(QWidget& window, QMenuBar& menuBar, Router& router,
                  std::function<void(QMenu&, const AppAction&)> fillRecent)
{
    // Stays null when no row is a Recent list; if several were, the one built last is returned.
    QMenu* recentList = nullptr;
    const std::span<const AppAction> actions = AppActions();
    for (const AppMenu& entry : AppMenus()) {
        QMenu* menu = menuBar.addMenu(MenuCaption(entry));
        menu->setObjectName(QLatin1String(entry.name));
        // Each menu scans the whole table, so its items keep the table's order, and rows of other
        // menus or without a menu item are skipped.
        for (const AppAction& action : actions) {
            if (!action.menuItem || action.menu != entry.menu)
                continue;
            QAction* item = nullptr;
            if (action.recentList) {
                recentList = menu->addMenu(ActionCaption(action));
                recentList->setObjectName(QLatin1String(action.menuItem));
                // The window is the context, so the refill stops when the window is destroyed. The
                // lambda keeps a copy of fillRecent and holds the row by reference.
                QObject::connect(
                    recentList, &QMenu::aboutToShow, &window,
                    [recentList, &action, fillRecent] { fillRecent(*recentList, action); });
                // The submenu's own action stands for it in the parent menu and is named and given
                // a shortcut like any item, but its triggered signal is not connected below.
                item = recentList->menuAction();
            } else {
                item = menu->addAction(ActionCaption(action));
            }
            item->setObjectName(QLatin1String(action.menuItem));
            if (action.hasShortcut()) {
                item->setShortcut(QKeySequence(action.shortcut));
                // A window shortcut fires anywhere in the window, not only while a menu is open.
                item->setShortcutContext(Qt::WindowShortcut);
            }
            if (!action.recentList)
                QObject::connect(item, &QAction::triggered, &window,
                                 [&router, &action] { router.MenuClick(action); });
            if (action.lineAfter)
                menu->addSeparator()->setObjectName(QLatin1String(action.lineAfter));
        }
    }
    // Keys of the window that no menu item carries.
    for (const AppAction& action : actions) {
        // Rows with a menu item already got their key above, and rows without a shortcut need
        // nothing here.
        if (action.menuItem || !action.hasShortcut())
            continue;
        auto* key = new QAction(&window);
        key->setShortcut(QKeySequence(action.shortcut));
        key->setShortcutContext(Qt::WindowShortcut);
        // A QAction's shortcut only works on a widget it has been added to, so the hidden key
        // action is added to the window.
        window.addAction(key);
        QObject::connect(key, &QAction::triggered, &window,
                         [&router, &action] { router.MenuClick(action); });
    }
    return recentList;
}

Toolbar BuildToolbar(QWidget& window, QToolBar& toolbar, Router& router)
{
    Toolbar built;
    // If no row has a button, lastIndex stays 0 and the toolbar stays empty.
    int lastIndex = 0;
    for (const AppAction& action : AppActions())
        lastIndex = std::max(lastIndex, action.button);
    // By Index: a gap between the rows' Indices is a separator.
    for (int index = 1; index <= lastIndex; ++index) {
        const AppAction* action = router.FindButton(index);
        // For example, with buttons 1, 2 and 4, index 3 becomes a separator named Button3, so
        // buttons[i] always belongs to index i + 1.
        if (!action) {
            QAction* separator = toolbar.addSeparator();
            separator->setObjectName(QStringLiteral("Button%1").arg(index));
            built.buttons.append(separator);
            continue;
        }
        const QString toolTip = ActionToolTip(*action);
        QIcon icon;
        // A null or empty picture name leaves the button without an icon.
        if (action->picture && *action->picture)
            icon = QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(action->picture)));
        QAction* button = nullptr;
        if (action->colorCycle) {
            // The colour button: its face runs the colour cycle, its arrow
            // opens the drop-down of the seven colours.
            QMenu* colors = new QMenu(&window);
            colors->setObjectName(QStringLiteral("ButtonMenus"));
            // Entries are numbered from 1 until FindDropDown gives null. Each item's text comes
            // from the palette entry of its row's colorIndex, and a click passes the entry's
            // number.
            for (int entry = 1; const AppAction* color = router.FindDropDown(entry); ++entry) {
                QAction* pick =
                    colors->addAction(editor::PaletteAt(color->colorIndex).dropDownText());
                QObject::connect(pick, &QAction::triggered, &window,
                                 [&router, entry] { router.ButtonMenuClick(entry); });
            }
            auto* colorButton = new QToolButton(&toolbar);
            colorButton->setObjectName(QStringLiteral("ColorButton"));
            colorButton->setIcon(icon);
            colorButton->setIconSize(QSize(40, 40));
            colorButton->setToolTip(toolTip);
            colorButton->setMenu(colors);
            // With this mode, clicking the face emits clicked and only the arrow opens the menu.
            // NoFocus stops a click from taking the keyboard focus.
            colorButton->setPopupMode(QToolButton::MenuButtonPopup);
            colorButton->setAutoRaise(true);
            colorButton->setFocusPolicy(Qt::NoFocus);
            QObject::connect(colorButton, &QToolButton::clicked, &window,
                             [&router, index] { router.ButtonClick(index); });
            // addWidget returns the QAction that stands for the widget, so the colour button is
            // named and given a tooltip below like the other buttons.
            button = toolbar.addWidget(colorButton);
            built.colorButton = colorButton;
            built.colorMenu = colors;
        } else {
            button = toolbar.addAction(icon, QString());
            QObject::connect(button, &QAction::triggered, &window,
                             [&router, index] { router.ButtonClick(index); });
        }
        button->setObjectName(QStringLiteral("Button%1").arg(index));
        button->setToolTip(toolTip);
        built.buttons.append(button);
    }
    // Buttons are sized to their pictures, 47 pixels wide; 44 high, so that
    // below the toolbar's own margin the hover frame ends inside the strip.
    const int buttonHeight = 48 - toolbar.layout()->contentsMargins().top();
    for (QAction* action : std::as_const(built.buttons))
        if (QWidget* widget = toolbar.widgetForAction(action); widget && !action->isSeparator()) {
            widget->setMinimumWidth(47);
            widget->setFixedHeight(std::min(44, buttonHeight));
        }
    return built;
}

bool OpenMenuByLetter(QMenuBar& menuBar, const QKeyEvent& event)
{
    const QChar letter = menuLetter(event);
    // A letter typed without Alt is left to the menu bar's own handling.
    if (letter.isNull() || !(event.modifiers() & Qt::AltModifier))
        return false;
    for (QAction* menu : menuBar.actions()) {
        // The first visible, enabled menu whose caption MnemonicAnswers accepts for the letter is
        // made active, which opens it.
        if (menu->isVisible() && menu->isEnabled() && MnemonicAnswers(menu->text(), letter)) {
            menuBar.setActiveAction(menu);
            return true;
        }
    }
    return false;
}

MenuLetters::MenuLetters(QMenuBar& menuBar) : QObject(&menuBar)
{
    // Only the menus on the bar when this is built are watched; a menu added later is not.
    for (QAction* entry : menuBar.actions())
        if (QMenu* menu = entry->menu())
            menu->installEventFilter(this);
    menuBar.installEventFilter(this);
}

bool MenuLetters::eventFilter(QObject* watched, QEvent* event)
{
    // The widget check lets the cast to QWidget below hold.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QChar letter = menuLetter(*key);
        // A key that is not a letter, or a letter with no counterpart in the other layout, ends
        // the test and the key passes on unchanged.
        const QChar other = letter.isNull() ? QChar() : SameKeyOtherLayout(letter);
        if (!other.isNull()) {
            const QList<QAction*> items = static_cast<QWidget*>(watched)->actions();
            const auto names = [&items](QChar typed) {
                return std::any_of(items.begin(), items.end(), [typed](const QAction* item) {
                    // An item names a letter when MnemonicOf its text equals that letter in upper
                    // case; hidden items are ignored.
                    return item->isVisible() && MnemonicOf(item->text()) == typed.toUpper();
                });
            };
            // The key is resent only when the typed letter names nothing and the other letter
            // names an item, so a letter that names items in both layouts is left alone. The twin
            // passes this filter again, but because its own letter names an item, it goes on to
            // the widget.
            if (!names(letter) && names(other)) {
                QKeyEvent twin(QEvent::KeyPress, Qt::Key(other.toUpper().unicode()),
                               key->modifiers(), QString(other));
                QCoreApplication::sendEvent(watched, &twin);
                // Returning true swallows the original key, so the widget sees only the twin.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
