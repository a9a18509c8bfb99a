#pragma once

#include "app/routing.h"
#include "app/services.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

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
namespace files
{
struct CommentFilesContext;
}
namespace archive
{
class AttachRun;
}
namespace extras
{
class Banner;
class BannerLabel;
class Help;
} // namespace extras

namespace app
{

class StatusPanel;
class frmPreview;

// The main window: fixed layout of its controls, the start-up sequence and
// the window-level fields.
class frmChief final : public QMainWindow, private CommandTarget
{
    Q_OBJECT
public:
    // Client area of the window, below the menu bar.
    static constexpr int ClientWidth = 602;
    static constexpr int ClientHeight = 280;

    explicit frmChief(const Services& services, QWidget* parent = nullptr);
    ~frmChief() override;

    // Runs the start-up sequence. False when the program must end at once,
    // before the window is shown. A `commentFile` (named on the command line)
    // is opened in place of the restore of the comment saved last.
    bool Load(const QString& commentFile = QString());

    // --- window-level fields
    QString WinRarExe;
    qint32 SaveCount = 0;
    QString ColorName;
    int ColorStep = 1;

    // --- controls
    QWidget* client() const { return m_client; }
    extras::Help& help() const { return *m_help; }
    QToolBar* tlbChief() const { return m_tlbChief; }
    QLabel* picChief() const { return m_picChief; }
    editor::CommentEditor* rtbChief() const { return m_rtbChief; }
    QLabel* lblWork() const { return m_lblWork; }
    QStatusBar* stbChief() const { return m_stbChief; }
    StatusPanel* panel(int index) const; // 1..3
    // A menu item or separator by its name (mnuFile_Open, mnuFile_Line3, ...).
    QAction* menuItem(const QString& name) const;
    // Toolbar button by its Index, 1..9 (4 and 6 are separators).
    QAction* button(int index) const;
    QToolButton* colorButton() const { return m_colorButton; }
    QMenu* colorDropDown() const { return m_colorMenu; }

    // --- operations of the window
    void DetectArchiver();
    void ApplyColor(int colorIndex);
    void NormalizeFont();
    void RefreshStatusBar() override;
    void RotateBanner() override;
    // Opens the console preview, or brings it to the front when it is open.
    void ShowPreview();
    frmPreview* preview() const { return m_preview; }

    const Services& services() const { return m_services; }
    // Runs a comment-file command on the editor's comment.
    void RunFileCommand(const std::function<void(files::CommentFilesContext&)>& command);
    // Palette entry whose swatch status panel 3 shows.
    int statusSwatch() const { return m_swatchIndex; }

    // --- the archiver at work
    // Starts an attach and follows it: status panel 1 names the archive while
    // the archiver runs; a short confirmation follows a success, a message
    // box a failure. The window owns it until it has ended; a window that
    // goes away first lets the archiver finish.
    void TrackAttach(std::unique_ptr<archive::AttachRun> attach);
    // Asks for an archive and reads its comment into the editor, in the
    // background.
    void OpenArchiveComment();
    // Number of attaches and read-backs whose archiver is still running.
    int archiverTasks() const { return int(m_tasks.size()); }

signals:
    // The banner was asked to change (after toolbar actions and editor clicks).
    void bannerRotated();
    // An attach or a read-back has ended and been reported.
    void archiverTaskEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildToolbar();
    void RunCommand(const AppAction& action) override;
    void beginTask(QObject* task, const QString& text);
    void endTask(QObject* task);
    void showNote(const QString& text);
    void showArchiverPanel();
    // Parent of everything that waits on the archiver; goes first when the
    // window is destroyed.
    QObject* archiverContext();

    Services m_services;
    QWidget* m_client = nullptr;
    QToolBar* m_tlbChief = nullptr;
    QWidget* m_line1 = nullptr;
    QLabel* m_picChief = nullptr;
    editor::CommentEditor* m_rtbChief = nullptr;
    QLabel* m_lblWork = nullptr;
    QStatusBar* m_stbChief = nullptr;
    StatusPanel* m_panels[3] = {};
    std::unique_ptr<extras::Banner> m_banner;
    extras::BannerLabel* m_bannerLabel = nullptr;
    std::unique_ptr<extras::Help> m_help;
    QToolButton* m_colorButton = nullptr;
    QMenu* m_colorMenu = nullptr;
    QList<QAction*> m_buttons; // by Index - 1
    // What was built from each row of the action table, by row.
    struct BuiltAction {
        QAction* menuItem = nullptr;
        QAction* line = nullptr;
        QAction* button = nullptr;
    };
    std::vector<BuiltAction> m_built;
    Router m_router{AppActions(), *this, ColorStep};
    int m_swatchIndex = 1;
    bool m_placed = false;
    frmPreview* m_preview = nullptr; // made when first asked for, a child of this window
    // Status panel 1: the archiver's version text when nothing else is shown,
    // the latest running archiver task, or a short note after one.
    QString m_archiverText;
    struct Task {
        QObject* task;
        QString text;
    };
    std::vector<Task> m_tasks;
    QString m_note;
    int m_noteSerial = 0;
    QObject* m_archiverContext = nullptr;
};

} // namespace app
