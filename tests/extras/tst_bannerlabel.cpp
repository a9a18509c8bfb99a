/*
 * Qt Test cases for BannerLabel, which joins a Banner, a QLabel and a shell. RotateBanner draws an
 * entry and puts its picture and tooltip on the label, making the label visible. A left click on
 * the label opens the entry's link through the shell and emits clicked, without a new draw or
 * picture.
 */
#include "extras/banner.h"
#include "extras/bannerlabel.h"
#include "kit/doubles.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestBannerLabel : public QObject
{
    Q_OBJECT
private slots:
    void rotateShowsPictureAndToolTipOfOneEntry_data();
    void rotateShowsPictureAndToolTipOfOneEntry();
    void clickOpensTheLinkAndKeepsThePicture();
};

void TestBannerLabel::rotateShowsPictureAndToolTipOfOneEntry_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("n");
    QTest::newRow("first") << 0.0f << 1;
    QTest::newRow("middle") << 0.4f << 4;
    QTest::newRow("last") << 0.99f << 8;
}

void TestBannerLabel::rotateShowsPictureAndToolTipOfOneEntry()
{
    QFETCH(float, r);
    QFETCH(int, n);
    extras::Banner banner([r] { return r; });
    QLabel label;
    label.setVisible(false);
    kit::RecordingShell shell;
    extras::BannerLabel view(banner, &label, shell);
    view.RotateBanner();

    const extras::BannerEntry& entry = extras::BannerEntries()[n - 1];
    QCOMPARE(banner.Current(), n);
    QCOMPARE(label.toolTip(), entry.toolTip);
    QCOMPARE(label.pixmap().size(), QSize(160, 40));
    QCOMPARE(label.pixmap().toImage(), QPixmap(entry.picture).toImage());
    QVERIFY(!label.isHidden());
}

// The draw 0.7 gives 0.7 × 8 = 5.6, so entry 6 at index 5. The 161×41 label makes sure the click
// point (20, 20) falls inside it.
void TestBannerLabel::clickOpensTheLinkAndKeepsThePicture()
{
    int draws = 0;
    extras::Banner banner([&draws] {
        ++draws;
        return 0.7f;
    });
    QLabel label;
    label.resize(161, 41);
    kit::RecordingShell shell;
    extras::BannerLabel view(banner, &label, shell);
    QSignalSpy clicked(&view, &extras::BannerLabel::clicked);
    view.RotateBanner();
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    const QImage before = label.pixmap().toImage();

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(20, 20));
    // The click opens entry 6's link and emits clicked once. draws staying at 1 and the unchanged
    // image show the click neither redraws nor repaints a new picture.
    QCOMPARE(shell.urls, QStringList{extras::BannerEntries()[5].link}); // entry 6
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(draws, 1);
    QCOMPARE(banner.Current(), 6);
    QCOMPARE(label.pixmap().toImage(), before);

    // A right click is no click on the link.
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(shell.urls.size(), 1);
}

QTEST_MAIN(TestBannerLabel)
#include "tst_bannerlabel.moc"
