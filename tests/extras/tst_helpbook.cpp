#include "extras/helpbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace
{

QString BuiltHelpFile()
{
    return QStringLiteral(TINTNOTE_HELP_FILE);
}

void CollectIndex(const QList<extras::HelpTopic>& topics, QStringList& pages)
{
    for (const auto& topic : topics) {
        if (!topic.page.isEmpty())
            pages.append(topic.page.section(u'#', 0, 0));
        CollectIndex(topic.children, pages);
    }
}

} // namespace

class TestHelpBook : public QObject
{
    Q_OBJECT
private slots:
    void builtFileHoldsContentsAndPages();
    void pagesLinkOnlyToWhatTheFileHolds();
    void sitemapNestingAndEntities();
    void missingAndBrokenFilesAreTold();
    void deepContentsAreWalkedWithoutRecursion();
    void onlyTheBuiltHelpFileReachesTheLibrary();
};

void TestHelpBook::builtFileHoldsContentsAndPages()
{
    extras::HelpBook book;
    QCOMPARE(book.Open(BuiltHelpFile()), extras::HelpBook::Status::Opened);
    QCOMPARE(book.DefaultPage(), QStringLiteral("/index.htm"));

    const QList<extras::HelpTopic>& contents = book.Contents();
    QVERIFY(contents.size() >= 5);
    QCOMPARE(contents.first().title, QStringLiteral("Tintnote — цветные комментарии к архивам"));
    // The command pages sit under a heading of their own.
    const auto commands = std::find_if(contents.begin(), contents.end(), [](const auto& topic) {
        return topic.title == QStringLiteral("Команды");
    });
    QVERIFY(commands != contents.end());
    QVERIFY(commands->page.isEmpty());
    QCOMPARE(commands->children.size(), 5);
    QCOMPARE(commands->children.first().title, QStringLiteral("Меню «Файл»"));

    const QStringList pages = book.ContentsPages();
    QCOMPARE(pages.size(), 11);
    for (const QString& page : pages) {
        const auto data = book.Read(page);
        QVERIFY2(data && data->contains("<h1>"), qPrintable(page));
    }

    QStringList indexPages;
    CollectIndex(book.Index(), indexPages);
    QVERIFY(indexPages.size() >= 20);
    for (const QString& page : indexPages)
        QVERIFY2(book.Contains(page), qPrintable(page));
}

void TestHelpBook::pagesLinkOnlyToWhatTheFileHolds()
{
    extras::HelpBook book;
    QCOMPARE(book.Open(BuiltHelpFile()), extras::HelpBook::Status::Opened);
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]+)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& page : book.ContentsPages()) {
        const QString html = QString::fromUtf8(*book.Read(page));
        auto it = reference.globalMatch(html);
        while (it.hasNext()) {
            const QUrl link(it.next().captured(1));
            const QUrl target = QUrl(QStringLiteral("chm:") + page).resolved(link);
            if (target.scheme() != u"chm")
                continue; // a web page
            QVERIFY2(book.Contains(target.path()),
                     qPrintable(page + QStringLiteral(" -> ") + target.path()));
        }
    }
}

void TestHelpBook::sitemapNestingAndEntities()
{
    const QString html = QStringLiteral(R"(<UL>
      <LI><OBJECT type="text/sitemap">
        <param name="Name" value="A &amp; B"><param name="Local" value="a.htm"></OBJECT>
      <UL>
        <LI><object type="text/sitemap"><param name="Name" value="Deep">
          <param name="Local" value="ms-its:x.chm::/sub\d.htm#p"></object>
      </UL>
      <LI><OBJECT type="text/sitemap"><param name="Name" value='C'></OBJECT>
      <LI><OBJECT type="text/site properties"><param name="Name" value="ignored"></OBJECT>
    </UL>)");
    const QList<extras::HelpTopic> topics = extras::HelpBook::ParseSitemap(html);
    QCOMPARE(topics.size(), 2);
    QCOMPARE(topics[0].title, QStringLiteral("A & B"));
    QCOMPARE(topics[0].page, QStringLiteral("/a.htm"));
    QCOMPARE(topics[0].children.size(), 1);
    QCOMPARE(topics[0].children[0].page, QStringLiteral("/sub/d.htm#p"));
    QCOMPARE(topics[1].title, QStringLiteral("C"));
    QVERIFY(topics[1].page.isEmpty());
}

void TestHelpBook::missingAndBrokenFilesAreTold()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    extras::HelpBook book;
    QCOMPARE(book.Open(dir.filePath(QStringLiteral("pallix.chm"))),
             extras::HelpBook::Status::Missing);

    QFile broken(dir.filePath(QStringLiteral("broken.chm")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    QCOMPARE(book.Open(broken.fileName()), extras::HelpBook::Status::Unreadable);

    // A help file cut short: chmlib may still open it, but it holds no contents.
    QFile full(BuiltHelpFile());
    QVERIFY(full.open(QIODevice::ReadOnly));
    QFile cut(dir.filePath(QStringLiteral("cut.chm")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(full.read(200));
    cut.close();
    QVERIFY(book.Open(cut.fileName()) != extras::HelpBook::Status::Opened);
    QVERIFY(book.Contents().isEmpty());
}

void TestHelpBook::deepContentsAreWalkedWithoutRecursion()
{
    // A small crafted contents file nested 100 000 lists deep.
    QString html;
    for (int i = 0; i < 100000; ++i)
        html += QStringLiteral("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Local\" "
                               "value=\"p%1.htm\"></OBJECT>")
                    .arg(i % 3);
    const QList<extras::HelpTopic> topics = extras::HelpBook::ParseSitemap(html);
    int depth = 0;
    for (const QList<extras::HelpTopic>* level = &topics; !level->isEmpty();
         level = &level->last().children)
        ++depth;
    QCOMPARE(depth, extras::HelpBook::MaxContentsDepth + 1);
    // Everything deeper hangs at the deepest level, in order.
    QList<extras::HelpTopic> deepest = topics;
    for (int i = 0; i < extras::HelpBook::MaxContentsDepth; ++i)
        deepest = QList<extras::HelpTopic>(deepest.last().children);
    QCOMPARE(deepest.size(), 100000 - extras::HelpBook::MaxContentsDepth);
}

void TestHelpBook::onlyTheBuiltHelpFileReachesTheLibrary()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile built(BuiltHelpFile());
    QVERIFY(built.open(QIODevice::ReadOnly));
    QByteArray bytes = built.readAll();
    const QByteArray checksum = extras::HelpBook::BuiltHelpChecksum();
    QCOMPARE(checksum.size(), 64);
    extras::HelpBook book;
    QCOMPARE(book.Open(BuiltHelpFile(), checksum), extras::HelpBook::Status::Opened);
    // One byte changed anywhere, and the file is damaged before chmlib sees it.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x40);
    QFile mutated(dir.filePath(QStringLiteral("pallix.chm")));
    QVERIFY(mutated.open(QIODevice::WriteOnly));
    mutated.write(bytes);
    mutated.close();
    QCOMPARE(book.Open(mutated.fileName(), checksum), extras::HelpBook::Status::Unreadable);
    QVERIFY(book.Contents().isEmpty());
}

QTEST_GUILESS_MAIN(TestHelpBook)
#include "tst_helpbook.moc"
