// The comment-file commands with the real settings files, file system and RTF
// codec in a temporary home and scripted dialogs and message boxes: on a
// comment document of their own, and through the main window's menus and
// toolbar.
#include "app/mainwindow.h"
#include "app/statuspanel.h"
#include "editor/commenteditor.h"
#include "editor/palette.h"
#include "files/commentfiles.h"
#include "files/recentfiles.h"
#include "kit/archives.h"
#include "kit/commands.h"
#include "kit/files.h"
#include "kit/rawfiles.h"
#include "kit/window.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/filesystemservice.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <sys/stat.h>

using app::MainWindow;

namespace
{

qint32 savedCounter(settings::Store& settings)
{
    return settings.ReadNumber(settings::UserScope, settings::SettingsKey(),
                               settings::SaveCounterValue());
}

QString lastProj(settings::Store& settings)
{
    return settings.ReadString(settings::UserScope, settings::SettingsKey(),
                               settings::LastCommentValue());
}

// The comment-file commands on a comment document of their own, over the
// kit's services in `home`, run as the main window runs them.
struct Session : kit::Commands {
    explicit Session(const QString& homeFolder) : kit::Commands(homeFolder) {}

    files::CommentFilesContext comments = context.commentFiles();

    // The start-up: the file-system service, then the restore of the comment
    // saved last or, in its place, the file named on the command line.
    bool load(const QString& named = QString())
    {
        if (!fso.CreateFileSystem())
            return false;
        // The window shows the start-up's message once it is up.
        if (const files::Note note = app::LoadStartComment(context, named); !note.text.isEmpty())
            prompts.AppMsgBox(note.text, note.style);
        return true;
    }
    void open() { files::OpenComment(comments); }
    void save() { files::SaveComment(comments); }

    editor::CommentDocument& model() { return document; }
    qint32 savedCounter() { return ::savedCounter(settings); }
    QString lastProj() { return ::lastProj(settings); }
    void type(const QString& typed) { document.cursor().insertText(typed); }
    QString defaultName(int request) { return fileDialogs.requests.at(request).fileName; }
};

// One run of the program: the main window over the kit's services in `home`.
struct Run : kit::Window {
    explicit Run(const QString& homeFolder) : kit::Window(homeFolder) {}

    QString lastProj() { return ::lastProj(settings); }
    QString defaultName(int request) { return fileDialogs.requests.at(request).fileName; }
};

const QString SaveCancelled = QStringLiteral("Сохранение данных отменено пользователем!");

} // namespace

class TestCommentFiles : public QObject
{
    Q_OBJECT
private slots:
    void defaultNames_data();
    void defaultNames();
    void saveThenRestoreAtNextStart();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void emptyCommentIsRefused();
    void openReplacesTheCommentAndNormalises();
    void openFailures_data();
    void openFailures();
    void failedSaveKeepsTheOldFile();
    void restoreOfAMissingFileIsSilent();
    void fileNamedAtStart_data();
    void fileNamedAtStart();
    void restoreLoadsOnlyAFullPath_data();
    void restoreLoadsOnlyAFullPath();
    void specialTargetsAreRefused_data();
    void specialTargetsAreRefused();
    void lastSavedIsRememberedAfterTheWrite_data();
    void lastSavedIsRememberedAfterTheWrite();
    void changedCommentIsNotLost_data();
    void changedCommentIsNotLost();
    void unchangedCommentClosesAtOnce();
    void dialogNames_data();
    void dialogNames();
    void startNoteComesOverTheWindow();
    void recentFilesKeepTheLatest();
    void openingANamedFile_data();
    void openingANamedFile();
    void recentListOpensItsFiles();
    void droppedFiles_data();
    void droppedFiles();
};

void TestCommentFiles::defaultNames_data()
{
    QTest::addColumn<int>("stored"); // -2: no setting at all
    QTest::addColumn<int>("cancels");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("written");
    QTest::newRow("first start") << -2 << 0 << "Новый0.mcw" << 0;
    QTest::newRow("cancel twice, then save") << -2 << 2 << "Новый2.mcw" << 2;
    QTest::newRow("stored 7") << 7 << 0 << "Новый8.mcw" << 8;
    QTest::newRow("largest number does not wrap")
        << 2147483647 << 0 << "Новый2147483647.mcw" << 2147483647;
}

