/*
 * Qt Test cases for HelpBook, a reader for compiled help files. Open takes a path and an optional
 * checksum and returns a status. After a successful Open the book gives the contents tree, the
 * index, the page list and page bytes. Most tests open the two help files the build produces, one
 * per language, named by compile-time macros. They check page links, platform wording and how
 * missing, broken or altered files are reported. ParseSitemap is also tested alone on hand-written
 * and very deeply nested lists.
 */
#include "extras/helpbook.h"

#include <QFile>
#include <QFileInfo>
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

QString BuiltEnglishHelpFile()
{
    return QStringLiteral(TINTNOTE_HELP_FILE_EN);
}

// Walks the topic tree depth first and keeps each page without its anchor. section(u'#', 0, 0)
// turns "/a.htm#p" into "/a.htm". Topics with no page are skipped, but their children are still
// walked.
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
    void builtFileHoldsContentsAndPages_data();
    void builtFileHoldsContentsAndPages();
    void pagesLinkOnlyToWhatTheFileHolds_data();
    void pagesLinkOnlyToWhatTheFileHolds();
    void bothLanguagesHoldTheSamePages();
    void pagesNameThisPlatformsArchiver_data();
    void pagesNameThisPlatformsArchiver();
    void sitemapNestingAndEntities();
    void missingAndBrokenFilesAreTold();
    void deepContentsAreWalkedWithoutRecursion();
    void onlyTheBuiltHelpFileReachesTheLibrary();
};

void TestHelpBook::builtFileHoldsContentsAndPages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("first");    // the first entry of the contents
    QTest::addColumn<QString>("commands"); // the heading over the command pages
    QTest::addColumn<QString>("fileMenu"); // the first page under it
    QTest::newRow("Russian") << BuiltHelpFile()
                             << QStringLiteral("Tintnote — цветные комментарии к архивам")
                             << QStringLiteral("Команды") << QStringLiteral("Меню «Файл»");
    QTest::newRow("English") << BuiltEnglishHelpFile()
                             << QStringLiteral("Tintnote: coloured comments for archives")
                             << QStringLiteral("Commands") << QStringLiteral("The File menu");
}

void TestHelpBook::builtFileHoldsContentsAndPages()
{
    QFETCH(QString, file);
    QFETCH(QString, first);
    QFETCH(QString, commands);
    QFETCH(QString, fileMenu);
    extras::HelpBook book;
    // The checksum is looked up by the file's name, so each language's file is checked against its
    // own.
    QCOMPARE(book.Open(file, extras::HelpBook::BuiltHelpChecksum(QFileInfo(file).fileName())),
             extras::HelpBook::Status::Opened);
    QCOMPARE(book.DefaultPage(), QStringLiteral("/index.htm"));

    const QList<extras::HelpTopic>& contents = book.Contents();
    // The contents must hold at least five top entries. The command heading has no page of its own
    // and exactly five children, and there are eleven pages in all, each readable and holding an
    // h1.
    QVERIFY(contents.size() >= 5);
    QCOMPARE(contents.first().title, first);
    // The command pages sit under a heading of their own.
    const auto heading = std::find_if(contents.begin(), contents.end(),
                                      [&](const auto& topic) { return topic.title == commands; });
    QVERIFY(heading != contents.end());
    QVERIFY(heading->page.isEmpty());
    QCOMPARE(heading->children.size(), 5);
    QCOMPARE(heading->children.first().title, fileMenu);

    const QStringList pages = book.ContentsPages();
    QCOMPARE(pages.size(), 11);
    for (const QString& page : pages) {
        const auto data = book.Read(page);
        QVERIFY2(data && data->contains("<h1>"), qPrintable(page));
    }

    QStringList indexPages;
    CollectIndex(book.Index(), indexPages);
    // At least twenty index entries, each pointing at a page the file holds.
    QVERIFY(indexPages.size() >= 20);
    for (const QString& page : indexPages)
        QVERIFY2(book.Contains(page), qPrintable(page));
}

void TestHelpBook::pagesLinkOnlyToWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Russian") << BuiltHelpFile();
    QTest::newRow("English") << BuiltEnglishHelpFile();
}

void TestHelpBook::pagesLinkOnlyToWhatTheFileHolds()
{
    QFETCH(QString, file);
    extras::HelpBook book;
    QCOMPARE(book.Open(file), extras::HelpBook::Status::Opened);
    // Only double-quoted href and src values are matched.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]+)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& page : book.ContentsPages()) {
        const QString html = QString::fromUtf8(*book.Read(page));
        auto it = reference.globalMatch(html);
        while (it.hasNext()) {
            const QUrl link(it.next().captured(1));
            // Each link is resolved against the page as a chm URL. For example, "c.htm" on
            // "/a/b.htm" becomes "chm:/a/c.htm", whose path must be in the book; links resolving
            // to another scheme are skipped.
            const QUrl target = QUrl(QStringLiteral("chm:") + page).resolved(link);
            if (target.scheme() != u"chm")
                continue; // a web page
            QVERIFY2(book.Contains(target.path()),
                     qPrintable(page + QStringLiteral(" -> ") + target.path()));
        }
    }
}

