// The help names every command and key the program has, and no other: its
// pages of keys and of the menus, in both languages, against the action table.
#include "app/appactions.h"
#include "app/language.h"
#include "extras/helpbook.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>

#include <map>

namespace
{

// A row of a table on a help page: its cells as text, without markup.
QList<QStringList> tableRows(const QString& html)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QList<QStringList> rows;
    for (auto r = row.globalMatch(html); r.hasNext();) {
        QStringList cells;
        const QString inside = r.next().captured(1);
        for (auto c = cell.globalMatch(inside); c.hasNext();)
            cells << c.next().captured(1).remove(tag).simplified();
        if (!cells.isEmpty()) // the heading row has none
            rows << cells;
    }
    return rows;
}

// A key as the help writes it and as the table holds it: "Ctrl+Shift+O".
QString keyText(QKeyCombination key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

// A command's caption in the interface's language as the help names it:
// without its accelerator mark and the dots of a command that asks something
// first.
QString commandName(const app::AppAction& action)
{
    QString name = app::ActionCaption(action);
    name.remove(u'&');
    if (name.endsWith(QStringLiteral("...")))
        name.chop(3);
    return name;
}

// The keys the editor has of its own, which no row of the table carries.
const QStringList EditorKeys{QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Shift+Z")};

} // namespace

class TestHelpCommands : public QObject
{
    Q_OBJECT
private slots:
    void keysPageListsEveryKey_data();
    void keysPageListsEveryKey();
    void menuPagesListEveryItem_data();
    void menuPagesListEveryItem();
};

void TestHelpCommands::keysPageListsEveryKey_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("language"); // of the help and of the captions
    QTest::newRow("Russian") << QStringLiteral(TINTNOTE_HELP_FILE) << int(app::Language::Russian);
    QTest::newRow("English") << QStringLiteral(TINTNOTE_HELP_FILE_EN)
                             << int(app::Language::English);
}

// Every key of the table is on the keys page, each once, with its command's
// name as the menu shows it; the page has no key the program lacks.
void TestHelpCommands::keysPageListsEveryKey()
{
    QFETCH(QString, file);
    QFETCH(int, language);
    const app::Translations translations{app::Language(language)};
    extras::HelpBook book;
    QCOMPARE(book.Open(file), extras::HelpBook::Status::Opened);
    const auto page = book.Read(QStringLiteral("/keys.htm"));
    QVERIFY(page);

    std::map<QString, QString> helpKeys; // key -> the command the help names
    for (const QStringList& cells : tableRows(QString::fromUtf8(*page))) {
        QCOMPARE(cells.size(), 2);
        for (const QString& key : cells[0].split(QStringLiteral(", "))) {
            QVERIFY2(!helpKeys.count(key), qPrintable(key));
            helpKeys[key] = cells[1];
        }
    }

    std::map<QString, const app::AppAction*> tableKeys;
    for (const app::AppAction& action : app::AppActions())
        if (action.hasShortcut())
            tableKeys[keyText(action.shortcut)] = &action;
    QVERIFY(tableKeys.size() >= 16);

    for (const auto& [key, action] : tableKeys) {
        QVERIFY2(helpKeys.count(key), qPrintable(QStringLiteral("missing: ") + key));
        if (action->menuItem)
            QCOMPARE(helpKeys[key], commandName(*action));
    }
    for (const auto& [key, name] : helpKeys)
        QVERIFY2(tableKeys.count(key) || EditorKeys.contains(key),
                 qPrintable(QStringLiteral("not the program's: ") + key + u' ' + name));
    // The editor's keys of its own are there too.
    for (const QString& key : EditorKeys)
        QVERIFY2(helpKeys.count(key), qPrintable(key));
    // Ctrl+Y is the window's second key for the editor's redo.
    QCOMPARE(helpKeys[QStringLiteral("Ctrl+Y")], helpKeys[QStringLiteral("Ctrl+Shift+Z")]);
}

void TestHelpCommands::menuPagesListEveryItem_data()
{
    keysPageListsEveryKey_data();
}

// Each menu's page lists its items in the menu's order, each by its name and
// with its key ("—" for none).
void TestHelpCommands::menuPagesListEveryItem()
{
    QFETCH(QString, file);
    QFETCH(int, language);
    const app::Translations translations{app::Language(language)};
    extras::HelpBook book;
    QCOMPARE(book.Open(file), extras::HelpBook::Status::Opened);
    const std::map<app::Menu, QString> pages{{app::Menu::File, QStringLiteral("/menu_file.htm")},
                                             {app::Menu::Edit, QStringLiteral("/menu_colors.htm")},
                                             {app::Menu::Help, QStringLiteral("/menu_help.htm")}};
    QCOMPARE(pages.size(), app::AppMenus().size());
    for (const app::AppMenu& menu : app::AppMenus()) {
        const auto page = book.Read(pages.at(menu.menu));
        QVERIFY2(page, qPrintable(pages.at(menu.menu)));
        const QList<QStringList> rows = tableRows(QString::fromUtf8(*page));
        qsizetype at = 0;
        for (const app::AppAction& action : app::AppActions()) {
            if (!action.menuItem || action.menu != menu.menu)
                continue;
            QVERIFY2(at < rows.size(), action.menuItem);
            const QStringList& cells = rows.at(at++);
            QVERIFY2(cells.size() >= 2, action.menuItem);
            QCOMPARE(cells[0], commandName(action));
            QCOMPARE(cells[1],
                     action.hasShortcut() ? keyText(action.shortcut) : QStringLiteral("—"));
        }
        QCOMPARE(at, rows.size());
    }
}

QTEST_GUILESS_MAIN(TestHelpCommands)
#include "tst_helpcommands.moc"