void TestCommentFiles::defaultNames()
{
    QFETCH(int, stored);
    QFETCH(int, cancels);
    QFETCH(QString, proposed);
    QFETCH(int, written);
    QTemporaryDir home;
    Session run(home.path());
    if (stored != -2)
        run.settings.WriteNumber(settings::UserScope, settings::SettingsKey(),
                                 settings::SaveCounterValue(), stored);
    QVERIFY(run.load());
    run.type("x");
    for (int i = 0; i < cancels; ++i)
        run.fileDialogs.answers << QString();
    const QString target = home.filePath("comment"); // saved as typed: no extension added
    run.fileDialogs.answers << target;
    for (int i = 0; i <= cancels; ++i)
        run.save();
    QCOMPARE(run.defaultName(cancels), proposed);
    QCOMPARE(run.fileDialogs.requests.at(cancels).filter, files::CommentFileFilter());
    QCOMPARE(run.prompts.prompts(), QStringList(QList<QString>(cancels, SaveCancelled)));
    QCOMPARE(run.savedCounter(), written);
    QCOMPARE(run.lastProj(), target);
    QVERIFY(QFile::exists(target));
    QVERIFY(run.dialogs.DialogFile().isEmpty());
}

void TestCommentFiles::saveThenRestoreAtNextStart()
{
    QTemporaryDir home;
    const QString path = home.filePath("note.mcw");
    {
        Run run(home.path());
        QVERIFY(run.window->Load());
        run.type("Жёлтая строка\nвторая");
        run.model().SetSelStart(0);
        run.model().SetSelLength(6);
        run.menu(QStringLiteral("mnuEdit_Yellow"));
        run.model().SetSelStart(15);
        run.model().SetSelLength(6);
        run.menu(QStringLiteral("mnuEdit_Red"));
        run.fileDialogs.answers << path;
        run.window->colorButton(); // nothing: the toolbar is not involved
        run.window->button(2)->trigger();
        QVERIFY(run.prompts.shown.isEmpty());
    }
    Run next(home.path());
    QVERIFY(next.window->Load());
    editor::CommentDocument& model = next.model();
    QCOMPARE(model.Text(), QStringLiteral("Жёлтая строка\r\nвторая"));
    QCOMPARE(model.ColorAt(0), editor::PaletteAt(3).ColorValue);
    QCOMPARE(model.ColorAt(7), editor::DefaultTextColor);
    QCOMPARE(model.ColorAt(15), editor::PaletteAt(2).ColorValue);
    QCOMPARE(model.SelStart(), model.TextLength()); // caret at the end, nothing selected
    QCOMPARE(model.SelLength(), 0);
    QVERIFY(next.prompts.shown.isEmpty());
    // The next save goes on from the stored number.
    next.fileDialogs.answers << QString();
    next.menu(QStringLiteral("mnuFile_Save"));
    QCOMPARE(next.defaultName(0), QStringLiteral("Новый1.mcw"));
}

void TestCommentFiles::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(platform::AnswerYes) << true;
    QTest::newRow("no") << int(platform::AnswerNo) << false;
}

void TestCommentFiles::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir home;
    const QString path = home.filePath("old.mcw");
    QVERIFY(kit::writeFile(path, "{\\rtf1 old\\par}"));
    Session run(home.path());
    QVERIFY(run.load());
    run.type("new");
    run.fileDialogs.answers << path;
    run.prompts.answers << answer;
    run.save();
    QCOMPARE(run.prompts.shown.first().prompt,
             QStringLiteral("В текущей директории имеется файл с таким именем. \r\n"
                            "- Если Вы хотите перезаписать существующий файл, нажмите [Да]\r\n"
                            "- Для отмены сохранения, нажмите [Нет]"));
    QCOMPARE(run.prompts.shown.first().style, kit::box::Question);
    QCOMPARE(run.prompts.shown.size(), replaced ? 1 : 2);
    if (!replaced)
        QCOMPARE(run.prompts.shown.last().prompt, SaveCancelled);
    // The settings point at the file only once it is written.
    QCOMPARE(run.lastProj(), replaced ? path : settings::StringFailure());
    QTextDocument reread;
    QString error;
    QVERIFY(files::LoadFile(reread, path, &error));
    QCOMPARE(reread.toPlainText(), replaced ? QStringLiteral("new") : QStringLiteral("old"));
    QVERIFY(run.dialogs.DialogFile().isEmpty());
}

void TestCommentFiles::emptyCommentIsRefused()
{
    QTemporaryDir home;
    Session run(home.path());
    QVERIFY(run.load());
    run.save();
    QCOMPARE(run.prompts.prompts(), QStringList{"Невозможно сохранить пустой комментарий!"});
    QCOMPARE(run.prompts.shown.first().style, kit::box::Notice);
    QVERIFY(run.fileDialogs.requests.isEmpty());
    // A single space is a comment.
    run.type(" ");
    run.fileDialogs.answers << home.filePath("space.mcw");
    run.save();
    QCOMPARE(run.fileDialogs.requests.size(), 1);
    QVERIFY(QFile::exists(home.filePath("space.mcw")));
}

