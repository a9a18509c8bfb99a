// The interface's language: which one is chosen, and what choosing it puts in
// place (the program's translation, Qt's, the locale of numbers).
#include "app/commandline.h"
#include "app/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace app;

// Checks three parts of language handling. First, the language ChooseLanguage picks from the
// system locale name, the UI language list, the --lang value and the stored setting. Second, the
// mode and language ParseCommandLine reads from arguments. Third, what a live Translations object
// does to translated texts and the default locale.
class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void commandLine_data();
    void commandLine();
    void translations_data();
    void translations();
};

// Each row gives the four inputs of ChooseLanguage and the code it must pick. Only ru and en ever
// come out: with no usable input the answer is ru, and any other language the system names gives
// en.
void TestLanguage::choice_data()
{
    QTest::addColumn<QString>("locale");      // QLocale::system().name()
    QTest::addColumn<QStringList>("ui");      // QLocale::system().uiLanguages()
    QTest::addColumn<QString>("commandLine"); // --lang
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");

    // The lists have the shape uiLanguages returns, with the most specific tag first. They can be
    // concatenated to mimic a LANGUAGE list with several entries.
    const QStringList russian{"ru-RU", "ru-Cyrl-RU", "ru"};
    const QStringList english{"en-US", "en-Latn-US", "en"};
    const QStringList german{"de-DE", "de-Latn-DE", "de"};
    // The system alone.
    QTest::newRow("C") << "C" << QStringList{"C"} << ""
                       << ""
                       << "ru";
    QTest::newRow("POSIX") << "POSIX" << QStringList{"C"} << ""
                           << ""
                           << "ru";
    QTest::newRow("no locale at all") << "" << QStringList{} << ""
                                      << ""
                                      << "ru";
    // With the C locale the UI list is not consulted, so the English list here changes nothing and
    // the result stays ru.
    QTest::newRow("C, LANGUAGE=en (ignored, as gettext does)")
        << "C" << QStringList{"en", "en-Latn-US", "en-US"} << ""
        << ""
        << "ru";
    QTest::newRow("ru_RU") << "ru_RU" << russian << ""
                           << ""
                           << "ru";
    QTest::newRow("ru_UA") << "ru_UA" << QStringList{"ru-UA", "ru-Cyrl-UA", "ru"} << ""
                           << ""
                           << "ru";
    QTest::newRow("en_US") << "en_US" << english << ""
                           << ""
                           << "en";
    // A language with no translation, such as German, gives en rather than the ru of an empty
    // system.
    QTest::newRow("de_DE") << "de_DE" << german << ""
                           << ""
                           << "en";
    QTest::newRow("uk_UA") << "uk_UA" << QStringList{"uk-UA", "uk-Cyrl-UA", "uk"} << ""
                           << ""
                           << "en";
    // In a combined list the first entry whose language is known decides. German is passed over,
    // so de:ru gives ru and de:en:ru gives en.
    QTest::newRow("LANGUAGE=de:ru") << "de_DE" << german + russian << ""
                                    << ""
                                    << "ru";
    QTest::newRow("LANGUAGE=de:en:ru") << "de_DE" << german + english + russian << ""
                                       << ""
                                       << "en";
    // --lang over everything, the setting over the system.
    QTest::newRow("--lang en, Russian system") << "ru_RU" << russian << "en"
                                               << ""
                                               << "en";
    QTest::newRow("--lang ru, English system") << "en_US" << english << "ru"
                                               << ""
                                               << "ru";
    // The --lang value is matched regardless of case, so EN gives en.
    QTest::newRow("--lang EN") << "C" << QStringList{"C"} << "EN"
                               << ""
                               << "en";
    QTest::newRow("--lang over the setting") << "C" << QStringList{"C"} << "ru"
                                             << "en"
                                             << "ru";
    QTest::newRow("setting en, C") << "C" << QStringList{"C"} << ""
                                   << "en"
                                   << "en";
    QTest::newRow("setting ru, English system") << "en_US" << english << ""
                                                << "ru"
                                                << "ru";
    // A setting naming a language the program lacks is ignored, and the system's en is used as if
    // no setting existed.
    QTest::newRow("unknown setting: the system's") << "en_US" << english << ""
                                                   << "fr"
                                                   << "en";
    // A setting value that matches no language falls back to the system as well; with C that is
    // ru.
    QTest::newRow("failed read of the setting") << "C" << QStringList{"C"} << ""
                                                << "fix_err"
                                                << "ru";
}

// Comparing through LanguageCode keeps the expected values as plain two-letter strings.
void TestLanguage::choice()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, ui);
    QFETCH(QString, commandLine);
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    QCOMPARE(LanguageCode(ChooseLanguage(locale, ui, commandLine, setting)), expected);
}

