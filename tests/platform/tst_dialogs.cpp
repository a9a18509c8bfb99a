/*
 * Checks the layer between the program and the file dialogs. It covers how a bar-separated filter
 * becomes Qt name filters and what request each prepared dialog hands to the scripted dialogs. It
 * also covers which file the layer keeps after each answer and when a typed name is taken or
 * refused. The scripted dialogs record the kind of each dialog shown, S for save and O for open,
 * with its request, and hand back their answers in order.
 */
#include "kit/doubles.h"
#include "platform/dialogs.h"

#include <QTest>

using namespace platform;

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void filterConversion_data();
    void filterConversion();
    void requestAsPrepared();
    void dialogFileFollowsEachAnswer();
    void wholeTypedName_data();
    void wholeTypedName();
};

void TestDialogs::filterConversion_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::newRow("comment files") << QStringLiteral("Файл комментария (*.mcw)|*.mcw")
                                   << QStringList{QStringLiteral("Файл комментария (*.mcw)")};
    QTest::newRow("archives") << QStringLiteral("Архивы RAR (*.rar)|*.rar")
                              << QStringList{QStringLiteral("Архивы RAR (*.rar)")};
    QTest::newRow("description without patterns")
        << QStringLiteral("Архивы|*.rar") << QStringList{QStringLiteral("Архивы (*.rar)")};
    QTest::newRow("brackets that are not the patterns")
        << QStringLiteral("Text (old)|*.txt") << QStringList{QStringLiteral("Text (old) (*.txt)")};
    QTest::newRow("several pairs, several patterns")
        << QStringLiteral("Text (*.txt;*.log)|*.txt;*.log|All files|*.*")
        << QStringList{QStringLiteral("Text (*.txt *.log)"), QStringLiteral("All files (*.*)")};
    QTest::newRow("trailing separator")
        << QStringLiteral("A|*.a|") << QStringList{QStringLiteral("A (*.a)")};
    QTest::newRow("description without pattern ends the list")
        << QStringLiteral("A|*.a|B") << QStringList{QStringLiteral("A (*.a)")};
    QTest::newRow("empty part ends the list")
        << QStringLiteral("A|*.a||B|*.b") << QStringList{QStringLiteral("A (*.a)")};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestDialogs::filterConversion()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    QCOMPARE(ToQtNameFilters(filter), nameFilters);
}

void TestDialogs::requestAsPrepared()
{
    kit::ScriptedFileDialogs dialogs;
    // One empty answer for each of the two dialogs, so neither picks a file.
    dialogs.answers = {QString(), QString()};
    Dialogs box(dialogs);
    QObject owner;
    box.PrepareFileDialog(&owner, QStringLiteral("Файл комментария (*.mcw)|*.mcw"),
                          QStringLiteral("Новый3.mcw"), QStringLiteral("Сохранить"));
    box.ShowSaveDialog();
    // The second preparation passes an empty name and an empty title. The checks below show that
    // these replace the first request's values instead of being skipped.
    box.PrepareFileDialog(&owner, QStringLiteral("Архивы RAR (*.rar)|*.rar"), QString(), QString());
    box.ShowOpenDialog();

    QCOMPARE(dialogs.kinds, QStringLiteral("SO"));
    const DialogRequest& save = dialogs.requests[0];
    QCOMPARE(save.owner.data(), &owner);
    QCOMPARE(save.fileName, QStringLiteral("Новый3.mcw"));
    QCOMPARE(save.title, QStringLiteral("Сохранить"));
    QCOMPARE(save.nameFilters, QStringList{QStringLiteral("Файл комментария (*.mcw)")});
    QCOMPARE(save.filterIndex, 0);
    QCOMPARE(save.flags, 0x80804u);
    // Nothing of the first request is left in the second.
    const DialogRequest& open = dialogs.requests[1];
    QCOMPARE(open.fileName, QString());
    QCOMPARE(open.title, QString());
    QCOMPARE(open.nameFilters, QStringList{QStringLiteral("Архивы RAR (*.rar)")});
}

void TestDialogs::dialogFileFollowsEachAnswer()
{
    kit::ScriptedFileDialogs dialogs;
    const QString longPath = QStringLiteral("/home/user/") + QString(300, u'д') + u'/' +
                             QString(200, u'x') + QStringLiteral(".rar");
    // The answers are used in order: a path, a cancel, a path of 516 characters, and a final
    // cancel.
    dialogs.answers = {QStringLiteral("/home/user/a.rar"), QString(), longPath, QString()};
    Dialogs box(dialogs);
    // Before any dialog has been shown, there is no file.
    QCOMPARE(box.DialogFile(), QString());
    box.PrepareFileDialog(nullptr, QStringLiteral("A|*.a"), QString(), QString());
    box.ShowOpenDialog();
    QCOMPARE(box.DialogFile(), QStringLiteral("/home/user/a.rar"));
    box.ShowOpenDialog(); // cancelled, nobody cleared the earlier answer
    QCOMPARE(box.DialogFile(), QString());
    box.ShowSaveDialog();
    QCOMPARE(box.DialogFile(), longPath); // returned whole
    // ClearDialogFile empties the file without showing a dialog. The cancelled save after it
    // leaves the file empty as well.
    box.ClearDialogFile();
    QCOMPARE(box.DialogFile(), QString());
    box.ShowSaveDialog();
    QCOMPARE(box.DialogFile(), QString());
}

void TestDialogs::wholeTypedName_data()
{
    QTest::addColumn<QString>("typed");
    // An empty expected name means the typed text must be refused.
    QTest::addColumn<QString>("name"); // "" = refused
    QTest::newRow("no quotes") << "a b.mcw"
                               << "a b.mcw";
    QTest::newRow("quoted whole") << R"("a b.mcw")"
                                  << "a b.mcw";
    QTest::newRow("empty quotes") << R"("")"
                                  << "";
    QTest::newRow("blank") << "  "
                           << "";
#ifdef Q_OS_WIN
    QTest::newRow("quotes inside") << R"(q"uo"te.rar)"
                                   << "";
#else
    QTest::newRow("quotes inside") << R"(q"uo"te.rar)"
                                   << R"(q"uo"te.rar)";
    QTest::newRow("a list is one name") << R"("a" "b")"
                                        << R"("a" "b")";
    QTest::newRow("a lone quote") << R"(a".mcw)"
                                  << R"(a".mcw)";
#endif
}

void TestDialogs::wholeTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QString refusal;
    const std::optional<QString> taken = WholeTypedName(typed, &refusal);
    QCOMPARE(taken.value_or(QString()), name);
    // A refusal message must be set exactly when no name is taken.
    QCOMPARE(refusal.isEmpty(), !name.isEmpty());
}

QTEST_GUILESS_MAIN(TestDialogs)
#include "tst_dialogs.moc"