void TestCommentFiles::openReplacesTheCommentAndNormalises()
{
    QTemporaryDir home;
    const QString path = home.filePath("wordpad.rtf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // As the Windows rich-edit control writes it: CR LF between lines, a NUL
    // after the closing brace.
    file.write("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
               "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
               "\\pard\\cf1\\f0\\fs40 \\'cf\\'f0\\'e8\\cf0 x\\par\r\nb\\par\r\n}\r\n");
    file.write(QByteArray(1, '\0'));
    file.close();
    Run run(home.path());
    QVERIFY(run.window->Load());
    run.type("old text");
    run.fileDialogs.answers << path;
    run.prompts.answers << platform::AnswerNo; // the typed text is given up
    run.window->button(1)->trigger();
    QCOMPARE(run.prompts.prompts(), QStringList{files::SaveChangesQuestion()});
    QCOMPARE(run.prompts.shown.first().style, 51);
    run.prompts.shown.clear();
    editor::CommentDocument& model = run.model();
    QCOMPARE(model.Text(), QStringLiteral("При") + "x\r\nb");
    QCOMPARE(model.ColorAt(0), editor::MakeColorValue(255, 0, 0));
    QCOMPARE(model.ColorAt(3), editor::DefaultTextColor);
    for (QTextBlock block = model.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList(),
                     QStringList{"Courier New"});
            QCOMPARE(it.fragment().charFormat().fontPointSize(), 8.0);
        }
    QCOMPARE(model.SelStart(), model.TextLength());
    QVERIFY(run.prompts.shown.isEmpty());
    // Opening changes no setting.
    QCOMPARE(run.lastProj(), settings::StringFailure());
}

void TestCommentFiles::openFailures_data()
{
    QTest::addColumn<QString>("answer"); // relative to home; "" = cancel
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << "" << QByteArray() << "Загрузка отменена пользователем!";
    QTest::newRow("missing") << "nothing.mcw" << QByteArray() << "nothing.mcw";
    QTest::newRow("not RTF") << "plain.mcw" << QByteArray("just text") << "plain.mcw";
    QTest::newRow("cut short") << "cut.mcw" << QByteArray("{\\rtf1\\ansi abc\\par de") << "cut.mcw";
}

void TestCommentFiles::openFailures()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir home;
    if (!content.isEmpty())
        QVERIFY(kit::writeFile(home.filePath(answer), content));
    Session run(home.path());
    QVERIFY(run.load());
    run.type("keep me");
    run.fileDialogs.answers << (answer.isEmpty() ? QString() : home.filePath(answer));
    run.prompts.answers << platform::AnswerNo; // to the question before the open
    run.open();
    QCOMPARE(run.prompts.shown.size(), 2);
    QCOMPARE(run.prompts.shown[0].prompt, files::SaveChangesQuestion());
    QVERIFY2(run.prompts.shown[1].prompt.contains(message),
             qPrintable(run.prompts.shown[1].prompt));
    QCOMPARE(run.prompts.shown[1].style, kit::box::Notice);
    QCOMPARE(run.model().Text(), QStringLiteral("keep me"));
    QCOMPARE(run.lastProj(), settings::StringFailure());
}

void TestCommentFiles::failedSaveKeepsTheOldFile()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QTemporaryDir home;
    const QString folder = home.filePath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/old.mcw";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("{\\rtf1 old\\par}");
    old.close();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Session run(home.path());
    QVERIFY(run.load());
    run.type("new");
    run.fileDialogs.answers << path;
    run.prompts.answers << platform::AnswerYes;
    run.save();
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.prompts.shown.size(), 2);
    QCOMPARE(run.prompts.shown[1].style, kit::box::Error);
    QVERIFY(run.prompts.shown[1].prompt.contains("old.mcw"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("{\\rtf1 old\\par}"));
}

void TestCommentFiles::restoreOfAMissingFileIsSilent()
{
    QTemporaryDir home;
    Session run(home.path());
    run.settings.WriteString(settings::UserScope, settings::SettingsKey(),
                             settings::LastCommentValue(), home.filePath("deleted.mcw"));
    QVERIFY(run.load());
    QCOMPARE(run.model().Text(), QString());
    QCOMPARE(run.saveCount, -1);
    QVERIFY(run.prompts.shown.isEmpty());
}

