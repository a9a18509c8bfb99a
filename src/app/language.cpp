/*
 * Turns language codes into the Language enum and back, picks the interface language (command line
 * first, then the stored setting, then the system's locale and preferred languages), and derives
 * the locale to format with. Translations then applies that choice: it sets the default locale,
 * installs the program's translator and, for Russian, Qt's own. Its destructor uninstalls only the
 * translators that loaded.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace app
{

std::optional<Language> LanguageFromCode(const QString& code)
{
    // Trimmed and lowercased, so " EN " names English, but "en-US" names none.
    const QString key = code.trimmed().toLower();
    if (key == u"ru")
        return Language::Russian;
    if (key == u"en")
        return Language::English;
    return std::nullopt;
}

QString LanguageCode(Language language)
{
    // Any value but English gives "ru".
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

Language SystemLanguage(const QString& localeName, const QStringList& uiLanguages)
{
    const QString locale = localeName.trimmed();
    // startsWith also catches locales such as "C.UTF-8"; an empty name counts as C too.
    if (locale.isEmpty() || locale == u"C" || locale.startsWith(u"C.") || locale == u"POSIX")
        return Language::Russian;
    for (const QString& name : uiLanguages) {
        // Keeps only the part before '-' or '_', so "en-GB" and "ru_RU" match; with ["de",
        // "en-GB", "ru"] English wins as the first match.
        const QString base = name.trimmed().toLower().section(u'-', 0, 0).section(u'_', 0, 0);
        if (base == u"ru")
            return Language::Russian;
        if (base == u"en")
            return Language::English;
    }
    return Language::English;
}

Language ChooseLanguage(const QString& localeName, const QStringList& uiLanguages,
                        const QString& commandLine, const QString& setting)
{
    // An empty or unknown code gives nullopt and falls through to the next source.
    if (const std::optional<Language> chosen = LanguageFromCode(commandLine))
        return *chosen;
    if (const std::optional<Language> stored = LanguageFromCode(setting))
        return *stored;
    return SystemLanguage(localeName, uiLanguages);
}

QLocale LanguageLocale(Language language, const QLocale& system)
{
    const QLocale::Language wanted =
        language == Language::English ? QLocale::English : QLocale::Russian;
    // Keeps the system's country, so an en_GB system with English keeps British formats.
    if (system.language() == wanted)
        return system;
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Russian, QLocale::Russia);
}

Translations::Translations(Language language, const QLocale& system) : m_language(language)
{
    const QLocale locale = LanguageLocale(language, system);
    QLocale::setDefault(locale);
    m_ownLoaded =
        m_own.load(QStringLiteral("tintnote_") + LanguageCode(language), QStringLiteral(":/i18n"));
    if (m_ownLoaded)
        QCoreApplication::installTranslator(&m_own);
    // Qt's texts are English already; only another language needs them.
    if (language != Language::English) {
        m_qtLoaded = m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (m_qtLoaded)
            QCoreApplication::installTranslator(&m_qt);
    }
}

Translations::~Translations()
{
    // Removes only translators that were installed, mirroring the load flags.
    if (m_qtLoaded)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_ownLoaded)
        QCoreApplication::removeTranslator(&m_own);
}

} // namespace app
