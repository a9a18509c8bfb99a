// The attach plan: from the archive and who may write to who writes which
// bytes, checked against which limit, or the message that refuses it.
#include "archive/attachplan.h"
#include "archive/codec/commentencoder.h"
#include "archive_shapes.h"
#include "kit/colors.h"
#include "kit/files.h"

#include <QTemporaryDir>
#include <QTest>

using archive::AttachPlan;
using archive::WriterChoice;
using namespace archiveshapes;

Q_DECLARE_METATYPE(AttachPlan::Step)
Q_DECLARE_METATYPE(AttachPlan::Writer)
Q_DECLARE_METATYPE(WriterChoice)

namespace
{

// A red comment with letters beyond ASCII.
archive::PreparedComment redComment()
{
    archive::PreparedComment prepared;
    prepared.text = QStringLiteral("Жёлтый red");
    prepared.runs = {{0, int(prepared.text.size()), kit::color::Red}};
    prepared.encoded = archive::EncodeComment(prepared.text, prepared.runs);
    prepared.coloured = true;
    return prepared;
}

// The archive of a kind, written into `dir`; its path (none is written for
// "missing").
QString makeArchive(const QTemporaryDir& dir, const QString& kind)
{
    const QString path = dir.filePath(kind);
    QByteArray bytes;
    if (kind == QLatin1String("zip"))
        bytes = Zip("old");
    else if (kind == QLatin1String("zip ambiguous")) // a zeroed end record after the real one
        bytes = Zip("") + QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    else if (kind == QLatin1String("rar5"))
        bytes = Rar5Archive(Rar5Service("old"));
    else if (kind == QLatin1String("rar5 locked"))
        bytes = Rar5Archive(Rar5Service("old"), Rar5Main(0x0010));
    else if (kind == QLatin1String("rar5 recovery record"))
        bytes = Rar5Archive(Rar5Service("old"), Rar5Main(0x0008));
    else if (kind == QLatin1String("rar4"))
        bytes = QByteArray("Rar!\x1a\x07\x00", 7) + QByteArray(32, '\0');
    else if (kind == QLatin1String("not an archive"))
        bytes = "just some text\n";
    if (kind != QLatin1String("missing"))
        kit::writeFile(path, bytes);
    return path;
}

} // namespace

class TestAttachPlan : public QObject
{
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void plainAnswerMakesTheZipBytes();
};

void TestAttachPlan::plan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("archiver"); // installed
    QTest::addColumn<WriterChoice>("choice");
    QTest::addColumn<int>("plainZip"); // -1 not answered, 0 with codes, 1 plain
    QTest::addColumn<AttachPlan::Step>("step");
    QTest::addColumn<AttachPlan::Writer>("writer");
    QTest::addColumn<QString>("bytes");   // "utf8", "plain", "codepage" or "" (none made)
    QTest::addColumn<qsizetype>("limit"); // of the check
    QTest::addColumn<QString>("message"); // a part of it; "" for none
    QTest::addColumn<bool>("looked");     // whether the archiver was looked for

    using S = AttachPlan::Step;
    using W = AttachPlan::Writer;
    const auto A = WriterChoice::Automatic;
    const auto P = WriterChoice::Program;
    const auto R = WriterChoice::Archiver;
    const qsizetype zip = archive::ZipCommentLimit;
    const qsizetype rar = archive::Rar5CommentLimit;

    // ZIP: the program, in UTF-8, whoever else is there; never the archiver.
    QTest::newRow("zip") << "zip" << true << A << 0 << S::Run << W::Program << "utf8" << zip << ""
                         << false;
    QTest::newRow("zip plain") << "zip" << false << R << 1 << S::Run << W::Program << "plain" << zip
                               << "" << false;
    QTest::newRow("zip, not answered") << "zip" << false << A << -1 << S::NeedsPlainAnswer
                                       << W::Program << "" << qsizetype(0) << "" << false;
    QTest::newRow("zip ambiguous") << "zip ambiguous" << true << A << 0 << S::Refused << W::Program
                                   << "" << qsizetype(0) << "две записи" << false;
    // RAR 5: the archiver where it is installed, else the program.
    QTest::newRow("rar5, archiver")
        << "rar5" << true << A << -1 << S::Run << W::Archiver << "codepage" << rar << "" << true;
    QTest::newRow("rar5, no archiver")
        << "rar5" << false << A << -1 << S::Run << W::Program << "codepage" << rar << "" << true;
    QTest::newRow("rar5, --writer program with the archiver")
        << "rar5" << true << P << -1 << S::Run << W::Program << "codepage" << rar << "" << false;
    QTest::newRow("rar5, --writer archiver without it")
        << "rar5" << false << R << -1 << S::NeedsArchiver << W::Archiver << "codepage" << rar
        << "добавляет только архиватор" << true;
    // What the program's writer refuses goes to the archiver, or says why.
    QTest::newRow("rar5 locked, --writer program with the archiver")
        << "rar5 locked" << true << P << -1 << S::Run << W::Archiver << "codepage" << rar << ""
        << true;
    QTest::newRow("rar5 locked, no archiver")
        << "rar5 locked" << false << A << -1 << S::NeedsArchiver << W::Archiver << "codepage" << rar
        << "заблокирован" << true;
    QTest::newRow("rar5 recovery record, no archiver")
        << "rar5 recovery record" << false << A << -1 << S::NeedsArchiver << W::Archiver
        << "codepage" << rar << "восстановления" << true;
    // RAR 4: only the archiver.
    QTest::newRow("rar4, archiver")
        << "rar4" << true << P << -1 << S::Run << W::Archiver << "codepage" << rar << "" << true;
    QTest::newRow("rar4, no archiver") << "rar4" << false << A << -1 << S::NeedsArchiver
                                       << W::Archiver << "codepage" << rar << "RAR 4" << true;
    // Nothing to write to: nothing looked for.
    QTest::newRow("not an archive")
        << "not an archive" << true << A << 0 << S::Refused << W::Program << "" << qsizetype(0)
        << "не архив RAR или ZIP" << false;
    QTest::newRow("missing") << "missing" << true << A << 0 << S::Refused << W::Program << ""
                             << qsizetype(0) << "не найден" << false;
}

