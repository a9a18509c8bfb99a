/*
 * Exercises platform::QtFileDialogs through the Dialogs front end by showing the real QFileDialog
 * and acting on it from a zero-delay timer that fires inside the dialog's modal loop. Each test
 * calls PrepareFileDialog with a "label|pattern" filter, a default name and a title. It then
 * queues an action with WhenShown and calls ShowOpenDialog or ShowSaveDialog, which blocks until
 * that action accepts or rejects the dialog. Accept types a path and presses Return, and records
 * in m_failure any question box or any dialog that stays open. Every test checks m_failure after
 * the Show call returns, and init gives each test a fresh temporary folder and clears m_failure.
 */
#include "platform/qtfiledialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using platform::Dialogs;

// Drives the real Qt file dialog: each test acts on the dialog once it is
// shown, from the dialog's own event loop.
class TestQtFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void openReturnsALongPathWhole();
    void cancelLeavesDialogFileEmpty();
    void saveShowsTheRequestAndNeverAsksToReplace_data();
    void saveShowsTheRequestAndNeverAsksToReplace();
    void typedQuotesAreTakenWhole_data();
    void typedQuotesAreTakenWhole();
    void eachKindOpensWhereItWasChosenLast();

private:
    // Runs `action` on the file dialog as soon as it is the modal window.
    void WhenShown(std::function<void(QFileDialog*)> action, int attemptsLeft = 50)
    {
        // The timer fires only once an event loop runs, here the modal loop of the Show call. If
        // the file dialog is not yet the active modal widget, the lambda queues itself again, up
        // to 50 more times. A dialog that comes up late is still caught, and one that never comes
        // is reported instead of acted on.
        QTimer::singleShot(0, this, [this, action, attemptsLeft] {
            // qobject_cast gives null both when no modal widget exists and when the modal widget
            // is something other than a file dialog.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog)
                action(dialog);
            else if (attemptsLeft > 0)
                WhenShown(action, attemptsLeft - 1);
            else
                m_failure = QStringLiteral("no file dialog came up");
        });
    }
    // Types `path` into the name field, presses Enter, and makes sure no
    // question box stops the dialog.
    void Accept(QFileDialog* dialog, const QString& path)
    {
        // The name field is found by its object name. Without it the dialog is rejected, so the
        // Show call still returns and the failure is reported after it.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            m_failure = QStringLiteral("no file name field");
            dialog->reject();
            return;
        }
        // The timer is queued before the key press because a question box raised by Return runs
        // its own loop inside keyClick. The timer fires from that loop, records the box's text and
        // rejects it, so keyClick can return.
        edit->setText(path);
        // A question box would run its own loop inside the key press: turn
        // it down from there and report it.
        QTimer::singleShot(0, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_failure = QStringLiteral("a question came up: ") + box->text();
                box->reject();
            }
        });
        QTest::keyClick(edit, Qt::Key_Return);
        // An accepted dialog is hidden by now. If it is still visible, the name was refused, so
        // the dialog is rejected to end the Show call. A question recorded just above is kept as
        // the first failure.
        if (dialog->isVisible()) {
            if (m_failure.isEmpty())
                m_failure = QStringLiteral("the dialog did not close on accept");
            dialog->reject();
        }
    }

    // Held by unique_ptr so init can replace it before each test; replacing it destroys the
    // previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One instance serves every test in this object; each Dialogs built below wraps it.
    platform::QtFileDialogs m_dialogs;
    // Written from inside the dialog's loop, where a failing QVERIFY would only leave the lambda.
    // It is checked once the Show call has returned.
    QString m_failure;
};

void TestQtFileDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A folder that could not be created fails the test before any dialog opens.
    QVERIFY(m_dir->isValid());
    m_failure.clear();
}

