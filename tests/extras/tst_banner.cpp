/*
 * Qt Test cases for the rotating banner. Banner takes a function that returns a draw in [0, 1),
 * and BannerNumber maps each draw to one of eight entries. The tests script draws through lambdas
 * to pin each step: rotation, the entry on show, its link and its picture. They also check the
 * fixed entry table for https links with a referral, one-line Russian tooltips, and 160×40 8-bit
 * bitmaps for each locale. Tests that change the default QLocale set it back afterwards.
 */
#include "extras/banner.h"
#include "kit/doubles.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>

#include <cmath>

class TestBanner : public QObject
{
    Q_OBJECT
private slots:
    void drawGivesOneToEight_data();
    void drawGivesOneToEight();
    void timerDrawStaysBelowOne();
    void rotateShowsOneWholeEntry();
    void clickOpensTheLinkOnShowAndDoesNotRotate();
    void linksAreShortHttpsWithReferral();
    void toolTipsAreOneRussianLine();
    void picturesAre8BitUncompressed160x40_data();
    void picturesAre8BitUncompressed160x40();
};

namespace
{

// The pictures of this platform's build: the set that names its archiver.
QString pictureFolder(const QString& language)
{
#ifdef Q_OS_WIN
    return QStringLiteral(":/banner/windows/") + language;
#else
    return QStringLiteral(":/banner/linux/") + language;
#endif
}

} // namespace

// The rows sit on both sides of 1/8 and 7/8, so any change in rounding at an entry boundary shows
// up. For example, 0.5 × 8 = 4 gives entry 5.
void TestBanner::drawGivesOneToEight_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("n");
    QTest::newRow("zero") << 0.0f << 1;
    QTest::newRow("just below 1/8") << std::nextafter(0.125f, 0.0f) << 1;
    QTest::newRow("1/8") << 0.125f << 2;
    QTest::newRow("one half") << 0.5f << 5;
    QTest::newRow("just below 7/8") << std::nextafter(0.875f, 0.0f) << 7;
    QTest::newRow("7/8") << 0.875f << 8;
    // In single precision r * 8 + 1 would round up to 9 here.
    QTest::newRow("just below one") << std::nextafter(1.0f, 0.0f) << 8;
}

void TestBanner::drawGivesOneToEight()
{
    QFETCH(float, r);
    QFETCH(int, n);
    QCOMPARE(extras::BannerNumber(r), n);
}

// 2000 timer draws must all lie in [0, 1), and they must reach more than one entry.
void TestBanner::timerDrawStaysBelowOne()
{
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float r = extras::DrawFromTimer();
        QVERIFY2(r >= 0.0f && r < 1.0f, qPrintable(QString::number(r)));
        seen.insert(extras::BannerNumber(r));
    }
    QVERIFY(seen.size() > 1); // a generator seeded anew still varies
}

void TestBanner::rotateShowsOneWholeEntry()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The draws 0, 0.3 and just below 1 give entries 1, 3 and 8; 0.3 × 8 = 2.4 gives entry 3.
    QList<float> script = {0.0f, 0.3f, std::nextafter(1.0f, 0.0f)};
    extras::Banner banner([&script] { return script.takeFirst(); });
    // Before the first Rotate there is no entry: Current is 0, CurrentEntry is null and Link is
    // empty.
    QCOMPARE(banner.Current(), 0);
    QVERIFY(!banner.CurrentEntry());
    QVERIFY(banner.Link().isEmpty());

    for (const int expected : {1, 3, 8}) {
        QCOMPARE(banner.Rotate(), expected);
        QCOMPARE(banner.Current(), expected);
        const extras::BannerEntry* entry = banner.CurrentEntry();
        QVERIFY(entry);
        QCOMPARE(entry->number, expected);
        // A picture path is the locale's folder, then "banner", then 100 plus the entry number,
        // then ".bmp". Entry 3, for example, gives banner103.bmp.
        QCOMPARE(entry->picture,
                 pictureFolder("ru") + QStringLiteral("/banner%1.bmp").arg(100 + expected));
        QCOMPARE(banner.Link(), extras::BannerEntries()[expected - 1].link);
    }
    // The pictures follow the interface's language, the entry on show too.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(banner.CurrentEntry()->picture,
             pictureFolder("en") + QStringLiteral("/banner108.bmp"));
    QLocale::setDefault(before);
}