// Every page of the help is there in both languages, in the same place of
// the contents, and each language's index points into its own pages.
void TestHelpBook::bothLanguagesHoldTheSamePages()
{
    extras::HelpBook russian;
    extras::HelpBook english;
    QCOMPARE(russian.Open(BuiltHelpFile()), extras::HelpBook::Status::Opened);
    QCOMPARE(english.Open(BuiltEnglishHelpFile()), extras::HelpBook::Status::Opened);
    // QStringList compares in order, so both files list the same pages in the same order.
    QCOMPARE(english.ContentsPages(), russian.ContentsPages());
    QCOMPARE(english.DefaultPage(), russian.DefaultPage());
    for (const QString& page : russian.ContentsPages()) {
        const QString text = QString::fromUtf8(*english.Read(page));
        // English pages in English: no Cyrillic letter in them.
        static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        QVERIFY2(!cyrillic.match(text).hasMatch(), qPrintable(page));
        QVERIFY2(QString::fromUtf8(*russian.Read(page)).contains(cyrillic), qPrintable(page));
    }
    QStringList englishIndex;
    CollectIndex(english.Index(), englishIndex);
    QVERIFY(englishIndex.size() >= 20);
    for (const QString& page : englishIndex)
        QVERIFY2(english.Contains(page), qPrintable(page));
}

// The pages name the archiver of the platform built for: the console rar
// here, WinRAR on Windows; no page keeps a platform mark.
void TestHelpBook::pagesNameThisPlatformsArchiver_data()
{
    // Reuses the one-file-per-language rows.
    pagesLinkOnlyToWhatTheFileHolds_data();
}

void TestHelpBook::pagesNameThisPlatformsArchiver()
{
    QFETCH(QString, file);
    extras::HelpBook book;
    QCOMPARE(book.Open(file), extras::HelpBook::Status::Opened);
#ifdef Q_OS_WIN
    const QString own = QStringLiteral("WinRAR");
    const QString other = QStringLiteral("<b>rar</b>");
#else
    const QString own = QStringLiteral("<b>rar</b>");
    const QString other = QStringLiteral("WinRAR");
#endif
    bool named = false;
    for (const QString& page : book.ContentsPages()) {
        const QString text = QString::fromUtf8(*book.Read(page));
        // No page may name the other platform's archiver or keep a "<!--posix" or "<!--windows"
        // marker. At least one page, and the no-archiver page in particular, must name this
        // platform's archiver.
        QVERIFY2(!text.contains(other), qPrintable(page));
        QVERIFY2(!text.contains(QStringLiteral("<!--posix")) &&
                     !text.contains(QStringLiteral("<!--windows")),
                 qPrintable(page));
        named = named || text.contains(own);
    }
    QVERIFY(named);
    QVERIFY(QString::fromUtf8(*book.Read(QStringLiteral("/noarchiver.htm"))).contains(own));
}

// The sitemap parser must handle the following. Upper- and lower-case tags and entities are
// accepted. Nested UL becomes children. Local gets a leading slash. An "ms-its:…::" prefix is
// dropped, a backslash becomes a slash and the anchor is kept. Single-quoted values are read, and
// a topic without Local keeps an empty page. Objects not of type "text/sitemap" are left out, so
// the list has two topics.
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
    // A path with no file behind it reports Missing, 4096 junk bytes report Unreadable, and the
    // first 200 bytes of a real file must not open with any contents.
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
    // Follows the last topic of each level down until a level is empty; the count is the number of
    // levels.
    for (const QList<extras::HelpTopic>* level = &topics; !level->isEmpty();
         level = &level->last().children)
        ++depth;
    // There are MaxContentsDepth + 1 levels. Each level above the deepest holds one topic, so the
    // deepest holds the remaining 100000 - MaxContentsDepth, adding up to all 100000.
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
    // The built file's checksum is 64 characters, and with it the real file opens.
    QCOMPARE(checksum.size(), 64);
    extras::HelpBook book;
    QCOMPARE(book.Open(BuiltHelpFile(), checksum), extras::HelpBook::Status::Opened);
    // One byte changed anywhere, and the file is damaged before chmlib sees it.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x40);
    QFile mutated(dir.filePath(QStringLiteral("pallix.chm")));
    QVERIFY(mutated.open(QIODevice::WriteOnly));
    mutated.write(bytes);
    mutated.close();
    // The book had opened the real file just before. A failed Open with the checksum must report
    // Unreadable and leave the contents empty, so nothing from the earlier file carries over.
    QCOMPARE(book.Open(mutated.fileName(), checksum), extras::HelpBook::Status::Unreadable);
    QVERIFY(book.Contents().isEmpty());
}

QTEST_GUILESS_MAIN(TestHelpBook)
#include "tst_helpbook.moc"
