/*
 * Tests how the program finds the RAR archiver and reports it. The pure helpers are checked row by
 * row: one trims a path's last component, one reads a version from the archiver's banner, and one
 * keeps only absolute PATH entries. DetectArchiver is then given fixed locators to check the panel
 * text and the download offer. The system locator is run against a fake rar put first on PATH.
 * That test changes PATH and the current folder, and it puts both back before its final verdicts.
 */
#include "archive/archiverlocator.h"
#include "archive/detection.h"
#include "kit/locator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace archive;

class TestDetection : public QObject
{
    Q_OBJECT
private slots:
    void stripLastComponent_data();
    void stripLastComponent();
    void versionFromBanner_data();
    void versionFromBanner();
    void outcome();
    void findsRarOnPath();
    void searchFolders_data();
    void searchFolders();
};

// Rows use the backslash as separator. Trailing separators are dropped before the last component
// goes, so "C:\A\\" gives "C:\A". A text with no separator, or whose only separator comes first,
// gives an empty folder.
void TestDetection::stripLastComponent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::newRow("uninstaller") << "C:\\Tools\\WinRAR\\uninstall.exe"
                                 << "C:\\Tools\\WinRAR";
    QTest::newRow("ends in separator") << "C:\\A\\B\\"
                                       << "C:\\A";
    QTest::newRow("no separator") << "uninstall.exe"
                                  << "";
    QTest::newRow("one character") << "x"
                                   << "";
    QTest::newRow("one separator") << "\\"
                                   << "";
    QTest::newRow("separator first") << "\\x"
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("two separators at the end") << "C:\\A\\\\"
                                               << "C:\\A";
}

void TestDetection::stripLastComponent()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QCOMPARE(StripLastComponent(text, QLatin1Char('\\')), folder);
}

// A leading newline is skipped, but a RAR line after another line of text is not taken. RAR or
// UNRAR must be upper case and followed by a space or tab. The version stops at the next space,
// tab, CR or newline, so "6.20 beta 1" gives "6.20".
void TestDetection::versionFromBanner_data()
{
    QTest::addColumn<QByteArray>("banner");
    QTest::addColumn<QString>("version");
    QTest::newRow("real shape") << QByteArray(
                                       "\nRAR 7.01   Copyright (c) 1993-2024 Alexander Roshal\n")
                                << "7.01";
    QTest::newRow("beta") << QByteArray("RAR 6.20 beta 1   Copyright\n") << "6.20";
    QTest::newRow("not a banner") << QByteArray("bash: rar: oops\nRAR 1.0\n") << "";
    QTest::newRow("nothing") << QByteArray() << "";
    QTest::newRow("unrar") << QByteArray("UNRAR 6.24 freeware\n") << "6.24";
    QTest::newRow("tab") << QByteArray("RAR\t5.50\tCopyright\n") << "5.50";
    QTest::newRow("RAR alone") << QByteArray("RAR\n") << "";
    QTest::newRow("RAR glued to a word") << QByteArray("RARX 1.0\n") << "";
    QTest::newRow("UN without RAR") << QByteArray("UNZIP 6.0\n") << "";
    QTest::newRow("lower case") << QByteArray("rar 7.01\n") << "";
    QTest::newRow("version up to a CR") << QByteArray("RAR 7.01\r\n") << "7.01";
}

void TestDetection::versionFromBanner()
{
    QFETCH(QByteArray, banner);
    QFETCH(QString, version);
    QCOMPARE(VersionFromBanner(banner), version);
}

