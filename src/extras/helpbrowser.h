#pragma once

#include <QTextBrowser>
#include <QUrl>

namespace platform
{
class Shell;
}

namespace extras
{

class HelpBook;

// Shows the pages of a help file. Pages, style sheets and pictures come from
// the file itself under addresses "chm:/page.htm"; web links go to the browser.
class HelpBrowser final : public QTextBrowser
{
    Q_OBJECT
public:
    HelpBrowser(const HelpBook& book, platform::Shell& shell, QWidget* parent = nullptr);

    // The address of a page of the help file ("/index.htm" -> "chm:/index.htm").
    static QUrl PageUrl(const QString& page);
    // The help file's object path of an address, without its anchor.
    static QString PageOf(const QUrl& url);

    QVariant loadResource(int type, const QUrl& name) override;

public slots:
    // Follows a link of the page on show: pages of the help file here, web
    // addresses in the user's browser.
    void OpenLink(const QUrl& link);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    const HelpBook& m_book;
    platform::Shell& m_shell;
    QUrl m_page;
};

} // namespace extras
