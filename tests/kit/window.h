#pragma once
// The test kit's main window: the program's window over the kit's services,
// and typing as a user types.

#include "app/mainwindow.h"
#include "app/session.h"
#include "editor/commentdocument.h"
#include "editor/commenteditor.h"
#include "kit/services.h"

#include <QAction>
#include <QTest>

#include <memory>

namespace kit
{

// Types `text` into `widget` as a user would: one key event per character,
// Return for a line break.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The main window over the kit's services, as the program builds it; not yet
// loaded or shown.
struct Window : Services {
    std::unique_ptr<app::MainWindow> window;

    // `home` as for the services; a shell or an archiver lookup of the test's
    // own may take the place of the kit's.
    explicit Window(const QString& homeFolder = QString(), platform::Shell* otherShell = nullptr,
                    archive::ArchiverLocator* otherLocator = nullptr)
        : Services(homeFolder),
          window(std::make_unique<app::MainWindow>(services(otherShell, otherLocator)))
    {
    }

    // Runs the start-up sequence, shows the window and waits until it is active.
    bool start()
    {
        if (!root.isValid() || !window->Load())
            return false;
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }

    app::MainWindow& operator*() const { return *window; }
    app::MainWindow* operator->() const { return window.get(); }
    editor::CommentDocument& model() const { return window->commentEditor()->model(); }
    void type(const QString& text) const { typeText(window->commentEditor(), text); }
    // Triggers a menu item by its name (mnuFile_Open, mnuEdit_Red, ...).
    void menu(const QString& item) const { window->menuItem(item)->trigger(); }
};

} // namespace kit
