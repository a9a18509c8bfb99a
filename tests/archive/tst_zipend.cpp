// Which end record of a ZIP archive is its end, judged by real readers:
// archives made by Python's zipfile and Info-ZIP's zip, and bytes crafted
// from them (two end records, a fake one inside a comment, saturated sizes,
// a self-extractor's program put in front with cat), read by the program
// (recognition and the read-back --show uses) and by zipfile and unzip -z.
#include "archive/archiveformat.h"
#include "archive/commentreadback.h"
#include "archive/zipcomment.h"
#include "kit/archives.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using archive::ReadBack;

Q_DECLARE_METATYPE(archive::ReadBack::Status)

namespace
{

// An end-of-central-directory record.
struct End {
    quint16 disk = 0;
    quint16 directoryDisk = 0;
    quint16 entriesHere = 0;
    quint16 entries = 0;
    quint32 size = 0;
    quint32 offset = 0;
    QByteArray comment;
    int commentLength = -1; // the comment's own length unless set

    QByteArray Bytes() const
    {
        QByteArray bytes("PK\x05\x06", 4);
        auto put16 = [&bytes](quint16 value) {
            char le[2];
            qToLittleEndian(value, le);
            bytes.append(le, 2);
        };
        auto put32 = [&bytes](quint32 value) {
            char le[4];
            qToLittleEndian(value, le);
            bytes.append(le, 4);
        };
        put16(disk);
        put16(directoryDisk);
        put16(entriesHere);
        put16(entries);
        put32(size);
        put32(offset);
        put16(quint16(commentLength >= 0 ? commentLength : comment.size()));
        return bytes + comment;
    }
};

// An archive as zipfile or zip wrote it: its bytes up to the end record, and
// the record.
struct Made {
    QByteArray body;
    End end;
};

// Three small entries A, B and C, written by zipfile (or by zip with -fz, for
// the ZIP64 records), without a comment.
Made make(const QDir& dir, bool zip64)
{
    const QString path = dir.filePath(QStringLiteral("made.zip"));
    if (zip64) {
        for (const char* name : {"A", "B", "C"})
            kit::writeFile(dir.filePath(QLatin1String(name)), QByteArray(name).repeated(300));
        if (!kit::run(QStringLiteral("zip"),
                      {QStringLiteral("-qfz"), path, QStringLiteral("A"), QStringLiteral("B"),
                       QStringLiteral("C")},
                      {}, dir.path())
                 .ok())
            return {};
    } else {
        const QString script =
            QStringLiteral("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    for name in 'ABC':\n"
                           "        z.writestr(name, name * 300)\n");
        if (!kit::run(kit::python(), {QStringLiteral("-c"), script, path}).ok())
            return {};
    }
    const QByteArray bytes = kit::readFile(path);
    const qsizetype at = bytes.lastIndexOf("PK\x05\x06");
    Made made;
    made.body = bytes.left(at);
    made.end.entriesHere = qFromLittleEndian<quint16>(bytes.constData() + at + 8);
    made.end.entries = qFromLittleEndian<quint16>(bytes.constData() + at + 10);
    made.end.size = qFromLittleEndian<quint32>(bytes.constData() + at + 12);
    made.end.offset = qFromLittleEndian<quint32>(bytes.constData() + at + 16);
    return made;
}

// The central directory of `made` with only its first and last entries.
QByteArray firstAndLast(const Made& made)
{
    const QByteArray directory = made.body.mid(made.end.offset, made.end.size);
    QList<QByteArray> entries;
    for (qsizetype at = 0; at + 46 <= directory.size();) {
        const qsizetype length = 46 + qFromLittleEndian<quint16>(directory.constData() + at + 28) +
                                 qFromLittleEndian<quint16>(directory.constData() + at + 30) +
                                 qFromLittleEndian<quint16>(directory.constData() + at + 32);
        entries << directory.mid(at, length);
        at += length;
    }
    return entries.first() + entries.last();
}

// The archive of `shape` built from `made`.
QByteArray build(const QString& shape, const Made& made)
{
    End end = made.end;
    const QByteArray& body = made.body;
    if (shape == QLatin1String("plain") || shape == QLatin1String("zip64"))
        return body + end.Bytes();
    if (shape == QLatin1String("commented")) {
        end.comment = "\x1b[1;31mhello\x1b[0m\r\n";
        return body + end.Bytes();
    }
    if (shape == QLatin1String("self-extractor by cat")) {
        end.comment = "sfx";
        QByteArray program = "#!/bin/sh\necho self-extracting\nexit 0\n";
        return program + QByteArray(4000, '\0') + body + end.Bytes();
    }
    if (shape == QLatin1String("zeroed second end record"))
        return body + end.Bytes() + End().Bytes();
    if (shape.startsWith(QLatin1String("second directory"))) {
        // The comment holds a directory of A and C and its own end record,
        // and more after it.
        const QByteArray second = firstAndLast(made);
        End inner;
        inner.entries = inner.entriesHere = 2;
        inner.size = quint32(second.size());
        inner.offset = quint32(body.size() + 22);
        end.comment = second + inner.Bytes();
        if (shape.endsWith(QLatin1String("and more")))
            end.comment += "more";
        return body + end.Bytes();
    }
    if (shape == QLatin1String("empty end record in the comment")) {
        end.comment = "fake " + End().Bytes();
        return body + end.Bytes();
    }
    if (shape == QLatin1String("copied end record in the comment")) {
        end.comment = "fake " + made.end.Bytes();
        return body + end.Bytes();
    }
    if (shape == QLatin1String("sizes 0xFFFFFFFF")) {
        end.size = end.offset = 0xFFFFFFFF;
        end.comment = "saturated";
        return body + end.Bytes();
    }
    if (shape == QLatin1String("entry counts differ")) {
        end.entriesHere = 2;
        end.comment = "counts";
        return body + end.Bytes();
    }
    if (shape == QLatin1String("comment past the end")) {
        end.comment = "cut";
        end.commentLength = 10;
        return body + end.Bytes();
    }
    if (shape == QLatin1String("bytes after the comment")) {
        end.comment = "trailed";
        return body + end.Bytes() + "junk";
    }
    if (shape == QLatin1String("signature cut at the end")) {
        end.comment = QByteArray("PK\x05\x06xx", 6);
        return body + end.Bytes();
    }
    if (shape == QLatin1String("second volume")) {
        end.disk = end.directoryDisk = 1;
        end.comment = "volume";
        return body + end.Bytes();
    }
    if (shape == QLatin1String("directory not where it is said")) {
        end.offset += 3;
        end.size -= 3;
        return body + end.Bytes();
    }
    return {};
}

} // namespace