void TestAttachPlan::plan()
{
    QFETCH(QString, kind);
    QFETCH(bool, archiver);
    QFETCH(WriterChoice, choice);
    QFETCH(int, plainZip);
    QFETCH(AttachPlan::Step, step);
    QFETCH(AttachPlan::Writer, writer);
    QFETCH(QString, bytes);
    QFETCH(qsizetype, limit);
    QFETCH(QString, message);
    QFETCH(bool, looked);

    QTemporaryDir dir;
    const QString path = makeArchive(dir, kind);
    const QString rar = QStringLiteral("/opt/rar/rar");
    int lookups = 0;
    archive::ArchiverOnDemand onDemand([&] {
        ++lookups;
        return archiver ? rar : QString();
    });
    const archive::PreparedComment prepared = redComment();
    std::optional<bool> plain;
    if (plainZip >= 0)
        plain = plainZip == 1;
    const AttachPlan plan = archive::PlanAttach(prepared, path, {onDemand, choice, plain});

    QCOMPARE(plan.step, step);
    QCOMPARE(lookups, looked ? 1 : 0);
    if (step == AttachPlan::Step::Refused) {
        QVERIFY2(plan.message.contains(message), qPrintable(plan.message));
        QVERIFY(plan.message.contains(QLatin1String(kind.toLatin1())));
        return;
    }
    QCOMPARE(plan.writer, writer);
    QCOMPARE(plan.archive, path);
    if (plan.IsRun() && writer == AttachPlan::Writer::Archiver)
        QCOMPARE(plan.archiverPath, rar);
    QByteArray expected;
    if (bytes == QLatin1String("utf8"))
        expected = prepared.encoded.toUtf8();
    else if (bytes == QLatin1String("plain"))
        expected = archive::EncodeComment(prepared.text, prepared.runs, archive::EncodeStyle::Plain)
                       .toUtf8();
    else if (bytes == QLatin1String("codepage"))
        expected = archive::ConvertToOem(prepared.encoded);
    QCOMPARE(plan.bytes, expected);
    QCOMPARE(plan.plain, bytes == QLatin1String("plain"));
    // Without escape sequences exactly when plain; the colour is there otherwise.
    if (!expected.isEmpty())
        QCOMPARE(plan.bytes.contains("\x1b[1;31m"), !plan.plain);
    if (!expected.isEmpty()) {
        // The check is of exactly these bytes, against the format's limit.
        QCOMPARE(plan.check.size, expected.size());
        QCOMPARE(plan.check.limit, limit);
        QCOMPARE(plan.check.format, plan.formatName);
    }
    if (!message.isEmpty())
        QVERIFY2(plan.message.contains(message), qPrintable(plan.message));
    if (step == AttachPlan::Step::NeedsArchiver)
        QVERIFY2(plan.message.contains(QStringLiteral("rarlab")), qPrintable(plan.message));
}

// The plain-ZIP question answered afterwards makes the bytes the plan left
// unmade, and their check.
void TestAttachPlan::plainAnswerMakesTheZipBytes()
{
    QTemporaryDir dir;
    const QString path = makeArchive(dir, QStringLiteral("zip"));
    archive::ArchiverOnDemand none{QString()};
    const archive::PreparedComment prepared = redComment();
    AttachPlan plan = archive::PlanAttach(prepared, path, {none, WriterChoice::Automatic, {}});
    QCOMPARE(plan.step, AttachPlan::Step::NeedsPlainAnswer);
    QVERIFY(plan.bytes.isEmpty());
    archive::AnswerPlainZip(plan, prepared, true);
    QCOMPARE(plan.step, AttachPlan::Step::Run);
    QVERIFY(!plan.bytes.contains("\x1b[1;"));
    QVERIFY(plan.bytes.endsWith("red"));
    QCOMPARE(plan.check.size, plan.bytes.size());
    QCOMPARE(plan.check.limit, archive::ZipCommentLimit);
    QCOMPARE(plan.check.lostCount, 0);
}

QTEST_GUILESS_MAIN(TestAttachPlan)
#include "tst_attachplan.moc"
