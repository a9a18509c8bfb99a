/*
 * Puts a HelpBook's contents tree beside a HelpBrowser in a main window. Open reads the file,
 * refills the tree and shows the default page. Clicking or activating an entry in the tree calls
 * ShowPage. Each page change in the browser comes back through sourceChanged to
 * SelectPageInContents, which highlights the matching entry.
 */
#include "extras/helpwindow.h"

#include "extras/helpbrowser.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>
#include <vector>

namespace extras
{

namespace
{

constexpr int PageRole = Qt::UserRole;

// Fills the tree widget without recursion.
void AddTopics(const QList<HelpTopic>& topics, QTreeWidget* tree)
{
    // An explicit stack of (topic list, parent item) pairs walks the tree, and a null parent means
    // top level. A child list is pushed only after its parent item exists, so each entry lands
    // under the right item. Items are appended in list order, so siblings keep their order even
    // though lists are visited last-pushed first.
    std::vector<std::pair<const QList<HelpTopic>*, QTreeWidgetItem*>> stack{{&topics, nullptr}};
    while (!stack.empty()) {
        const auto [list, parent] = stack.back();
        stack.pop_back();
        for (const HelpTopic& topic : *list) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            // An entry without a title shows its page path instead.
            item->setText(0, topic.title.isEmpty() ? topic.page : topic.title);
            item->setData(0, PageRole, topic.page);
            if (!topic.children.isEmpty())
                stack.push_back({&topic.children, item});
        }
    }
}

} // namespace

HelpWindow::HelpWindow(platform::Shell& shell, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Справка Tintnote"));
    // Closing only hides the window, so the window and its book can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Closing the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_contents = new QTreeWidget(splitter);
    m_contents->setObjectName(QStringLiteral("contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    m_browser = new HelpBrowser(m_book, shell, splitter);
    m_browser->setObjectName(QStringLiteral("page"));
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 760});
    setCentralWidget(splitter);
    // The size it has when it is not maximised.
    resize(860, 600);

    auto* bar = addToolBar(tr("Переходы"));
    bar->setMovable(false);
    QAction* back = bar->addAction(tr("Назад"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(tr("Вперёд"), m_browser, &QTextBrowser::forward);
    QAction* home =
        bar->addAction(tr("В начало"), m_browser, [this] { ShowPage(m_book.DefaultPage()); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // Escape closes it, as it does a dialog.
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence(Qt::Key_Escape));
    closing->setShortcutContext(Qt::WindowShortcut);
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);
    // Back and forward start disabled, and the browser's history signals then keep them in step.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    // Clicking and activation (Enter or a double click) both open the entry; a heading with no
    // page does nothing.
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, PageRole).toString();
        if (!page.isEmpty())
            ShowPage(page);
    });
    connect(m_contents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, PageRole).toString();
        if (!page.isEmpty())
            ShowPage(page);
    });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::SelectPageInContents);
}

HelpWindow::~HelpWindow() = default;

HelpBook::Status HelpWindow::Open(const QString& path)
{
    // Only the help file built with the program reaches the CHM library: a
    // damaged copy could crash it and take the unsaved comment along.
    const HelpBook::Status status =
        m_book.Open(path, HelpBook::BuiltHelpChecksum(QFileInfo(path).fileName()));
    // History is cleared, so Back cannot return to a page of a file opened earlier.
    m_browser->clearHistory();
    FillContents();
    if (status == HelpBook::Status::Opened) {
        const QUrl first = HelpBrowser::PageUrl(m_book.DefaultPage());
        // When the new book's first page has the same address as the page on show, reload reads it
        // again from the newly opened book.
        if (m_browser->source() == first)
            m_browser->reload();
        else
            m_browser->setSource(first);
    }
    return status;
}

void HelpWindow::ShowPage(const QString& page)
{
    m_browser->setSource(HelpBrowser::PageUrl(page));
}

void HelpWindow::FillContents()
{
    // Every open rebuilds the tree from scratch and expands it fully.
    m_contents->clear();
    AddTopics(m_book.Contents(), m_contents);
    m_contents->expandAll();
}

void HelpWindow::SelectPageInContents(const QUrl& url)
{
    const QString page = HelpBrowser::PageOf(url);
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        // Anchors are cut off and the match ignores case, so an entry "/A.htm#x" is selected for
        // page "/a.htm"; the first matching entry wins.
        const QString itemPage = (*it)->data(0, PageRole).toString().section(u'#', 0, 0);
        if (itemPage.compare(page, Qt::CaseInsensitive) == 0) {
            // Signals are blocked while selecting, so the tree emits no change signals for this
            // programmatic selection.
            const QSignalBlocker blocker(m_contents);
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

} // namespace extras