class TestZipEnd : public QObject
{
    Q_OBJECT
private slots:
    void readers_data();
    void readers();
    void sameCostForAnyNumberOfEntries();
};

void TestZipEnd::readers_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<ReadBack::Status>("status"); // what the read-back gives
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<bool>("ambiguous");
    QTest::addColumn<QString>("detail"); // of the read-back's message, or why not to write

    using S = ReadBack::Status;
    const QByteArray none;
    QTest::newRow("zipfile") << "plain" << S::NoComment << none << false << "";
    QTest::newRow("comment") << "commented" << S::Comment
                             << QByteArray("\x1b[1;31mhello\x1b[0m\r\n") << false << "";
    QTest::newRow("ZIP64 by zip -fz") << "zip64" << S::NoComment << none << false << "";
    QTest::newRow("self-extractor by cat")
        << "self-extractor by cat" << S::Comment << QByteArray("sfx") << false << "";
    // Both readers take the last end record: an empty archive, no comment.
    QTest::newRow("zeroed second end record")
        << "zeroed second end record" << S::NoComment << none << true << "две записи";
    QTest::newRow("second directory in the comment")
        << "second directory in the comment" << S::NoComment << none << true << "две записи";
    QTest::newRow("second directory and more")
        << "second directory and more" << S::NoComment << none << true << "две записи";
    QTest::newRow("empty end record in the comment")
        << "empty end record in the comment" << S::NoComment << none << true << "две записи";
    // The last record's directory is not there (zipfile refuses it; unzip
    // shifts it back and shows no comment).
    QTest::newRow("copied end record in the comment")
        << "copied end record in the comment" << S::NotArchive << none << false
        << "другая запись конца каталога";
    QTest::newRow("sizes 0xFFFFFFFF")
        << "sizes 0xFFFFFFFF" << S::NotArchive << none << false << "ZIP64";
    QTest::newRow("entry counts differ")
        << "entry counts differ" << S::Comment << QByteArray("counts") << false << "";
    QTest::newRow("comment past the end")
        << "comment past the end" << S::Comment << QByteArray("cut") << false << "";
    QTest::newRow("bytes after the comment") << "bytes after the comment" << S::Comment
                                             << QByteArray("trailed") << false << "лишние байты: 4";
    QTest::newRow("signature cut at the end")
        << "signature cut at the end" << S::Comment << QByteArray("PK\x05\x06xx", 6) << false << "";
    QTest::newRow("second volume")
        << "second volume" << S::Comment << QByteArray("volume") << false << "часть 2";
    QTest::newRow("directory not where it is said")
        << "directory not where it is said" << S::NotArchive << none << false
        << "не начинается там";
}