void TestCommentFiles::fileNamedAtStart_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file named at start; empty: no file
    QTest::addColumn<QString>("text");       // the editor's text afterwards
    QTest::addColumn<int>("red");            // characters in red from the start
    QTest::addColumn<QString>("message");    // part of the one message; empty: none
    QTest::newRow("comment file")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 ab\\cf0 c\\par "
                      "d}")
        << "abc\r\nd" << 2 << "";
    QTest::newRow("ANSI text") << QByteArray("\x1b[4C\x1b[1;31mab\r\n\x1b[4Cc") << "ab\r\nc" << 2
                               << "";
    QTest::newRow("missing") << QByteArray() << "" << 0 << "named.mcw";
    QTest::newRow("cut short") << QByteArray("{\\rtf1\\ansi abc\\par de") << "" << 0 << "named.mcw";
}

void TestCommentFiles::fileNamedAtStart()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(int, red);
    QFETCH(QString, message);
    QTemporaryDir home;
    const QString named = home.filePath("named.mcw");
    if (!content.isEmpty())
        QVERIFY(kit::writeFile(named, content));
    // The comment saved last exists, but the file named at start wins.
    const QString last = home.filePath("last.mcw");
    QVERIFY(kit::writeFile(last, "{\\rtf1 last\\par}"));
    Session run(home.path());
    run.settings.WriteString(settings::UserScope, settings::SettingsKey(),
                             settings::LastCommentValue(), last);
    run.settings.WriteNumber(settings::UserScope, settings::SettingsKey(),
                             settings::SaveCounterValue(), 7);
    QVERIFY(run.load(named));
    QCOMPARE(run.model().Text(), text);
    for (int i = 0; i < red; ++i)
        QCOMPARE(run.model().ColorAt(i), editor::PaletteAt(2).ColorValue);
    QCOMPARE(run.saveCount, 7);
    if (message.isEmpty()) {
        QCOMPARE(run.prompts.prompts(), QStringList());
    } else {
        QCOMPARE(run.prompts.shown.size(), 1);
        QVERIFY2(run.prompts.shown[0].prompt.contains(message),
                 qPrintable(run.prompts.shown[0].prompt));
        QCOMPARE(run.prompts.shown[0].style, kit::box::Notice);
    }
}

void TestCommentFiles::restoreLoadsOnlyAFullPath_data()
{
    QTest::addColumn<QString>("lastProj"); // "-": no value at all; "*": the file's full path
    QTest::addColumn<QString>("text");
    QTest::newRow("no value: nothing named fix_err is loaded") << "-"
                                                               << "";
    QTest::newRow("a name without a folder") << "fix_err"
                                             << "";
    QTest::newRow("full path") << "*"
                               << "from the file";
}

// The text "fix_err" means the value is missing; a file of that name in the
// folder the program starts from is not the comment saved last.
void TestCommentFiles::restoreLoadsOnlyAFullPath()
{
    QFETCH(QString, lastProj);
    QFETCH(QString, text);
    QTemporaryDir home;
    const QString path = home.filePath("fix_err");
    QVERIFY(kit::writeFile(path, "{\\rtf1 from the file\\par}"));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home.path()));
    Session run(home.path());
    if (lastProj != u"-")
        run.settings.WriteString(settings::UserScope, settings::SettingsKey(),
                                 settings::LastCommentValue(), lastProj == u"*" ? path : lastProj);
    const bool loaded = run.load();
    QDir::setCurrent(before);
    QVERIFY(loaded);
    QCOMPARE(run.model().Text(), text);
    QVERIFY(run.prompts.shown.isEmpty());
}

void TestCommentFiles::specialTargetsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a device") << "device";
}

// A FIFO or a device (also behind a link) is not replaced by a regular file,
// and no overwrite question comes first.
void TestCommentFiles::specialTargetsAreRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir home;
    const QString path = home.filePath("special.mcw");
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link("/dev/null", path));
    Session run(home.path());
    QVERIFY(run.load());
    run.type("new");
    run.fileDialogs.answers << path;
    run.prompts.answers << platform::AnswerYes;
    run.save();
    QCOMPARE(run.prompts.shown.size(), 1);
    QCOMPARE(run.prompts.shown[0].style, kit::box::Error);
    QVERIFY2(run.prompts.shown[0].prompt.contains("special.mcw") &&
                 run.prompts.shown[0].prompt.contains("не обычный файл"),
             qPrintable(run.prompts.shown[0].prompt));
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), kind == u"device");
    QVERIFY(!QFileInfo(after.canonicalFilePath()).isFile());
    QVERIFY(run.dialogs.DialogFile().isEmpty());
}