// Each row gives the arguments, program name first as in argv, and the mode and language
// ParseCommandLine must return. Both "--lang en" and "--lang=en" are accepted, in any position and
// next to other options.
void TestLanguage::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<RunMode>("mode");
    QTest::addColumn<QString>("language");

    QTest::newRow("none") << QStringList{"tintnote"} << RunMode::Window << "";
    QTest::newRow("window") << QStringList{"tintnote", "--lang", "en", "a.mcw"} << RunMode::Window
                            << "en";
    QTest::newRow("help") << QStringList{"tintnote", "--help", "--lang=ru"} << RunMode::Help
                          << "ru";
    QTest::newRow("version") << QStringList{"tintnote", "--lang=en", "-v"} << RunMode::Version
                             << "en";
    QTest::newRow("console mode") << QStringList{"tintnote", "--show", "a.rar", "--lang", "en"}
                                  << RunMode::Show << "en";
    // When --lang is repeated, the last value wins.
    QTest::newRow("the last one counts")
        << QStringList{"tintnote", "--lang", "ru", "--lang", "en"} << RunMode::Window << "en";
    // An unknown language, or a --lang with no value, turns the mode into Usage and leaves the
    // language empty.
    QTest::newRow("unknown") << QStringList{"tintnote", "--lang", "de"} << RunMode::Usage << "";
    QTest::newRow("without a value") << QStringList{"tintnote", "--lang"} << RunMode::Usage << "";
    // A wrong command line is told in the language it names.
    QTest::newRow("wrong usage") << QStringList{"tintnote", "--lang", "en", "--plain"}
                                 << RunMode::Usage << "en";
}

void TestLanguage::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(RunMode, mode);
    QFETCH(QString, language);
    const CommandLine parsed = ParseCommandLine(arguments);
    QCOMPARE(parsed.mode, mode);
    QCOMPARE(parsed.language, language);
}

// The translations installed: the program's texts, the plural forms, Qt's
// own texts and the default locale follow the language.
void TestLanguage::translations_data()
{
    // Rows hold what must be seen once the row's language is installed, including number grouping
    // and plural forms.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("help");        // a text of the command line
    QTest::addColumn<QString>("qtText");      // a text of Qt's own
    QTest::addColumn<QString>("number");      // 1234567 in the default locale
    QTest::addColumn<QStringList>("plurals"); // a text with a count of 1, 3, 5, 21 and 1234

    // The Russian source texts come back unchanged and digits are grouped by spaces. The plural
    // word follows the count's last digits: 1 and 21 take one form, 3 and 1234 another, and 5 a
    // third.
    QTest::newRow("ru") << "ru"
                        << "Показать справку."
                        << "&Да"
                        << "1 234 567"
                        << QStringList{"самая длинная строка: 1 столбец",
                                       "самая длинная строка: 3 столбца",
                                       "самая длинная строка: 5 столбцов",
                                       "самая длинная строка: 21 столбец",
                                       "самая длинная строка: 1 234 столбца"};
    // Qt's own "&Yes" is looked up in the QPlatformTheme context, so this row needs Qt's
    // translation installed, not only the program's.
    QTest::newRow("en") << "en"
                        << "Show this help."
                        << "&Yes"
                        << "1,234,567"
                        << QStringList{"longest line: 1 column", "longest line: 3 columns",
                                       "longest line: 5 columns", "longest line: 21 columns",
                                       "longest line: 1,234 columns"};
}

void TestLanguage::translations()
{
    QFETCH(QString, language);
    QFETCH(QString, help);
    QFETCH(QString, qtText);
    QFETCH(QString, number);
    QFETCH(QStringList, plurals);

    // Installing a Translations object changes the default QLocale, so the previous one is kept
    // for restoring at the end.
    const QLocale before;
    {
        // The block bounds the object's lifetime, and the check after the block depends on its
        // destruction. LanguageFromCode is dereferenced unchecked, so rows may only use codes it
        // knows.
        const Translations translations(*LanguageFromCode(language), QLocale::c());
        QCOMPARE(LanguageCode(translations.language()), language);
        QVERIFY(translations.loaded());
        QCOMPARE(QCoreApplication::translate("app::CommandLine", "Показать справку."), help);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), qtText);
        // Locales may group digits with a no-break space. Turning it into a plain space lets the
        // expected strings be written plainly.
        QCOMPARE(QLocale().toString(1234567).replace(QChar(0xA0), u' '), number);
        QStringList counted;
        // The %Ln form picks the plural form from the count and writes the count in the default
        // locale, which gives 1 234 in Russian and 1,234 in English.
        for (const int count : {1, 3, 5, 21, 1234})
            counted << QCoreApplication::translate("archive::CommentChecks",
                                                   "самая длинная строка: %Ln столбцов", nullptr,
                                                   count)
                           .replace(QChar(0xA0), u' ');
        QCOMPARE(counted, plurals);
    }
    // Gone with the object: the source texts again.
    QCOMPARE(QCoreApplication::translate("app::CommandLine", "Показать справку."),
             "Показать справку.");
    // Restoring the default locale keeps the following rows independent of the language this one
    // installed.
    QLocale::setDefault(before);
}

// The GUI-less main runs the tests under a QCoreApplication, which is enough for translators and
// locales.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
