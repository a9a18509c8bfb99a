// The ANSI import, the read-back's result and the export, on a comment
// document with scripted dialogs and message boxes.
#include "archive/codec/ansidecoder.h"
#include "archive/codec/commentencoder.h"
#include "archive/commentreadback.h"
#include "archive_shapes.h"
#include "editor/commentdocument.h"
#include "editor/commentlimits.h"
#include "editor/palette.h"
#include "files/ansiimport.h"
#include "files/rtfreader.h"
#include "files/rtfwriter.h"
#include "kit/commands.h"
#include "kit/files.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <unistd.h>

using archive::DecodedComment;
using editor::CommentDocument;

namespace
{

// The commands' context of the kit, and the comment-I/O context built from it
// as the window builds it.
struct Fixture : kit::Commands {
    // Built once, when the fixture is built; exportNeverOverItsSource builds another after setting
    // the last comment file rather than using this one.
    files::CommentIoContext io = context.commentIo();

    // Creates or truncates the file under the fixture's root folder and returns its full path,
    // which the tests then script as the file dialog's answer; the file is closed when the QFile
    // goes out of scope at the return.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

} // namespace

// Each slot ending in _data feeds the slot of the same name with rows, and QTest runs the test
// slot once per row.
class TestCommentIo : public QObject
{
    Q_OBJECT
private slots:
    void fillDocumentKeepsTextAndColours();
    void decodedCommentsOpenAgain_data();
    void decodedCommentsOpenAgain();
    void importAnsi_data();
    void importAnsi();
    void importCancelled();
    void readBackShown_data();
    void readBackShown();
    void exportWritesWhatTheArchiverGets_data();
    void exportWritesWhatTheArchiverGets();
    void exportRefusals();
    void exportNeverOverItsSource_data();
    void exportNeverOverItsSource();
};

// Decoded text and colours reach the document as they are, line breaks in
// their colours included: random comments through encoder, decoder and the
// document.
void TestCommentIo::fillDocumentKeepsTextAndColours()
{
    // The seed goes into every failure message, so a failing round can be replayed by fixing it
    // here.
    const quint32 seed = QRandomGenerator::system()->generate();
    QRandomGenerator random(seed);
    const QString alphabet = QStringLiteral("ab Яё\t");
    for (int round = 0; round < 100; ++round) {
        DecodedComment decoded;
        // bounded's upper bound is exclusive: 1 to 5 pieces, each in one palette colour.
        const int pieces = random.bounded(1, 6);
        for (int p = 0; p < pieces; ++p) {
            const editor::ColorValue colour =
                editor::Palette[std::size_t(random.bounded(editor::PaletteSize))].ColorValue;
            const int start = int(decoded.text.size());
            // One to seven items, each a CRLF with chance 1 in 4 or else one alphabet character,
            // so a piece is 1 to 14 QChars long and line breaks carry the piece's colour.
            for (int k = random.bounded(1, 8); k > 0; --k)
                decoded.text += random.bounded(4) == 0
                                    ? QStringLiteral("\r\n")
                                    : QString(alphabet.at(random.bounded(int(alphabet.size()))));
            const int length = int(decoded.text.size()) - start;
            // Neighbouring pieces of the same colour merge into one run, so the expected runs
            // never hold two adjacent runs of one colour; e.g. red "ab" then red "\r\n" give the
            // single run {0, 4, red}.
            if (!decoded.runs.empty() && decoded.runs.back().color == colour)
                decoded.runs.back().length += length;
            else
                decoded.runs.push_back({start, length, colour});
        }
        QTextDocument text;
        CommentDocument document(&text);
        // Text already in the document shows that FillDocument replaces the content instead of
        // adding to it.
        QTextCursor(&text).insertText(QStringLiteral("old text"));
        files::FillDocument(decoded, text);
        const QByteArray context =
            "seed " + QByteArray::number(seed) + ", round " + QByteArray::number(round);
        QVERIFY2(document.Text() == decoded.text, context.constData());
        QVERIFY2(document.ColorRuns() == decoded.runs, context.constData());
        // And back through the encoder and the decoder.
        const DecodedComment again =
            archive::AnsiDecoder().Decode(archive::ConvertToOem(archive::EncodeComment(document)),
                                          archive::AnsiSource::ArchiveComment);
        QVERIFY2(again.text == decoded.text && again.runs == decoded.runs, context.constData());
    }
}

// Whatever an archive's comment decodes to, saved as a comment file (as
// --extract and the window save it), opens again: the decoder keeps to the
// limits the comment file's reader holds.
void TestCommentIo::decodedCommentsOpenAgain_data()
{
    QTest::addColumn<QByteArray>("piece"); // repeated up to the largest comment
    QTest::newRow("cursor moves in one line") << QByteArray("\x1b[80C");
    QTest::newRow("lines of cursor moves")
        << QByteArray("\x1b[1;31m") + QByteArray("\x1b[80C").repeated(60) + "\r\n";
    QTest::newRow("line breaks") << QByteArray("\n");
    QTest::newRow("short coloured lines") << QByteArray("\x1b[1;32mab\x1b[1;33mc\r\n");
}

void TestCommentIo::decodedCommentsOpenAgain()
{
    QFETCH(QByteArray, piece);
    // Integer division keeps the input at or under MaxCommentFileSize; for the 5-byte ESC[80C it
    // is floor(MaxCommentFileSize / 5) copies, at most 4 bytes short of the limit.
    const QByteArray bytes = piece.repeated(archive::MaxCommentFileSize / piece.size());
    QString error;
    const std::optional<DecodedComment> decoded =
        files::DecodeArchiveComment(bytes, QStringLiteral("a.rar"), &error);
    QVERIFY(decoded);
    QTextDocument document;
    files::FillDocument(*decoded, document);
    files::RtfContent content;
    // The document written as RTF must parse again, and the parser's error text is shown if it
    // does not.
    QVERIFY2(files::ParseRtf(files::WriteRtf(document), content, &error), qPrintable(error));
    // The comparison turns the decoded CRLF breaks into "\n" before comparing with the parsed
    // text.
    QCOMPARE(content.text,
             QString(decoded->text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TestCommentIo::importAnsi_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<none>": no file at all
    QTest::addColumn<bool>("loaded");
    // Replaced by the real path in importAnsi before the comparison.
    QTest::addColumn<QStringList>("messages"); // %P: the file's path
    QTest::newRow("coloured") << QByteArray("\x1b[4C\x1b[1;31mred\x1b[0m") << true << QStringList();
    // The clear-screen and the trailing background change are dropped and counted; the text still
    // loads.
    QTest::newRow("dropped sequences")
        << QByteArray("\x1b[2Jtext\x1b[44m") << true
        << QStringList{"Часть оформления не перенесена: пропущено управляющих последовательностей "
                       "и символов: 2. Кодировка текста: UTF-8."};
    // 4 096 lines of 62 characters.
    QTest::newRow("largest") << QByteArray(archive::MaxCommentFileSize / 64, 'x')
                                    .replace("x", QByteArray(62, 'x') + "\r\n")
                             << true << QStringList();
    // One character over MaxCommentLineLength still loads, with a message about the split line.
    QTest::newRow("a line past the longest")
        << QByteArray(editor::MaxCommentLineLength + 1, 'x') + "\r\nnext" << true
        << QStringList{"Часть оформления не перенесена: строк длиннее 4096 символов разбито по 80 "
                       "символов, как их переносит консоль: 1. Кодировка текста: UTF-8."};
    // One byte over the limit is refused before anything reaches the editor.
    QTest::newRow("too large") << QByteArray(archive::MaxCommentFileSize + 1, 'x') << false
                               << QStringList{"Файл \"%P\" больше 256 КБ, предела комментария "
                                              "архива RAR; он не открыт."};
    // Control sequences and a bell decode to no text, so the file is refused like an empty one.
    QTest::newRow("nothing to show") << QByteArray("\x1b[2J\x1b[1;31m\x07") << false
                                     << QStringList{"В файле \"%P\" нет текста комментария."};
    QTest::newRow("empty file") << QByteArray() << false
                                << QStringList{"В файле \"%P\" нет текста комментария."};
    QTest::newRow("missing") << QByteArray("<none>") << false
                             << QStringList{"Не удалось открыть файл \"%P\".\r\nФайл не найден."};
}

void TestCommentIo::importAnsi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    QFETCH(QStringList, messages);
    Fixture f;
    // With "before" in the editor, a refused import can be seen to leave the editor as it was.
    QTextCursor(&f.text).insertText(QStringLiteral("before"));
    const QString path = bytes == "<none>" ? f.root.filePath(QStringLiteral("none.ans"))
                                           : f.write(QStringLiteral("art.ans"), bytes);
    f.fileDialogs.answers = {path};
    QCOMPARE(files::ImportAnsi(f.io), loaded);
    for (QString& message : messages)
        message.replace(QStringLiteral("%P"), path);
    QCOMPARE(f.prompts.prompts(), messages);
    // The import asks for exactly one file, with the filter in the dialog's pipe-separated
    // label|patterns form.
    QCOMPARE(f.fileDialogs.requests.size(), 1);
    QCOMPARE(f.fileDialogs.requests[0].filter,
             QStringLiteral("Файлы ANSI (*.ans;*.asc;*.txt;*.nfo;*.diz)|"
                            "*.ans;*.asc;*.txt;*.nfo;*.diz|"
                            "Все файлы (*.*)|*.*"));
    // A loaded file gives exactly what decoding its bytes as a file gives, so the import adds
    // nothing to the decoder's text.
    if (loaded)
        QCOMPARE(f.document.Text(),
                 archive::AnsiDecoder().Decode(bytes, archive::AnsiSource::File).text);
    else
        QCOMPARE(f.document.Text(), QStringLiteral("before"));
    QVERIFY(f.dialogs.DialogFile().isEmpty());
}

void TestCommentIo::importCancelled()
{
    Fixture f;
    QTextCursor(&f.text).insertText(QStringLiteral("before"));
    // No file dialog answer is scripted, and the import takes that as a cancel.
    QVERIFY(!files::ImportAnsi(f.io));
    QCOMPARE(f.prompts.prompts(), QStringList{"Загрузка отменена пользователем!"});
    QCOMPARE(f.document.Text(), QStringLiteral("before"));
}

void TestCommentIo::readBackShown_data()
{
    // Statuses travel as int, since a QTest column needs a type known to QMetaType.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // the editor's afterwards
    QTest::addColumn<int>("style");    // of the one message, 0 for none
    using Status = archive::ReadBack::Status;
    // The ESC[4C at the start of each line does not reach the text: the expected editor text has
    // no leading spaces.
    QTest::newRow("comment") << int(Status::Comment)
                             << QByteArray("\x1b[4C\x1b[1;32m\xd0\xaf\r\n\x1b[4Cb\x1b[0m")
                             << QStringLiteral("Я\r\nb") << 0;
    // A Comment status whose bytes decode to nothing is an error, and the editor keeps "before".
    QTest::newRow("nothing but sequences")
        << int(Status::Comment) << QByteArray("\x1b[4C\x1b[1;32m") << "before" << kit::box::Error;
    QTest::newRow("no comment") << int(Status::NoComment) << QByteArray() << "before"
                                << kit::box::Notice;
    QTest::newRow("too large") << int(Status::TooLarge) << QByteArray() << "before"
                               << kit::box::Error;
    QTest::newRow("archiver failed")
        << int(Status::ArchiverFailed) << QByteArray() << "before" << kit::box::Error;
}

void TestCommentIo::readBackShown()
{
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, style);
    Fixture f;
    QTextCursor(&f.text).insertText(QStringLiteral("before"));
    // The read-back result is built by hand; exit code 6 only gives the failure messages an
    // outcome to report.
    archive::ReadBack result;
    result.status = archive::ReadBack::Status(status);
    result.bytes = bytes;
    result.outcome.kind = archive::ArchiverOutcome::Kind::ExitCode;
    result.outcome.exitCode = 6;
    const QString archive = QStringLiteral("/a/b.rar");
    // ShowReadBack returns true only when it fills the editor without any message.
    QCOMPARE(files::ShowReadBack(f.io, result, archive), style == 0);
    QCOMPARE(f.document.Text(), text);
    QCOMPARE(f.prompts.shown.size(), style == 0 ? 0 : 1);
    if (style != 0) {
        QCOMPARE(f.prompts.shown[0].style, style);
        // Only the no-comment message is compared in full; the others need only name the archive.
        if (result.status == archive::ReadBack::Status::NoComment)
            QCOMPARE(f.prompts.shown[0].prompt, QStringLiteral("В архиве нет комментария."));
        else
            QVERIFY(f.prompts.shown[0].prompt.contains(archive));
    }
}

void TestCommentIo::exportWritesWhatTheArchiverGets_data()
{
    QTest::addColumn<int>("answer"); // to the encoding question
    QTest::addColumn<bool>("cp866");
    QTest::addColumn<QString>("name"); // as given in the dialog
    // Yes writes UTF-8 and No writes code page 866; the third row checks that a name without an
    // extension gets ".ans" and so meets the older export.
    QTest::newRow("UTF-8") << int(platform::AnswerYes) << false << "out.ans";
    QTest::newRow("code page 866") << int(platform::AnswerNo) << true << "out.ans";
    QTest::newRow("no extension: .ans") << int(platform::AnswerYes) << false << "out";
    QTest::newRow("cancel") << int(platform::AnswerCancel) << false << "out.ans";
}

void TestCommentIo::exportWritesWhatTheArchiverGets()
{
    QFETCH(int, answer);
    QFETCH(bool, cp866);
    QFETCH(QString, name);
    // The encoding question is asked only when the archiver's comment code page is UTF-8 (65001).
    if (platform::codepage::CommentCodePage() != 65001)
        QSKIP("the archiver's comment is in the OEM code page here: nothing to choose");
    Fixture f;
    QTextCursor cursor(&f.text);
    QTextCharFormat red;
    // The colour the test calls red, which the code page 866 row expects back as ESC[1;31m.
    red.setForeground(editor::ToQColor(0x0000FF));
    cursor.insertText(QStringLiteral("Привет"), red);
    // An older file at the target makes the export ask about replacing it first.
    const QString path = f.write(QStringLiteral("out.ans"), "an older export");
    f.fileDialogs.answers = {f.root.filePath(name)};
    // Prompt answers are taken in order: the replace question first, then the encoding.
    f.prompts.answers = {platform::AnswerYes, answer}; // replace it; the encoding
    files::ExportComment(f.io);

    // Two prompts on a normal export (replace, encoding); a cancel adds a third, the cancelled
    // message.
    QCOMPARE(f.prompts.shown.size(), answer == platform::AnswerCancel ? 3 : 2);
    QVERIFY(f.prompts.shown[0].prompt.contains(path));
    QCOMPARE(f.prompts.shown[1].style, kit::box::QuestionCancel);
    // Its buttons say what they write.
    QCOMPARE(f.prompts.shown[1].buttons,
             QStringList({QStringLiteral("&UTF-8"), QStringLiteral("&Кодовая страница 866")}));
    // The name typed without an extension is never created as such.
    QVERIFY(!QFileInfo::exists(f.root.filePath(QStringLiteral("out"))));
    if (answer == platform::AnswerCancel) {
        QCOMPARE(kit::readFile(path), QByteArray("an older export"));
        QCOMPARE(f.prompts.prompts().last(),
                 QStringLiteral("Сохранение данных отменено пользователем!"));
        return;
    }
    if (cp866)
        // ESC[4C ESC[1;31m П р и в е т ESC[0m in code page 866.
        QCOMPARE(kit::readFile(path),
                 QByteArray("\x1b[4C\x1b[1;31m") + QByteArray::fromHex("8fe0a8a2a5e2") + "\x1b[0m");
    else
        QCOMPARE(kit::readFile(path), archive::ConvertToOem(archive::EncodeComment(f.document)));
    QCOMPARE(f.fileDialogs.requests[0].filter,
             QStringLiteral("Комментарий ANSI (*.ans)|*.ans|Текст (*.txt)|*.txt"));
    // What is written reads back as it was.
    const DecodedComment decoded =
        archive::AnsiDecoder().Decode(kit::readFile(path), archive::AnsiSource::File);
    QCOMPARE(decoded.text, f.document.Text());
    QVERIFY(decoded.runs == f.document.ColorRuns());
}

void TestCommentIo::exportRefusals()
{
    Fixture f;
    // An empty document is refused before any file dialog opens.
    files::ExportComment(f.io); // empty
    QCOMPARE(f.prompts.prompts(), QStringList{"Невозможно экспортировать пустой комментарий!"});
    QVERIFY(f.fileDialogs.requests.isEmpty());

    QTextCursor(&f.text).insertText(QStringLiteral("x"));
    const QString path = f.write(QStringLiteral("keep.txt"), "kept");
    f.fileDialogs.answers = {path};
    // Declining the replace question leaves the existing file untouched and reports the cancel.
    f.prompts.answers = {platform::AnswerNo}; // do not replace
    files::ExportComment(f.io);
    QCOMPARE(kit::readFile(path), QByteArray("kept"));
    QCOMPARE(f.prompts.prompts().last(),
             QStringLiteral("Сохранение данных отменено пользователем!"));

    // A folder in place of the file: refused with the reason.
    f.prompts.shown.clear();
    const QString folder = f.root.filePath(QStringLiteral("folder.ans"));
    QVERIFY(QDir().mkdir(folder));
    f.fileDialogs.answers = {folder};
    // Both questions answered yes, so the refusal comes from the folder itself, and the error
    // message names it.
    f.prompts.answers = {platform::AnswerYes, platform::AnswerYes};
    files::ExportComment(f.io);
    QCOMPARE(f.prompts.shown.last().style, kit::box::Error);
    QVERIFY(f.prompts.shown.last().prompt.contains(folder));
}

// The export never writes over what the comment comes from: an archive
// (whose comment the window reads) or the comment file saved last, under any
// name of theirs. Nothing is asked; the file stays as it was.
void TestCommentIo::exportNeverOverItsSource_data()
{
    // Relative to the fixture's root; the test joins it to the root path before scripting the
    // dialog.
    QTest::addColumn<QString>("target");  // as the dialog gives it
    QTest::addColumn<QString>("changed"); // the file that must stay
    QTest::addColumn<QString>("reason");

    QTest::newRow("an archive") << "archive.zip"
                                << "archive.zip"
                                << "архив ZIP";
    // link.ans is a symbolic link to archive.zip, so the target must be resolved through the link.
    QTest::newRow("an archive through a link") << "link.ans"
                                               << "archive.zip"
                                               << "архив ZIP";
    QTest::newRow("the comment file") << "saved.mcw"
                                      << "saved.mcw"
                                      << "файл этого комментария";
    // hard.txt is a second name for the saved file's data, created with link() below.
    QTest::newRow("the comment file, hard linked") << "hard.txt"
                                                   << "saved.mcw"
                                                   << "файл этого комментария";
    // deep points to sub/inner, so the system resolves deep/.. to sub and the target is
    // sub/saved.mcw; joining the path textually would give root/saved.mcw, which this row never
    // creates.
    QTest::newRow("the comment file through a folder link and ..") << "deep/../saved.mcw"
                                                                   << "sub/saved.mcw"
                                                                   << "файл этого комментария";
}

void TestCommentIo::exportNeverOverItsSource()
{
    QFETCH(QString, target);
    QFETCH(QString, changed);
    QFETCH(QString, reason);
    Fixture f;
    QTextCursor(&f.text).insertText(QStringLiteral("x"));
    const QDir root(f.root.path());
    // A real ZIP archive from archiveshapes, so the target is recognised as a ZIP by its content.
    f.write(QStringLiteral("archive.zip"), archiveshapes::Zip("old"));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("archive.zip")),
                        root.filePath(QStringLiteral("link.ans"))));
    // "deep" is sub/inner: the system's ".." after it is "sub".
    QVERIFY(root.mkpath(QStringLiteral("sub/inner")));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("sub/inner")),
                        root.filePath(QStringLiteral("deep"))));
    // Only the folder-link row puts the saved file under sub.
    const QString savedName =
        changed == QLatin1String("sub/saved.mcw") ? changed : QStringLiteral("saved.mcw");
    const QString saved = f.write(savedName, "{\\rtf1 saved}");
    // POSIX hard link; 0 means it was made.
    QVERIFY(::link(QFile::encodeName(saved).constData(),
                   QFile::encodeName(root.filePath(QStringLiteral("hard.txt"))).constData()) == 0);
    // Marks the saved file as the comment file saved last, which the export must then refuse to
    // write over.
    settings::SetLastComment(f.settings, saved);
    files::CommentIoContext io = f.context.commentIo();
    // Read before the export so the file can be shown unchanged afterwards.
    const QByteArray before = kit::readFile(root.filePath(changed));

    f.fileDialogs.answers = {root.filePath(target)};
    // Both answers are yes, so had the export asked anything it would have gone ahead; exactly one
    // shown prompt, the error, proves it asked nothing.
    f.prompts.answers = {platform::AnswerYes, platform::AnswerYes};
    files::ExportComment(io);
    QCOMPARE(f.prompts.shown.size(), 1);
    QCOMPARE(f.prompts.shown.last().style, kit::box::Error);
    QVERIFY2(f.prompts.shown.last().prompt.contains(reason),
             qPrintable(f.prompts.shown.last().prompt));
    QCOMPARE(kit::readFile(root.filePath(changed)), before);
}

// Creates the application object and runs every private slot of TestCommentIo in declaration
// order.
QTEST_MAIN(TestCommentIo)
#include "tst_commentio.moc"