void TestCommentFiles::lastSavedIsRememberedAfterTheWrite_data()
{
    QTest::addColumn<QString>("target"); // relative to home
    QTest::addColumn<int>("overwrite");  // the answer to the overwrite question; 0: none asked
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << "new.mcw" << 0 << true;
    QTest::newRow("overwrite refused") << "old.mcw" << int(platform::AnswerNo) << false;
    QTest::newRow("overwrite accepted") << "old.mcw" << int(platform::AnswerYes) << true;
    QTest::newRow("write failed") << "no such folder/new.mcw" << 0 << false;
}

// The comment saved last is the one the next start restores: it is
// remembered only once the file is on the disk.
void TestCommentFiles::lastSavedIsRememberedAfterTheWrite()
{
    QFETCH(QString, target);
    QFETCH(int, overwrite);
    QFETCH(bool, written);
    QTemporaryDir home;
    const QString before = home.filePath("before.mcw");
    QVERIFY(kit::writeFile(before, "{\\rtf1 before\\par}"));
    QVERIFY(kit::writeFile(home.filePath("old.mcw"), "{\\rtf1 old\\par}"));
    const QString path = home.filePath(target);
    {
        Session run(home.path());
        run.settings.WriteString(settings::UserScope, settings::SettingsKey(),
                                 settings::LastCommentValue(), before);
        QVERIFY(run.load());
        run.type("new");
        run.fileDialogs.answers << path;
        if (overwrite != 0)
            run.prompts.answers << overwrite;
        QCOMPARE(files::SaveComment(run.comments), written);
        QCOMPARE(run.lastProj(), written ? path : before);
        QCOMPARE(files::CommentChanged(run.document), !written);
        if (!written && overwrite == 0) // the failed write was reported
            QCOMPARE(run.prompts.shown.last().style, 16);
    }
    // The next start restores what the settings name.
    Session next(home.path());
    QVERIFY(next.load());
    QCOMPARE(next.model().Text(), written ? QStringLiteral("beforenew") : QStringLiteral("before"));
}

void TestCommentFiles::changedCommentIsNotLost_data()
{
    QTest::addColumn<QString>("command"); // how the comment would go
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("saveTo"); // the save dialog's answer, relative to home
    QTest::addColumn<bool>("gone");      // the comment was closed or replaced
    QTest::addColumn<bool>("saved");     // and written to saveTo first

    const int save = platform::AnswerYes;
    const int discard = platform::AnswerNo;
    const int cancel = platform::AnswerCancel;
    for (const QString command : {"close", "exit", "open", "import"}) {
        const QByteArray name = command.toLatin1();
        QTest::newRow(name + ", cancel") << command << QList<int>{cancel} << "" << false << false;
        QTest::newRow(name + ", don't save")
            << command << QList<int>{discard} << "" << true << false;
        QTest::newRow(name + ", save")
            << command << QList<int>{save} << "saved.mcw" << true << true;
    }
    QTest::newRow("close, save cancelled in its dialog")
        << "close" << QList<int>{save} << "" << false << false;
    QTest::newRow("close, overwrite refused")
        << "close" << QList<int>{save, discard} << "other.mcw" << false << false;
}

// Closing the window, Exit, Open and Import ANSI ask before a changed comment
// goes: Cancel keeps it, Don't save lets it go, Save saves it first, and a
// save that does not happen keeps it too.
void TestCommentFiles::changedCommentIsNotLost()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, answers);
    QFETCH(QString, saveTo);
    QFETCH(bool, gone);
    QFETCH(bool, saved);
    QTemporaryDir home;
    // The file that Open (a comment file) or Import ANSI would take.
    const QString replacement = home.filePath(command == u"open" ? "new.mcw" : "new.ans");
    QVERIFY(kit::writeFile(replacement, command == u"open" ? "{\\rtf1 from the file}"
                                                           : "\x1b[1;31mfrom the file"));
    QVERIFY(kit::writeFile(home.filePath("other.mcw"), "{\\rtf1 other\\par}"));
    Run run(home.path());
    QVERIFY(run.start());
    run.type("typed");
    run.prompts.answers = answers;
    if (answers.first() == platform::AnswerYes) // the save dialog's answer
        run.fileDialogs.answers << (saveTo.isEmpty() ? QString() : home.filePath(saveTo));
    run.fileDialogs.answers << replacement;

    if (command == u"close")
        run.window->close();
    else if (command == u"exit")
        run.menu(QStringLiteral("mnuFile_Exit"));
    else if (command == u"open")
        run.menu(QStringLiteral("mnuFile_Open"));
    else
        run.menu(QStringLiteral("mnuFile_ImportAnsi"));

    QCOMPARE(run.prompts.shown.first().prompt,
             QStringLiteral("Сохранить изменения в комментарии?"));
    QCOMPARE(run.prompts.shown.first().style, platform::MsgSaveChanges);
    const bool closing = command == u"close" || command == u"exit";
    if (closing) {
        QCOMPARE(run.window->isVisible(), !gone);
        QCOMPARE(run.model().Text(), QStringLiteral("typed"));
    } else {
        QCOMPARE(run.model().Text(),
                 gone ? QStringLiteral("from the file") : QStringLiteral("typed"));
        // What took its place counts as opened: nothing to ask about.
        QCOMPARE(files::CommentChanged(run.model()), !gone);
    }
    QTextDocument reread;
    QString error;
    if (saved) {
        QVERIFY(files::LoadFile(reread, home.filePath(saveTo), &error));
        QCOMPARE(reread.toPlainText(), QStringLiteral("typed"));
        QCOMPARE(run.lastProj(), home.filePath(saveTo));
    } else {
        QVERIFY(!QFile::exists(home.filePath("saved.mcw")));
        QVERIFY(files::LoadFile(reread, home.filePath("other.mcw"), &error));
        QCOMPARE(reread.toPlainText(), QStringLiteral("other"));
    }
}