// The draw 0.5 gives entry 5, at index 4. Opening its link must not draw again: draws stays at 1
// and Current stays at 5.
void TestBanner::clickOpensTheLinkOnShowAndDoesNotRotate()
{
    int draws = 0;
    extras::Banner banner([&draws] {
        ++draws;
        return 0.5f;
    });
    banner.Rotate();
    kit::RecordingShell shell;
    banner.OpenLink(shell);
    QCOMPARE(shell.urls, QStringList{extras::BannerEntries()[4].link});
    QCOMPARE(draws, 1);
    QCOMPARE(banner.Current(), 5);
}

void TestBanner::linksAreShortHttpsWithReferral()
{
    QSet<QString> links;
    for (const extras::BannerEntry& entry : extras::BannerEntries()) {
        const QUrl url(entry.link, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(entry.link));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // Every link must fit BannerLinkMaxLength and carry BannerReferralId as its "ref" query
        // value.
        QVERIFY2(entry.link.size() <= extras::BannerLinkMaxLength, qPrintable(entry.link));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("ref")), extras::BannerReferralId());
        links.insert(entry.link);
    }
    // The set drops duplicates, so a size equal to BannerCount means no two entries share a link.
    QCOMPARE(links.size(), extras::BannerCount);
    // The archiver's download page is among them.
    QVERIFY(links.contains(QStringLiteral("https://www.rarlab.com/download.htm?ref=tintnote")));
}

void TestBanner::toolTipsAreOneRussianLine()
{
    // Ё and ё lie outside the А–я range, so they are listed on their own.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    for (const extras::BannerEntry& entry : extras::BannerEntries()) {
        // A tooltip must hold more than blanks, fit BannerToolTipMaxLength, have no CR or LF, and
        // contain at least one Cyrillic letter.
        QVERIFY(!entry.toolTip.trimmed().isEmpty());
        QVERIFY2(entry.toolTip.size() <= extras::BannerToolTipMaxLength, qPrintable(entry.toolTip));
        QVERIFY(!entry.toolTip.contains(u'\n') && !entry.toolTip.contains(u'\r'));
        QVERIFY(entry.toolTip.contains(cyrillic));
    }
}

void TestBanner::picturesAre8BitUncompressed160x40_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("ru") << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("en") << QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void TestBanner::picturesAre8BitUncompressed160x40()
{
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    for (const extras::BannerEntry& entry : extras::BannerEntries()) {
        // The data tag, "ru" or "en", doubles as the locale's picture folder name.
        QVERIFY2(entry.picture.startsWith(pictureFolder(QTest::currentDataTag()) + u'/'),
                 qPrintable(entry.picture));
        QFile file(entry.picture);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry.picture));
        const QByteArray bmp = file.readAll();
        // A BMP starts with a 14-byte file header and a 40-byte BITMAPINFOHEADER, so a real
        // picture holds more than 54 bytes.
        QVERIFY(bmp.size() > 54);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        const char* info = bmp.constData() + 14;
        QCOMPARE(qFromLittleEndian<quint32>(info), 40u);             // BITMAPINFOHEADER
        QCOMPARE(qFromLittleEndian<qint32>(info + 4), 160);          // width
        // A negative height marks a top-down bitmap, so only its size is compared.
        QCOMPARE(std::abs(qFromLittleEndian<qint32>(info + 8)), 40); // height
        QCOMPARE(qFromLittleEndian<quint16>(info + 14), quint16(8)); // bits per pixel
        QCOMPARE(qFromLittleEndian<quint32>(info + 16), 0u);         // BI_RGB
        // A colour count of 0 means the full 256 entries for 8 bits per pixel.
        quint32 colours = qFromLittleEndian<quint32>(info + 32);
        if (colours == 0)
            colours = 256;
        const quint32 pixels = qFromLittleEndian<quint32>(bmp.constData() + 10);
        // Pixel data must start right after the colour table, with no gap. With 256 colours that
        // is 14 + 40 + 1024 = 1078.
        QCOMPARE(pixels, 14u + 40u + colours * 4u); // colour table present
        // A 160-pixel row at 8 bits is 160 bytes, already a multiple of 4, so rows need no
        // padding. With 256 colours the file is 1078 + 6400 = 7478 bytes.
        QCOMPARE(quint32(bmp.size()), pixels + 160u * 40u);
    }
}

QTEST_GUILESS_MAIN(TestBanner)
#include "tst_banner.moc"
