/*
 * Qt Test cases for the about box, the program page link, the help viewer command and the search
 * for the help file. The tests pass kit test doubles (ScriptedPrompts, RecordingShell) into the
 * extras functions. The doubles record message boxes and opened URLs instead of showing or
 * starting anything, and the tests check what they recorded. The help file search runs against a
 * temporary folder tree made per row, so the real install is never touched.
 */
#include "extras/about.h"
#include "extras/helpcommand.h"
#include "kit/doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxShowsFiveLines();
    void programPageOpensOnePage();
    void helpViewerCommandKeepsThePathWhole();
    void helpFileBesideProgramFirst_data();
    void helpFileBesideProgramFirst();
};

// Exactly one box must be shown, in About style, with a fixed Russian title. Its prompt is joined
// with "\r\n" and ends with RightsNotice, which must be a single non-empty line.
void TestAbout::aboutBoxShowsFiveLines()
{
    kit::ScriptedPrompts prompts;
    extras::ShowAbout(prompts);
    QCOMPARE(prompts.shown.size(), 1);
    const auto& box = prompts.shown.first();
    QCOMPARE(box.style, kit::box::About);
    QCOMPARE(box.title, QStringLiteral("О программе..."));
#ifdef Q_OS_WIN
    const QString archives = QStringLiteral("WinRAR");
#else
    const QString archives = QStringLiteral("RAR и ZIP");
#endif
    QCOMPARE(box.prompt,
             QStringLiteral("Tintnote, Версия 1.0.0\r\n"
                            "\r\n"
                            "Программа для создания цветных текстовых комментариев к архивам ") +
                 archives + QStringLiteral(".\r\n\r\n") + extras::RightsNotice());
    QVERIFY(!extras::RightsNotice().isEmpty());
    QVERIFY(!extras::RightsNotice().contains(u'\n'));
}

// Exactly one URL, ProgramPageUrl, must be opened, and it must parse in strict mode with an https
// scheme.
void TestAbout::programPageOpensOnePage()
{
    kit::RecordingShell shell;
    extras::OpenProgramPage(shell);
    QCOMPARE(shell.urls, QStringList{extras::ProgramPageUrl()});
    const QUrl url(extras::ProgramPageUrl(), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("https"));
}

void TestAbout::helpViewerCommandKeepsThePathWhole()
{
    const QString windows = QStringLiteral("C:\\WINDOWS");
    const extras::ViewerCommand command =
        extras::HelpViewerCommand(windows, QStringLiteral("C:/Program Files/Tintnote"));
    // The viewer program is placed inside the given system folder with backslashes.
    QCOMPARE(command.program, QStringLiteral("C:\\WINDOWS\\hh.exe"));
    // One argument, spaces and all: no shell splits it.
#ifdef Q_OS_WIN
    const QString helpFile = QStringLiteral("C:\\Program Files\\Tintnote\\pallix.chm");
#else
    const QString helpFile = QStringLiteral("C:/Program Files/Tintnote/pallix.chm");
#endif
    QCOMPARE(command.arguments, QStringList{helpFile});
    // A trailing backslash on the system folder must not double the separator in the program path.
    QCOMPARE(extras::HelpViewerCommand(windows + u'\\', QStringLiteral("D:/x")).program,
             QStringLiteral("C:\\WINDOWS\\hh.exe"));
}

void TestAbout::helpFileBesideProgramFirst_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("found"); // relative to the prefix, empty for none

    QTest::newRow("beside the program (build folder)") << true << false << "bin/pallix.chm";
    QTest::newRow("installed data folder") << false << true << "share/tintnote/pallix.chm";
    QTest::newRow("both: beside wins") << true << true << "bin/pallix.chm";
    QTest::newRow("neither") << false << false << "";
}

// Each row places empty help files beside the program, in the data folder, in both or in neither.
// FirstExistingFile must then return the first candidate that exists, or an empty string.
void TestAbout::helpFileBesideProgramFirst()
{
    QFETCH(bool, beside);
    QFETCH(bool, installed);
    QFETCH(QString, found);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    QVERIFY(root.mkpath(QStringLiteral("share/tintnote")));
    // Opening a file write-only creates it empty; only its existence matters here.
    const auto place = [&](const QString& relative) {
        QFile file(root.filePath(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    if (beside)
        place(QStringLiteral("bin/pallix.chm"));
    if (installed)
        place(QStringLiteral("share/tintnote/pallix.chm"));

    const QStringList candidates = extras::HelpFileCandidates(root.filePath(QStringLiteral("bin")),
                                                              QStringLiteral("../share/tintnote"));
    // Candidates come in a fixed order: beside the program first, then the relative data path
    // resolved against bin with ".." removed.
    QCOMPARE(candidates, (QStringList{root.filePath(QStringLiteral("bin/pallix.chm")),
                                      root.filePath(QStringLiteral("share/tintnote/pallix.chm"))}));
    QCOMPARE(extras::FirstExistingFile(candidates),
             found.isEmpty() ? QString() : root.filePath(found));

    // The message for a missing file names every place looked at.
    const QString message = extras::HelpMissingMessage(candidates);
    for (const QString& path : candidates)
        QVERIFY(message.contains(QDir::toNativeSeparators(path)));
}

QTEST_GUILESS_MAIN(TestAbout)
#include "tst_about.moc"