// A comment as it was opened, or changed and changed back, closes at once.
void TestCommentFiles::unchangedCommentClosesAtOnce()
{
    QTemporaryDir home;
    const QString path = home.filePath("last.mcw");
    QVERIFY(kit::writeFile(path, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red\\par}"));
    Run run(home.path());
    run.settings.WriteString(settings::UserScope, settings::SettingsKey(),
                             settings::LastCommentValue(), path);
    QVERIFY(run.start());
    QVERIFY(run.model().Text().startsWith(QStringLiteral("red")));
    QVERIFY(!files::CommentChanged(run.model()));
    // A colour alone is a change.
    run.model().SetSelStart(0);
    run.model().SetSelLength(1);
    run.menu(QStringLiteral("mnuEdit_Yellow"));
    QVERIFY(files::CommentChanged(run.model()));
    run.window->commentEditor()->undo();
    QVERIFY(!files::CommentChanged(run.model()));
    run.window->close();
    QVERIFY(!run.window->isVisible());
    QCOMPARE(run.prompts.shown.size(), 0);
}

void TestCommentFiles::dialogNames_data()
{
    QTest::addColumn<QString>("command");    // "save" or "open"
    QTest::addColumn<QByteArray>("answer");  // the dialog's, as bytes under home
    QTest::addColumn<QByteArray>("changed"); // the one file that changes; "" none
    QTest::addColumn<QString>("message");    // part of a message shown; "" none

    // "lnk" leads to real/sub: the system finds lnk/.. in real.
    QTest::newRow("save, link and ..")
        << "save" << QByteArray("lnk/../x.mcw") << QByteArray("real/x.mcw") << "";
    // What a file dialog gives for the file "\xff.mcw": the name as text,
    // U+FFFD in place of the byte.
    QTest::newRow("save, not UTF-8")
        << "save" << QByteArray("\xef\xbf\xbd.mcw") << QByteArray() << "не в кодировке UTF-8";
    QTest::newRow("save, ESC and newline")
        << "save" << QByteArray("n\x1b]0;t\x07\n.mcw") << QByteArray("n\x1b]0;t\x07\n.mcw") << "";
    QTest::newRow("save, leading -")
        << "save" << QByteArray("-x.mcw") << QByteArray("-x.mcw") << "";
    QTest::newRow("open, not UTF-8")
        << "open" << QByteArray("\xef\xbf\xbd.mcw") << QByteArray() << "не в кодировке UTF-8";
    QTest::newRow("open, ESC and newline (missing)")
        << "open" << QByteArray("m\x1b]0;t\x07\n.mcw") << QByteArray() << "m\\e]0;t\\a\\n.mcw";
}

// Names from the file dialogs reach the file the user picked, or none; a
// message never carries a name's controls raw.
void TestCommentFiles::dialogNames()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, changed);
    QFETCH(QString, message);
    QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.path());
    QVERIFY(QDir(home.path()).mkpath("real/sub"));
    QVERIFY(QFile::link("real/sub", home.filePath("lnk")));
    const QByteArray old("{\\rtf1 old\\par}");
    QVERIFY(kit::writeRaw(root + "/x.mcw", old));
    QVERIFY(kit::writeRaw(root + "/\xff.mcw", old));
    QVERIFY(kit::writeRaw(root + "/\xef\xbf\xbd.mcw", old));
    Session run(home.path());
    QVERIFY(run.load());
    // The program's own files (settings, private folder) are not the user's.
    const auto userFiles = [&root] {
        auto files = kit::snapshot(root);
        std::erase_if(files, [](const auto& file) {
            return file.first.startsWith("config/") || file.first.startsWith("tintnote-");
        });
        return files;
    };
    const auto before = userFiles();
    run.type("new");
    run.fileDialogs.answers << QFile::decodeName(root + '/' + answer);
    run.prompts.answers << platform::AnswerNo; // to the question before an open
    if (command == u"save")
        run.save();
    else
        run.open();
    const auto after = userFiles();
    QList<QByteArray> expected;
    if (!changed.isEmpty())
        expected << changed;
    QCOMPARE(kit::changedFiles(before, after), expected);
    if (!changed.isEmpty())
        QVERIFY(after.at(changed).contains("new"));
    QCOMPARE(run.model().Text(), QStringLiteral("new"));
    QString shown = run.prompts.prompts().join(u'|');
    QVERIFY2(message.isEmpty() ? !shown.contains(u"Сохранение данных отменено")
                               : shown.contains(message),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QChar(0x1b)) && !shown.contains(QChar(0x07)), qPrintable(shown));
}

