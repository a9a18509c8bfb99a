// The session's start-up without a window or a display, over the kit's
// services in a temporary home.
#include "app/archivertasks.h"
#include "app/session.h"
#include "archive/archiverlocator.h"
#include "archive/detection.h"
#include "files/commentfiles.h"
#include "kit/commands.h"
#include "kit/files.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void startUp();
};

// What ended runs left in the private folder goes, the archiver's absence is
// asked about once, and the comment saved last comes back with its running
// number, counting as unchanged.
void TestSession::startUp()
{
    kit::Commands run;
    run.locator.info = {}; // no archiver
    run.prompts.answers = {platform::AnswerYes};
    const QString last = QDir(run.home).filePath(QStringLiteral("last.mcw"));
    QVERIFY(kit::writeFile(last, "{\\rtf1 last comment\\par}"));
    settings::SetSaveCounter(run.settings, 7);
    settings::SetLastComment(run.settings, last);
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    QVERIFY(ended.waitForFinished());
    const QDir folder(run.privateFolder());
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QVERIFY(QFile::setPermissions(folder.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString leftover =
        folder.filePath(QStringLiteral("zv-%1-00ff.tmp").arg(ended.processId()));
    QVERIFY(kit::writeFile(leftover, "x"));

    QVERIFY(run.session.Start());
    QVERIFY(!QFile::exists(leftover));
    QCOMPARE(run.prompts.shown.size(), 1);
    QCOMPARE(run.prompts.shown[0].prompt, archive::MissingArchiverQuestion());
    QCOMPARE(run.shell.urls, QStringList{archive::ArchiverDownloadPage()});
    QVERIFY(run.session.archiverPath.isEmpty());
    QCOMPARE(run.tasks.PanelText(), archive::MissingArchiverText());
    QCOMPARE(run.document.Text(), QStringLiteral("last comment"));
    QCOMPARE(run.session.saveCounter, 7);
    QVERIFY(!files::CommentChanged(run.document));
    QCOMPARE(run.session.LastCommentFile(), last);
    QCOMPARE(run.session.TakeStartNote().text, QString());
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