// One locator finds nothing and one reports a path and version. The panel names the archiver
// WinRAR on Windows and rar elsewhere, and a download is offered only when no archiver was found.
void TestDetection::outcome()
{
    kit::FixedLocator missing;
    missing.info = {};
    const Detection none = DetectArchiver(missing);
    // The archiver is named as what the program uses on the platform.
#ifdef Q_OS_WIN
    QCOMPARE(none.panelText,
             QStringLiteral("WinRAR не обнаружен: комментарии пишутся в архивы ZIP и RAR 5"));
#else
    QCOMPARE(none.panelText,
             QStringLiteral("rar не обнаружен: комментарии пишутся в архивы ZIP и RAR 5"));
#endif
    QVERIFY(none.archiverPath.isEmpty());
    QVERIFY(none.offerDownload);

    kit::FixedLocator found;
    found.info = {true, QStringLiteral("/usr/bin/rar"), QStringLiteral("7.01")};
    const Detection some = DetectArchiver(found);
#ifdef Q_OS_WIN
    QCOMPARE(some.panelText, QStringLiteral("На компьютере установлен WinRAR версии 7.01"));
#else
    QCOMPARE(some.panelText, QStringLiteral("На компьютере установлен rar версии 7.01"));
#endif
    QCOMPARE(some.archiverPath, QStringLiteral("/usr/bin/rar"));
    QVERIFY(!some.offerDownload);

    // The question says what is written without the archiver, and what needs it.
    const QString question = MissingArchiverQuestion();
    QVERIFY2(question.contains(QStringLiteral("добавляется в архивы ZIP и RAR 5")),
             qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("в архив RAR 4")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("записью для восстановления")), qPrintable(question));
    QVERIFY(ArchiverDownloadPage().startsWith(u"https://"));
}

// FAKE_RAR_DIR holds a program named rar that prints a 7.01 banner. Putting that folder first on
// PATH makes the locator find it before any installed one.
void TestDetection::findsRarOnPath()
{
#ifdef Q_OS_WIN
    QSKIP("the uninstall entry is looked up on Windows");
#else
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray(FAKE_RAR_DIR) + ':' + oldPath);
    SystemArchiverLocator locator;
    const ArchiverInfo info = locator.Locate();
    QVERIFY(info.found);
    QCOMPARE(info.executable, QStringLiteral(FAKE_RAR_DIR "/rar"));
    // The version comes from the archiver's banner, read without blocking.
    QObject context;
    QStringList versions;
    // The version arrives later through the callback, tied to context. QTRY_COMPARE runs the event
    // loop until it comes.
    locator.ReadVersion(info.executable, &context,
                        [&versions](const QString& v) { versions << v; });
    QTRY_COMPARE(versions, QStringList{"7.01"});
    const Detection detection = DetectArchiver(locator);
    // With the system locator, detection does not wait for the banner; it marks the version as
    // pending instead.
    QVERIFY(detection.versionPending);
    // A program that cannot be started reports an empty version.
    locator.ReadVersion("/nonexistent/rar", &context,
                        [&versions](const QString& v) { versions << v; });
    QTRY_COMPARE(versions, QStringList({"7.01", ""}));

    qputenv("PATH", "/nonexistent");
    QVERIFY(!locator.Locate().found);

    // Relative PATH entries ("", ".", a bare name) are never searched: the
    // archiver there would be a program of whatever folder we started in.
    const QDir fakeDir(QStringLiteral(FAKE_RAR_DIR));
    const QString before = QDir::currentPath();
    // With the current folder set to the parent of FAKE_RAR_DIR, the bare folder name in PATH
    // would reach the fake rar if relative entries were searched.
    QVERIFY(QDir::setCurrent(QFileInfo(fakeDir.absolutePath()).absolutePath()));
    const QByteArray folderName = QFile::encodeName(fakeDir.dirName());
    qputenv("PATH", ":.:" + folderName + ":/nonexistent");
    QVERIFY(QFile::exists(folderName + "/rar"));
    const bool foundRelative = locator.Locate().found;
    // Inside the fake folder itself, the empty and "." entries would reach rar.
    QVERIFY(QDir::setCurrent(fakeDir.absolutePath()));
    const bool foundInCurrent = locator.Locate().found;
    // Folder and PATH are restored before the verdicts below, so a failing check leaves the
    // process as it was.
    QDir::setCurrent(before);
    qputenv("PATH", oldPath);
    QVERIFY(!foundRelative);
    QVERIFY(!foundInCurrent);
#endif
}

// Each row splits on ':' and keeps only entries starting with '/'. Empty entries, ".", "./x" and
// bare names are dropped, and an empty PATH gives no folders.
void TestDetection::searchFolders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("absolute only") << "/usr/bin:/bin" << QStringList{"/usr/bin", "/bin"};
    QTest::newRow("relative left out") << ":.:bin:/opt/rar::./x" << QStringList{"/opt/rar"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestDetection::searchFolders()
{
    QFETCH(QString, path);
    QFETCH(QStringList, folders);
    QCOMPARE(archive::AbsoluteSearchFolders(path), folders);
}

QTEST_GUILESS_MAIN(TestDetection)
#include "tst_detection.moc"
