#pragma once

#include "extras/helpbook.h"

#include <QMainWindow>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform
{
class Shell;
}

namespace extras
{

class HelpBrowser;

// The program's own help viewer: the contents of the help file on the left,
// the page on the right, back and forward on a toolbar.
class HelpWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit HelpWindow(platform::Shell& shell, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Reads the help file at `path` and shows its first page.
    HelpBook::Status Open(const QString& path);

    const HelpBook& book() const { return m_book; }
    HelpBrowser* browser() const { return m_browser; }
    QTreeWidget* contents() const { return m_contents; }

    // Shows a page of the help file ("/colors.htm").
    void ShowPage(const QString& page);

private:
    void FillContents();
    void SelectPageInContents(const QUrl& url);

    HelpBook m_book;
    QTreeWidget* m_contents = nullptr;
    HelpBrowser* m_browser = nullptr;
};

} // namespace extras