void TestQtFileDialogs::openReturnsALongPathWhole()
{
    // Adds 61-character steps (a slash and 60 Cyrillic letters) until the folder reaches 300
    // characters. For a 20-character temp path, five steps give 20 + 5×61 = 325.
    QString folder = m_dir->path();
    while (folder.size() < 300)
        folder += u'/' + QString(60, u'п');
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/архив с пробелами.rar");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Guards the premise: the path is longer than 254 characters, so a result cut to that length
    // would not compare equal below.
    QVERIFY(path.size() > 254);

    Dialogs box(m_dialogs);
    // The filter comes as "label|pattern"; the dialog must show only the label, as compared below.
    box.PrepareFileDialog(nullptr, QStringLiteral("Архивы RAR (*.rar)|*.rar"), QString(),
                          QString());
    QString filterShown;
    WhenShown([&](QFileDialog* dialog) {
        // Read before Accept, while the dialog still shows the filter it was opened with.
        filterShown = dialog->selectedNameFilter();
        Accept(dialog, path);
    });
    box.ShowOpenDialog();
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QCOMPARE(filterShown, QStringLiteral("Архивы RAR (*.rar)"));
    // The whole path, with its Cyrillic folders and spaces in the name, comes back unchanged.
    QCOMPARE(box.DialogFile(), path);
}

void TestQtFileDialogs::cancelLeavesDialogFileEmpty()
{
    // The file is never created; open still accepts the typed name, as the comment below says.
    const QString path = m_dir->filePath(QStringLiteral("a.mcw"));
    Dialogs box(m_dialogs);
    box.PrepareFileDialog(nullptr, QStringLiteral("Файл комментария (*.mcw)|*.mcw"), QString(),
                          QString());
    WhenShown([&](QFileDialog* dialog) { Accept(dialog, path); });
    box.ShowOpenDialog(); // a name that does not exist yet is taken
    QCOMPARE(box.DialogFile(), path);

    // A rejected dialog must clear the name chosen by the previous one, not leave it in
    // DialogFile.
    WhenShown([](QFileDialog* dialog) { dialog->reject(); });
    box.ShowOpenDialog();
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QCOMPARE(box.DialogFile(), QString());
}

void TestQtFileDialogs::saveShowsTheRequestAndNeverAsksToReplace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // Row one: the file exists, so a replace question would come up unless the dialog is told not
    // to ask. Row two: a name without a suffix must come back without ".mcw" added.
    QTest::newRow("existing file") << QStringLiteral("Новый3.mcw") << true;
    QTest::newRow("no extension added") << QStringLiteral("plain") << false;
}

void TestQtFileDialogs::saveShowsTheRequestAndNeverAsksToReplace()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QString path = m_dir->filePath(name);
    if (exists) {
        QFile file(path);
        // The file is created empty and closed when QFile leaves scope.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Dialogs box(m_dialogs);
    // A default name and a title are passed so the name field and the window title can be compared
    // below.
    box.PrepareFileDialog(nullptr, QStringLiteral("Файл комментария (*.mcw)|*.mcw"),
                          QStringLiteral("Новый3.mcw"), QStringLiteral("Сохранить комментарий"));
    QString nameShown, filterShown, titleShown;
    bool saving = false, confirms = true;
    // The fields are read before Accept overwrites the name field.
    WhenShown([&](QFileDialog* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameShown = edit->text();
        filterShown = dialog->selectedNameFilter();
        titleShown = dialog->windowTitle();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        // Starts true, so the check below fails if the action never ran.
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        Accept(dialog, path);
    });
    box.ShowSaveDialog();
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QCOMPARE(nameShown, QStringLiteral("Новый3.mcw"));
    QCOMPARE(filterShown, QStringLiteral("Файл комментария (*.mcw)"));
    QCOMPARE(titleShown, QStringLiteral("Сохранить комментарий"));
    QVERIFY(saving);
    QVERIFY(!confirms);
    // For "plain", equality with the typed path shows no suffix was appended.
    QCOMPARE(box.DialogFile(), path);
}

void TestQtFileDialogs::typedQuotesAreTakenWhole_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");    // relative to the dialog's folder
    QTest::addColumn<QString>("expected"); // relative to the same folder
    const QString comments = QStringLiteral("Файл комментария (*.mcw)|*.mcw");
    const QString archives = QStringLiteral("Архивы RAR (*.rar)|*.rar");
    QTest::newRow("save: quotes inside the name")
        << true << comments << R"(docs/my "best" note.mcw)"
        << R"(docs/my "best" note.mcw)";
    QTest::newRow("open archive: quotes inside the name") << false << archives << R"(q"uo"te.rar)"
                                                          << R"(q"uo"te.rar)";
    // Quotes around the whole name are stripped, leaving "my note.mcw".
    QTest::newRow("save: the whole name in quotes") << true << comments << R"("my note.mcw")"
                                                    << "my note.mcw";
    // Two quoted words are taken as one literal name, not as a list of the decoy file "best" and
    // the folder "docs".
    QTest::newRow("open: what looks like a list") << false << comments << R"("best" "docs")"
                                                  << R"("best" "docs")";
}

