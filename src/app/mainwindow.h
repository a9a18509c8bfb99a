#pragma once

#include "app/commandhost.h"
#include "app/commandwidgets.h"
#include "app/routing.h"
#include "app/services.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QToolBar;
class QStatusBar;
class QWidget;

namespace editor
{
class CommentEditor;
}
namespace extras
{
class Banner;
class BannerLabel;
class Help;
} // namespace extras

namespace app
{

class ArchiverTasks;
class Session;
class StatusPanel;
class PreviewWindow;

// The main window: fixed layout of its controls, menus and toolbar built from
// the action table, and the events it hands to the router. It holds no state
// the commands write: that, the start-up and the archiver's running tasks
// are its Session's, built over the window's editor and itself once; the
// window shows what the session says.
class MainWindow final : public QMainWindow,
                         private CommandTarget,
                         private EditorHost,
                         private WindowHost
{
    Q_OBJECT
public:
    // Client area of the window, below the menu bar.
    static constexpr int ClientWidth = 602;
    static constexpr int ClientHeight = 280;

    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the session's start-up sequence (Session::Start) with the editor's
    // zoom of the last run, then shows the banner and the status bar. False
    // when the program must end at once, before the window is shown. A
    // `commentFile` (named on the command line) is opened in place of the
    // restore of the comment saved last.
    bool Load(const QString& commentFile = QString());

    // The state the commands share, the start-up and the archiver's tasks.
    Session& session() const { return *m_session; }

    // --- controls
    QWidget* client() const { return m_client; }
    QToolBar* toolBar() const { return m_toolBar; }
    QLabel* bannerPicture() const { return m_bannerPicture; }
    editor::CommentEditor* commentEditor() const { return m_commentEditor; }
    QLabel* workLabel() const { return m_workLabel; }
    QStatusBar* statusStrip() const { return m_statusStrip; }
    StatusPanel* panel(int index) const; // 1..3
    // A menu item or separator by its name (mnuFile_Open, mnuFile_Line3, ...).
    QAction* menuItem(const QString& name) const;
    // Toolbar button by its Index, 1..9 (4 and 6 are separators).
    QAction* button(int index) const;
    QToolButton* colorButton() const { return m_toolbar.colorButton; }
    QMenu* colorDropDown() const { return m_toolbar.colorMenu; }
    // The File menu's list of the comment files used last.
    QMenu* recentList() const { return m_recentList; }

    // --- operations of the window
    void RefreshStatusBar() override;
    void RotateBanner() override;
    // Opens the console preview, or brings it to the front when it is open.
    void ShowPreview() override;
    PreviewWindow* preview() const { return m_preview; }
    // Palette entry whose swatch status panel 3 shows.
    int statusSwatch() const { return m_swatchIndex; }

    // The archiver's running tasks (the session's).
    ArchiverTasks& tasks() const;

signals:
    // The banner was asked to change (after toolbar actions and editor clicks).
    void bannerRotated();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    // The menus, the window's keys and the toolbar, from the action table.
    void buildMenus();
    void RunCommand(const AppAction& action) override;
    // Runs `action` with `file` as the context's file (a Recent entry, a drop).
    void runWithFile(const AppAction& action, const QString& file);
    // The Recent list, filled anew each time it opens.
    void fillRecentList(QMenu& list, const AppAction& action);
    // What the commands ask of the editor and the window.
    bool EditorHasFocus() const override;
    void ReturnFocus(bool editorHadFocus) override;
    void WhileEditorHidden(const std::function<void()>& work) override;
    void Redo() override;
    void ZoomEditor(int steps) override;
    bool IsShown() const override;
    void ShowHelp() override;
    void OpenMenuBar() override;
    void Close() override;

    Services m_services;
    QWidget* m_client = nullptr;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_line1 = nullptr;
    QLabel* m_bannerPicture = nullptr;
    editor::CommentEditor* m_commentEditor = nullptr;
    QLabel* m_workLabel = nullptr;
    QStatusBar* m_statusStrip = nullptr;
    StatusPanel* m_panels[3] = {};
    std::unique_ptr<extras::Banner> m_banner;
    extras::BannerLabel* m_bannerLabel = nullptr;
    std::unique_ptr<extras::Help> m_help;
    Toolbar m_toolbar;
    QMenu* m_recentList = nullptr;
    // Made once the editor is; the session goes first when the window does:
    // a late result of its tasks still finds the panels.
    std::unique_ptr<Session> m_session;
    std::unique_ptr<Router> m_router; // over the session's colour cycle
    int m_swatchIndex = 1;
    bool m_placed = false;
    PreviewWindow* m_preview = nullptr; // made when first asked for, a child of this window
};

} // namespace app
