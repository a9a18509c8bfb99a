// The batch attach of the command line: what it counts when it is told to
// wait no longer.
#include "archive/archiveformat.h"
#include "archive/batchattach.h"
#include "archive_shapes.h"
#include "kit/files.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestBatchAttach : public QObject
{
    Q_OBJECT
private slots:
    void zipCommentsAreWaitedFor();
};

// Waiting no longer lets the archivers go, but a ZIP comment is written by
// the program itself: it is waited for, and counted as added.
void TestBatchAttach::zipCommentsAreWaitedFor()
{
    QTemporaryDir dir;
    QStringList archives;
    for (const char* name : {"a.zip", "b.zip"}) {
        archives << dir.filePath(QLatin1String(name));
        QVERIFY(kit::writeFile(archives.last(), archiveshapes::Zip("old comment")));
    }
    const QByteArray comment = "\x1b[1;32mnew comment\x1b[0m";
    archive::PreparedComment prepared;
    prepared.encoded = QString::fromUtf8(comment);
    archive::ArchiverOnDemand none{QString()};
    std::vector<archive::AttachPlan> plans;
    for (const QString& archive : archives)
        plans.push_back(archive::PlanAttach(prepared, archive, {none, {}, false}));
    archive::BatchAttach batch(std::move(plans), QString(), 2);
    QSignalSpy finished(&batch, &archive::BatchAttach::finished);
    batch.Start();
    // Both are being written; what they give has not come in yet.
    QCOMPARE(batch.Running(), 2);
    batch.Stop();
    batch.Abandon();
    QCOMPARE(batch.Abandoned(), 0);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(batch.Succeeded(), 2);
    QCOMPARE(batch.Failed(), 0);
    QCOMPARE(batch.Running(), 0);
    for (const QString& archive : archives)
        QCOMPARE(archive::ReadZipComment(archive).bytes, comment);
}

QTEST_GUILESS_MAIN(TestBatchAttach)
#include "tst_batchattach.moc"
