// The window in each interface language: every text it shows (menus,
// tooltips, status bar, the banner, the preview, message boxes and the file
// dialogs it opens) is in that language. In English no Cyrillic letter is
// left; in Russian the texts are the program's own, word for word.
#include "app/language.h"
#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "app/statuspanel.h"
#include "kit/files.h"
#include "kit/window.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <memory>

using app::MainWindow;

class TestInterfaceLanguage : public QObject
{
    Q_OBJECT
private slots:
    void everyText_data();
    void everyText();
};

namespace
{

// Every text a widget and its children show, each with where it was found.
void collectTexts(QWidget* root, QStringList& texts)
{
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        const QString name = QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                             widget->objectName() + QStringLiteral(": ");
        if (widget->isWindow())
            texts << name + widget->windowTitle();
        texts << name + widget->toolTip() << name + widget->statusTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << name + label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << name + button->text();
        if (auto* menu = qobject_cast<QMenu*>(widget))
            texts << name + menu->title();
        if (auto* bar = qobject_cast<QStatusBar*>(widget))
            texts << name + bar->currentMessage();
    }
    for (QAction* action : root->findChildren<QAction*>())
        texts << QStringLiteral("QAction %1: %2 | %3")
                     .arg(action->objectName(), action->text(), action->toolTip());
}

} // namespace

void TestInterfaceLanguage::everyText_data()
{
    QTest::addColumn<QString>("language");
    // Texts that must be shown exactly so: the File menu's title, its first
    // item, the tooltip of status panel 1, the refusal of an empty comment,
    // the title of the preview, the colour of F3 in status panel 3, the count
    // of 1 234 characters in status panel 2.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ru") << "ru"
                        << QStringList{"&Файл",
                                       "О&ткрыть комментарий",
                                       "Информационная панель",
                                       "Невозможно сохранить пустой комментарий!",
                                       "Просмотр комментария",
                                       "Красный",
                                       "1\u00A0234"};
    QTest::newRow("en") << "en"
                        << QStringList{"&File",
                                       "&Open Comment...",
                                       "Information panel",
                                       "An empty comment cannot be saved!",
                                       "Comment Preview",
                                       "Red",
                                       "1,234"};
}

void TestInterfaceLanguage::everyText()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    const app::Translations translations(*app::LanguageFromCode(language));
    QVERIFY(translations.loaded());

    kit::Window h;
    h.locator.info = {}; // no archiver: the start-up question, the refusal of a RAR archive
    QVERIFY(h.start());
    MainWindow& window = *h;
    QStringList texts;

    // With an empty comment: the commands that refuse it or ask for a file
    // (every dialog is cancelled, and says so).
    for (const char* item :
         {"mnuFile_Save", "mnuFile_AddComments", "mnuFile_ExportComment", "mnuFile_Open",
          "mnuFile_OpenArchiveComment", "mnuFile_ImportAnsi", "mnuHelp_About"})
        h.menu(QString::fromLatin1(item));
    // With a comment: the question before it goes, the save dialog's name,
    // a missing archive, a RAR archive without the archiver, the preview.
    h.type(QStringLiteral("Hello"));
    QTest::keyClick(window.commentEditor(), Qt::Key_F3);
    h.menu(QStringLiteral("mnuFile_Open"));
    h.menu(QStringLiteral("mnuFile_Save"));
    const QString rar = h.root.filePath(QStringLiteral("a.rar"));
    kit::writeFile(rar, QByteArray("Rar!\x1a\x07\x00", 7));
    h.fileDialogs.answers = {h.root.filePath(QStringLiteral("missing.zip")), rar};
    h.menu(QStringLiteral("mnuFile_AddComments"));
    h.menu(QStringLiteral("mnuFile_AddComments"));
    h.menu(QStringLiteral("mnuFile_Preview"));
    QVERIFY(window.preview());
    QVERIFY(!window.preview()->informationLine()->text().isEmpty());

    collectTexts(&window, texts);
    collectTexts(window.preview(), texts);
    collectTexts(window.colorDropDown(), texts);
    for (const kit::ScriptedPrompts::Shown& box : std::as_const(h.prompts.shown))
        texts << QStringLiteral("message box: %1 | %2").arg(box.title, box.prompt);
    for (const platform::DialogRequest& request : std::as_const(h.fileDialogs.requests))
        texts << QStringLiteral("file dialog: %1 | %2 | %3")
                     .arg(request.title, request.filter, request.fileName);
    // What was asked: the start-up question, six refusals or cancellations
    // with an empty comment and the About box, the question before the
    // comment goes, the cancelled save, the missing archive, the archiver's
    // offer; six file dialogs.
    QCOMPARE(h.prompts.shown.size(), 12);
    QCOMPARE(h.fileDialogs.requests.size(), 6);

    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    if (language == u"en") {
        for (const QString& text : std::as_const(texts))
            QVERIFY2(!text.contains(cyrillic), qPrintable(text));
    } else {
        QVERIFY(!texts.filter(cyrillic).isEmpty());
    }
    QCOMPARE(window.findChild<QMenu*>(QStringLiteral("mnuFile"))->title(), expected[0]);
    QCOMPARE(window.menuItem(QStringLiteral("mnuFile_Open"))->text(), expected[1]);
    QCOMPARE(window.panel(1)->toolTip(), expected[2]);
    QVERIFY(h.prompts.prompts().contains(expected[3]));
    QCOMPARE(window.preview()->windowTitle(), expected[4]);
    QCOMPARE(window.panel(3)->text().trimmed(), expected[5]);
    window.commentEditor()->insertPlainText(
        QString(1234 - window.commentEditor()->model().TextLength(), u'x'));
    QCOMPARE(window.panel(2)->text().trimmed(), expected[6]);
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
