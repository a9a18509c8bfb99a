#pragma once

#include "app/services.h"

#include <QMainWindow>
#include <QString>

class QLabel;
class QToolBar;
class QStatusBar;
class QWidget;

namespace editor {
class CommentEditor;
}

namespace app {

class StatusPanel;

// The main window: fixed layout of its controls, the start-up sequence and
// the window-level fields.
class frmChief final : public QMainWindow {
    Q_OBJECT
public:
    // Client area of the window, below the menu bar.
    static constexpr int ClientWidth = 602;
    static constexpr int ClientHeight = 280;

    explicit frmChief(const Services& services, QWidget* parent = nullptr);
    ~frmChief() override;

    // Runs the start-up sequence. False when the program must end at once,
    // before the window is shown.
    bool Load();

    // --- window-level fields
    QString WinRarExe;
    qint32 SaveCount = 0;
    QString ColorName;
    int ColorStep = 1;

    // --- controls
    QWidget* client() const { return m_client; }
    QToolBar* tlbChief() const { return m_tlbChief; }
    QWidget* Line1() const { return m_line1; }
    QLabel* picChief() const { return m_picChief; }
    editor::CommentEditor* rtbChief() const { return m_rtbChief; }
    QLabel* lblWork() const { return m_lblWork; }
    QStatusBar* stbChief() const { return m_stbChief; }
    StatusPanel* panel(int index) const; // 1..3

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();

    Services m_services;
    QWidget* m_client = nullptr;
    QToolBar* m_tlbChief = nullptr;
    QWidget* m_line1 = nullptr;
    QLabel* m_picChief = nullptr;
    editor::CommentEditor* m_rtbChief = nullptr;
    QLabel* m_lblWork = nullptr;
    QStatusBar* m_stbChief = nullptr;
    StatusPanel* m_panels[3] = {};
    bool m_placed = false;
};

} // namespace app