// A file named at start that cannot be read is reported over the window, once
// it is on the screen, not before it.
void TestCommentFiles::startNoteComesOverTheWindow()
{
    QTemporaryDir home;
    Run run(home.path());
    bool windowVisible = false;
    run.prompts.onShown = [&run, &windowVisible](const kit::ScriptedPrompts::Shown&) {
        windowVisible = run.window->isVisible();
    };
    QVERIFY(run.window->Load(home.filePath("missing.mcw")));
    QCOMPARE(run.prompts.shown.size(), 0);
    run.window->show();
    QTRY_COMPARE(run.prompts.shown.size(), 1);
    QVERIFY(windowVisible);
    QVERIFY(run.prompts.shown[0].prompt.contains("missing.mcw"));
    QCOMPARE(run.prompts.shown[0].style, 48);
}

// Opened and saved comment files make the Recent list, the latest first,
// each once, at most MaxRecentFiles; a file gone is left out of the list but
// not forgotten.
void TestCommentFiles::recentFilesKeepTheLatest()
{
    QTemporaryDir home;
    Session run(home.path());
    QVERIFY(run.load());
    const auto exists = [](const QString& path) { return QFileInfo::exists(path); };
    QCOMPARE(files::RecentFiles(run.settings, exists), QStringList());
    run.type("x");
    const auto named = [&](int number) {
        return home.filePath(QStringLiteral("n%1.mcw").arg(number));
    };
    for (int number = 1; number <= files::MaxRecentFiles + 1; ++number) {
        run.fileDialogs.answers << named(number);
        run.save();
    }
    QCOMPARE(files::RecentFiles(run.settings, exists),
             QStringList({named(7), named(6), named(5), named(4), named(3), named(2)}));
    // Opening one makes it the latest, once.
    run.fileDialogs.answers << named(4);
    run.open();
    QCOMPARE(files::RecentFiles(run.settings, exists),
             QStringList({named(4), named(7), named(6), named(5), named(3), named(2)}));
    QVERIFY(run.prompts.shown.isEmpty());
    // A file gone is not shown; back, it is.
    QVERIFY(QFile::rename(named(6), named(6) + ".away"));
    QCOMPARE(files::RecentFiles(run.settings, exists),
             QStringList({named(4), named(7), named(5), named(3), named(2)}));
    QVERIFY(QFile::rename(named(6) + ".away", named(6)));
    QCOMPARE(files::RecentFiles(run.settings, exists).size(), files::MaxRecentFiles);
    // A cancelled save changes nothing.
    run.fileDialogs.answers << QString();
    run.save();
    QCOMPARE(files::RecentFiles(run.settings, exists).first(), named(4));
}

void TestCommentFiles::openingANamedFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<bool>("changed");       // the comment was typed in and not saved
    QTest::addColumn<int>("answer");         // to the save-changes question
    QTest::addColumn<QString>("text");       // the comment afterwards
    QTest::addColumn<bool>("remembered");    // in the Recent list
    QTest::addColumn<QString>("told");       // the start of a message shown, if any
    const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 red\\par}";
    const QByteArray ansi = "\x1b[1;31mred\x1b[0m\r\nline";
    QTest::newRow("a comment file") << rtf << false << 0 << "red" << true << "";
    QTest::newRow("ANSI text") << ansi << false << 0 << "red\r\nline" << true << "";
    QTest::newRow("ANSI text with what was left out")
        << QByteArray("\x1b[5mblink") << false << 0 << "blink" << true << "Часть оформления";
    QTest::newRow("no such file") << QByteArray() << false << 0 << "typed" << false
                                  << "Не удалось открыть файл комментария";
    QTest::newRow("a changed comment given up")
        << rtf << true << int(platform::AnswerNo) << "red" << true << "Сохранить изменения";
    QTest::newRow("a changed comment kept: Cancel")
        << rtf << true << int(platform::AnswerCancel) << "typed" << false << "Сохранить изменения";
}