void TestZipEnd::readers()
{
    QFETCH(QString, shape);
    QFETCH(ReadBack::Status, status);
    QFETCH(QByteArray, comment);
    QFETCH(bool, ambiguous);
    QFETCH(QString, detail);
    if (!kit::haveZipTools())
        QSKIP(kit::NoZipTools);
    QTemporaryDir dir;
    const Made made = make(QDir(dir.path()), shape == QLatin1String("zip64"));
    QVERIFY(!made.body.isEmpty());
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    QVERIFY(kit::writeFile(path, build(shape, made)));

    // The read-back, as --show and the window read a comment.
    const ReadBack read = archive::ReadArchiveComment(QString(), path, dir.path());
    QCOMPARE(read.status, status);
    QCOMPARE(read.bytes, comment);
    const QString message = read.Message(path);
    QVERIFY2(status != ReadBack::Status::NotArchive || message.contains(detail),
             qPrintable(message));

    // The end record, and whether a comment may be written in its place.
    const archive::Recognition found = archive::RecogniseArchive(path);
    QCOMPARE(found.IsArchive(), status != ReadBack::Status::NotArchive);
    if (found.IsArchive()) {
        QCOMPARE(found.zipEnd->comment, comment);
        QCOMPARE(found.zipEnd->ambiguous, ambiguous);
        QVERIFY2(found.zipEnd->refuseWriting.contains(detail),
                 qPrintable(found.zipEnd->refuseWriting));
        QCOMPARE(found.zipEnd->refuseWriting.isEmpty(), detail.isEmpty());
        QCOMPARE(found.zipEnd->zip64, shape == QLatin1String("zip64"));
    }

    // The readers: where zipfile reads the archive, its comment is the one
    // read here; so is unzip -z's (ESC shown as ^[, line ends as LF).
    const QJsonObject zipfile = kit::zipEntries(path);
    const kit::Ran unzip = kit::run(QStringLiteral("unzip"), {QStringLiteral("-zq"), path});
    if (found.IsArchive()) {
        if (!zipfile.isEmpty())
            QCOMPARE(
                QByteArray::fromHex(zipfile.value(QStringLiteral("comment")).toString().toLatin1()),
                comment);
        if (unzip.ok())
            QCOMPARE(unzip.out.trimmed(),
                     QByteArray(comment).replace("\x1b", "^[").replace("\r\n", "\n").trimmed());
        // What is read here, at least one of them reads.
        QVERIFY(!zipfile.isEmpty() || unzip.ok() ||
                unzip.err.contains("zipfile comment truncated"));
    } else {
        // What is refused here, zipfile refuses, or unzip finds no sound archive.
        const kit::Ran tested = kit::run(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
        QVERIFY(zipfile.isEmpty() || !tested.ok());
    }

    // Writing a comment: refused, the archive untouched, where the record is
    // not certain; elsewhere the readers read the new comment from it.
    if (!found.IsArchive())
        return;
    const QByteArray before = kit::readFile(path);
    QString error;
    const bool written = archive::WriteZipComment(path, "new", &error);
    QCOMPARE(written, detail.isEmpty());
    if (!written) {
        QVERIFY2(error.contains(detail), qPrintable(error));
        QCOMPARE(kit::readFile(path), before);
        return;
    }
    const archive::Recognition again = archive::RecogniseArchive(path);
    QVERIFY(again.IsArchive());
    QCOMPARE(again.zipEnd->comment, QByteArray("new"));
    const QJsonObject zipfileAfter = kit::zipEntries(path);
    if (!zipfile.isEmpty()) {
        QCOMPARE(zipfileAfter.value(QStringLiteral("comment")).toString(),
                 QStringLiteral("6e6577"));
        QCOMPARE(zipfileAfter.value(QStringLiteral("entries")),
                 zipfile.value(QStringLiteral("entries")));
    }
    if (unzip.ok())
        QCOMPARE(kit::run(QStringLiteral("unzip"), {QStringLiteral("-zq"), path}).out.trimmed(),
                 QByteArray("new"));
}

// The read costs the same whatever the number of entries: only the file's
// last bytes, where the end records are, and the first header's signature. A source that counts
// what it hands out stands for a directory of a million entries.
void TestZipEnd::sameCostForAnyNumberOfEntries()
{
    class Counting final : public archive::ByteSource
    {
    public:
        Counting(QByteArray tail, qint64 directory, qint64 size)
            : m_tail(std::move(tail)), m_directory(directory), m_size(size)
        {
        }
        qint64 Size() const override { return m_size; }
        // Zeros, but for the end record and the first entry's signature.
        QByteArray Read(qint64 offset, qint64 length) override
        {
            length = std::min(length, m_size - offset);
            if (offset < 0 || length <= 0)
                return {};
            read += length;
            QByteArray bytes(length, '\0');
            auto overlay = [&](qint64 at, const QByteArray& what) {
                for (qsizetype i = 0; i < what.size(); ++i)
                    if (at + i >= offset && at + i < offset + length)
                        bytes[at + i - offset] = what[i];
            };
            overlay(m_directory, QByteArray("PK\x01\x02"));
            overlay(m_size - m_tail.size(), m_tail);
            return bytes;
        }
        qint64 read = 0;

    private:
        QByteArray m_tail;
        qint64 m_directory;
        qint64 m_size;
    };
    qint64 costs[2] = {};
    const quint32 counts[2] = {1, 60000};
    for (int i = 0; i < 2; ++i) {
        End end;
        end.entries = end.entriesHere = quint16(counts[i]);
        end.size = counts[i] * 80;
        end.offset = 1000000 + counts[i] * 100;
        const QByteArray tail = end.Bytes();
        Counting source(tail, end.offset, end.offset + end.size + tail.size());
        QString problem;
        const std::optional<archive::ZipEnd> found = archive::FindZipEnd(source, &problem);
        QVERIFY2(found, qPrintable(problem));
        QCOMPARE(found->entries, counts[i]);
        costs[i] = source.read;
    }
    QCOMPARE(costs[1], costs[0]);
    // The last 128 KiB (the record, and room for one before it) and a few
    // bytes more.
    QVERIFY(costs[0] <= 2 * (22 + 65535) + 1 + 64);
}

QTEST_GUILESS_MAIN(TestZipEnd)
#include "tst_zipend.moc"