void TestQtFileDialogs::typedQuotesAreTakenWhole()
{
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const QDir folder(m_dir->path());
    // "docs" makes the relative name of the first row resolve to an existing folder.
    QVERIFY(folder.mkdir(QStringLiteral("docs")));
    // Files that the dialog's own reading of the quotes would pick instead.
    for (const QString& decoy : {QStringLiteral("best"), QStringLiteral("uo")}) {
        QFile file(folder.filePath(decoy));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Dialogs box(m_dialogs);
    box.PrepareFileDialog(nullptr, filter, QString(), QString());
    WhenShown([&](QFileDialog* dialog) {
        // Points the dialog at the temporary folder so the relative names in the rows resolve
        // there.
        dialog->setDirectory(folder.path());
        // The name is typed into the focused field, as a user does.
        dialog->activateWindow();
        // Waits for activation so the key press reaches the focused name field. A timeout records
        // a failure but the test goes on.
        if (!QTest::qWaitForWindowActive(dialog))
            m_failure = QStringLiteral("the dialog did not become active");
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setFocus();
        Accept(dialog, typed);
    });
    save ? box.ShowSaveDialog() : box.ShowOpenDialog();
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    // The expected name is resolved against the same folder the dialog was pointed at.
    QCOMPARE(box.DialogFile(), folder.filePath(expected));
}

// Like the system's dialog given no folder: each kind of file (each filter)
// opens in the folder where one was chosen last, open and save alike.
void TestQtFileDialogs::eachKindOpensWhereItWasChosenLast()
{
    const QDir folder(m_dir->path());
    QVERIFY(folder.mkdir(QStringLiteral("comments")));
    QVERIFY(folder.mkdir(QStringLiteral("archives")));
    const QString comments = QStringLiteral("Файл комментария (*.mcw)|*.mcw");
    const QString archives = QStringLiteral("Архивы RAR (*.rar)|*.rar");
    Dialogs box(m_dialogs);
    // One dialog: note where it opened, then choose `path` (or cancel).
    auto choose = [&](const QString& filter, bool save, const QString& path) {
        box.PrepareFileDialog(nullptr, filter, save ? QStringLiteral("Новый1.mcw") : QString(),
                              QString());
        QString openedIn;
        // openedIn is captured by reference; the action runs inside the Show call, before choose
        // returns it.
        WhenShown([&](QFileDialog* dialog) {
            openedIn = dialog->directory().absolutePath();
            if (path.isEmpty())
                dialog->reject();
            else
                Accept(dialog, path);
        });
        save ? box.ShowSaveDialog() : box.ShowOpenDialog();
        return openedIn;
    };
    // The first comments dialog must not already open in "comments", so the later equalities come
    // from the choice made here.
    const QString first = choose(comments, false, folder.filePath("comments/a.mcw"));
    QVERIFY(first != folder.filePath("comments"));
    // A choice of comments does not move where archives open.
    QVERIFY(choose(archives, false, folder.filePath("archives/a.rar")) !=
            folder.filePath("comments"));
    // A save of the same kind opens where comments/a.mcw was chosen; it is cancelled.
    QCOMPARE(choose(comments, true, QString()), folder.filePath("comments"));
    QCOMPARE(choose(archives, false, QString()), folder.filePath("archives"));
    // A cancelled dialog moves nothing; a save moves its kind.
    QVERIFY(folder.mkdir(QStringLiteral("saved")));
    // Opens in "comments"; choosing saved/b.mcw moves comments to "saved", as the next line
    // checks.
    QCOMPARE(choose(comments, true, folder.filePath("saved/b.mcw")), folder.filePath("comments"));
    QCOMPARE(choose(comments, false, QString()), folder.filePath("saved"));
    // Archives still open where archives/a.rar was chosen; the comment save did not move them.
    QCOMPARE(choose(archives, false, QString()), folder.filePath("archives"));
    // m_failure is only ever set within a test, so this single check catches a failure in any of
    // the eleven dialogs.
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
}

QTEST_MAIN(TestQtFileDialogs)
#include "tst_qtfiledialogs.moc"