// A file named by the Recent list or a drop replaces the comment as Open does.
void TestCommentFiles::openingANamedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(bool, remembered);
    QFETCH(QString, told);
    QTemporaryDir home;
    Session run(home.path());
    QVERIFY(run.load());
    run.type("typed");
    if (!changed)
        files::MarkCommentUnchanged(run.model());
    const QString path = home.filePath(QStringLiteral("named.file"));
    if (!content.isEmpty())
        kit::writeFile(path, content);
    if (answer)
        run.prompts.answers << answer;
    QCOMPARE(files::OpenCommentFile(run.comments, path), text != u"typed");
    QCOMPARE(run.model().Text(), text);
    QCOMPARE(files::RecentFiles(run.settings, [](const QString&) { return true; }),
             remembered ? QStringList{path} : QStringList());
    if (told.isEmpty())
        QCOMPARE(run.prompts.prompts(), QStringList());
    else
        QVERIFY2(run.prompts.prompts().first().startsWith(told),
                 qPrintable(run.prompts.prompts().join(u'|')));
}

// The File menu's Recent list names the files, latest first, with a number to
// press, and opens the one picked.
void TestCommentFiles::recentListOpensItsFiles()
{
    QTemporaryDir home;
    Run run(home.path());
    QVERIFY(run.start());
    QMenu* list = run.window->recentList();
    QVERIFY(list);
    QCOMPARE(run.window->menuItem(QStringLiteral("mnuFile_Recent"))->menu(), list);
    emit list->aboutToShow();
    QCOMPARE(list->actions().size(), 1);
    QVERIFY(!list->actions().first()->isEnabled()); // the list is empty
    const QString first = home.filePath(QStringLiteral("first & one.mcw"));
    const QString second = home.filePath(QStringLiteral("second.mcw"));
    run.type("first");
    run.fileDialogs.answers << first;
    run.menu(QStringLiteral("mnuFile_Save"));
    run.type(" and second");
    run.fileDialogs.answers << second;
    run.menu(QStringLiteral("mnuFile_Save"));
    emit list->aboutToShow();
    QStringList captions;
    for (const QAction* entry : list->actions())
        captions << entry->text();
    QCOMPARE(captions, QStringList({QStringLiteral("&1 ") + second,
                                    QStringLiteral("&2 ") + QString(first).replace(u'&', "&&")}));
    list->actions().at(1)->trigger();
    QCOMPARE(run.model().Text(), QStringLiteral("first"));
    QVERIFY(run.prompts.shown.isEmpty());
    emit list->aboutToShow();
    QCOMPARE(list->actions().at(0)->text(),
             QStringLiteral("&1 ") + QString(first).replace(u'&', "&&"));
}

void TestCommentFiles::droppedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "zip": a ZIP archive with the comment "zipped"
    QTest::addColumn<QString>("text");       // the comment afterwards
    QTest::newRow("a comment file")
        << "dropped.mcw" << QByteArray("{\\rtf1\\ansi comment\\par}") << "comment";
    QTest::newRow("ANSI text") << "dropped.ans" << QByteArray("\x1b[1;32mgreen") << "green";
    QTest::newRow("an archive, whatever its name")
        << "dropped.mcw" << QByteArray("zip") << "zipped";
}

// A file dropped on the editor is opened by the window, as its kind asks:
// never inserted as text.
void TestCommentFiles::droppedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QTemporaryDir home;
    const QString path = home.filePath(name);
    if (content == "zip") {
        const kit::Ran made =
            kit::run(kit::python(), {QStringLiteral("-c"),
                                     QStringLiteral("import sys, zipfile\n"
                                                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                    "    z.writestr('a.txt', 'a')\n"
                                                    "    z.comment = b'zipped'\n"),
                                     path});
        QVERIFY2(made.ok(), made.err.constData());
    } else {
        kit::writeFile(path, content);
    }
    Run run(home.path());
    QVERIFY(run.start());
    QWidget* target = run.window->commentEditor()->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QTRY_COMPARE(run.model().Text(), text);
    QCOMPARE(run.prompts.prompts(), QStringList());
}

QTEST_MAIN(TestCommentFiles)
#include "tst_commentfiles.moc"
