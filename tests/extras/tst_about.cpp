#include "extras/about.h"
#include "extras/helpcommand.h"
#include "fakes.h"

#include <QTest>
#include <QUrl>

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxShowsFiveLines();
    void programPageOpensOnePage();
    void helpViewerCommandKeepsThePathWhole();
};

void TestAbout::aboutBoxShowsFiveLines()
{
    fakes::ScriptedPrompts prompts;
    extras::ShowAbout(prompts);
    QCOMPARE(prompts.shown.size(), 1);
    const auto& box = prompts.shown.first();
    QCOMPARE(box.style, 64);
    QCOMPARE(box.title, QStringLiteral("О программе..."));
    QCOMPARE(box.prompt,
             QStringLiteral("Tintnote, Версия 1.0.0\r\n"
                            "\r\n"
                            "Программа для создания цветных текстовых комментариев к архивам "
                            "WinRAR.\r\n"
                            "\r\n") +
                 extras::RightsNotice());
    QVERIFY(!extras::RightsNotice().isEmpty());
    QVERIFY(!extras::RightsNotice().contains(u'\n'));
}

void TestAbout::programPageOpensOnePage()
{
    fakes::RecordingShell shell;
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
    QCOMPARE(command.program, QStringLiteral("C:\\WINDOWS\\hh.exe"));
    // One argument, spaces and all: no shell splits it.
#ifdef Q_OS_WIN
    const QString helpFile = QStringLiteral("C:\\Program Files\\Tintnote\\pallix.chm");
#else
    const QString helpFile = QStringLiteral("C:/Program Files/Tintnote/pallix.chm");
#endif
    QCOMPARE(command.arguments, QStringList{helpFile});
    QCOMPARE(extras::HelpViewerCommand(windows + u'\\', QStringLiteral("D:/x")).program,
             QStringLiteral("C:\\WINDOWS\\hh.exe"));
}

QTEST_GUILESS_MAIN(TestAbout)
#include "tst_about.moc"
