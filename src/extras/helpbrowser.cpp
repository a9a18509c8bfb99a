/*
 * Serves a help file's pages to a text browser under the "chm" scheme. PageUrl turns an object
 * path into an address, and loadResource reads the page, style sheet or picture for that address
 * from the HelpBook. doSetSource remembers the address on show, so relative links and resources
 * resolve against it. The browser does not follow links itself: OpenLink sends help addresses back
 * through setSource and web addresses to the shell.
 */
#include "extras/helpbrowser.h"

#include "extras/helpbook.h"
#include "platform/shell.h"

#include <QImage>
#include <QTextDocument>

namespace extras
{

namespace
{

const QString Scheme = QStringLiteral("chm");

QByteArray NotFoundPage(const QString& page)
{
    // The page name is HTML-escaped, so a name holding "<" or "&" shows as text rather than as
    // markup.
    return HelpBrowser::tr("<html><body><h2>Страница не найдена</h2><p>В файле справки нет "
                           "страницы %1.</p></body></html>")
        .arg(page.toHtmlEscaped())
        .toUtf8();
}

} // namespace

HelpBrowser::HelpBrowser(const HelpBook& book, platform::Shell& shell, QWidget* parent)
    : QTextBrowser(parent), m_book(book), m_shell(shell)
{
    // With this off, a click only emits anchorClicked, so every link goes through OpenLink and web
    // links never load inside the browser.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::OpenLink);
}

QUrl HelpBrowser::PageUrl(const QString& page)
{
    QUrl url;
    url.setScheme(Scheme);
    // "/a.htm#top" gives path "/a.htm" and fragment "top"; "a.htm" gets its leading slash added.
    const QString path = page.section(u'#', 0, 0);
    url.setPath(path.startsWith(u'/') ? path : u'/' + path);
    if (page.contains(u'#'))
        url.setFragment(page.section(u'#', 1));
    return url;
}

QString HelpBrowser::PageOf(const QUrl& url)
{
    return url.path(QUrl::FullyDecoded);
}

void HelpBrowser::OpenLink(const QUrl& link)
{
    const QUrl target = link.isRelative() ? m_page.resolved(link) : link;
    if (target.scheme() == Scheme) {
        setSource(target);
        return;
    }
    if (target.scheme() == u"https" || target.scheme() == u"http")
        m_shell.OpenUrl(target.toString(QUrl::FullyEncoded));
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // Resolving here keeps m_page absolute, and m_page is the base that OpenLink and loadResource
    // resolve relative addresses against.
    m_page = name.isRelative() ? m_page.resolved(name) : name;
    QTextBrowser::doSetSource(m_page, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl url = name.isRelative() ? m_page.resolved(name) : name;
    if (url.scheme() != Scheme)
        return {};
    const QString page = PageOf(url);
    const auto bytes = m_book.Read(page);
    if (!bytes) {
        if (type == QTextDocument::HtmlResource)
            return NotFoundPage(page);
        return {};
    }
    if (type == QTextDocument::ImageResource)
        return QImage::fromData(*bytes);
    return *bytes;
}

} // namespace extras
