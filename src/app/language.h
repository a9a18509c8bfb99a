#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <optional>

namespace app
{

// The interface's languages. Russian is the program's own: its texts are
// written in it. English is a translation of them.
enum class Language { Russian, English };

// "ru" and "en" (any case) name a language; anything else names none.
std::optional<Language> LanguageFromCode(const QString& code);
QString LanguageCode(Language language);

// The language of the system, from its locale's name and its interface
// languages in order of preference (QLocale::system().name() and
// uiLanguages(), which follow LC_ALL, LC_MESSAGES, LANG and LANGUAGE):
// Russian for the C and POSIX locales, which name no language (the program's
// own language then, as gettext ignores LANGUAGE then too); else the first of
// Russian and English in the order of preference; English when neither is
// named.
Language SystemLanguage(const QString& localeName, const QStringList& uiLanguages);

// The interface's language: the one `commandLine` names (the value of
// --lang), else the one the stored setting names, else the system's.
Language ChooseLanguage(const QString& localeName, const QStringList& uiLanguages,
                        const QString& commandLine, const QString& setting);

// The locale of numbers, dates and sizes in the interface's language: the
// system's when it speaks that language, else the language's own.
QLocale LanguageLocale(Language language, const QLocale& system);

// The chosen language put in place: the program's translation (English; for
// Russian only the plural forms of texts with a count), Qt's own for its
// dialogs and buttons, and the language's locale as the default locale. Needs
// the application object; the translators stay installed while this lives.
// Build it before any window or command-line text is made.
class Translations
{
public:
    explicit Translations(Language language, const QLocale& system = QLocale::system());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    Language language() const { return m_language; }
    // Whether the program's own translation was found (it is built in).
    bool loaded() const { return m_ownLoaded; }

private:
    Language m_language;
    QTranslator m_own;
    QTranslator m_qt;
    bool m_ownLoaded = false;
    bool m_qtLoaded = false;
};

} // namespace app
