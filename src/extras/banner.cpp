/*
 * Provides the banner's eight entries and picks one at random. A per-platform table holds each
 * entry's link and untranslated tooltip. BannerEntries turns that table into entries with
 * translated tooltips and picture paths for the current language. Banner maps a random float in
 * [0, 1) through BannerNumber to an entry number. It keeps only that number and looks the entry up
 * again in BannerEntries at each use, so a change of language shows at the next lookup.
 */
#include "extras/banner.h"

#include "platform/shell.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtGlobal>

#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace extras
{

QString BannerReferralId()
{
    return QStringLiteral("tintnote");
}

namespace
{

// The texts of this file, in the translation context "extras::Banner".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(extras::Banner)
};

// Link and tooltip (source text) of each entry. Where the tooltip names the
// archiver it names the one the program uses: WinRAR on Windows, the console
// rar elsewhere.
struct Source {
    const char16_t* link;
    // Untranslated source text. QT_TRANSLATE_NOOP marks it for the translation tools, and Text::tr
    // translates it when the entries are built.
    const char* toolTip;
};

#ifdef Q_OS_WIN
constexpr const char* DownloadToolTip =
    QT_TRANSLATE_NOOP("extras::Banner", "Скачайте WinRAR с сайта разработчика: без архиватора "
                                        "комментарий в архив не добавить");
constexpr const char* WhatsNewToolTip = QT_TRANSLATE_NOOP(
    "extras::Banner", "Что нового в WinRAR: список изменений в последних версиях архиватора");
constexpr const char* AddOnsToolTip =
    QT_TRANSLATE_NOOP("extras::Banner", "Дополнения к WinRAR на сайте разработчика: полезные "
                                        "программы для работы с архивами");
// The folder of this platform's pictures within the banner resources.
constexpr const char* PictureSet = "windows";
#else
constexpr const char* DownloadToolTip =
    QT_TRANSLATE_NOOP("extras::Banner", "Скачайте rar с сайта разработчика: без архиватора "
                                        "комментарий в архив RAR не добавить");
constexpr const char* WhatsNewToolTip = QT_TRANSLATE_NOOP(
    "extras::Banner", "Что нового в RAR: список изменений в последних версиях архиватора");
constexpr const char* AddOnsToolTip =
    QT_TRANSLATE_NOOP("extras::Banner", "Дополнения к RAR на сайте разработчика: полезные "
                                        "программы для работы с архивами");
constexpr const char* PictureSet = "linux";
#endif

// Ordered by entry number: index n - 1 holds entry n, which BannerEntries relies on. The context
// given to QT_TRANSLATE_NOOP is the same as that of Text, so Text::tr finds these translations.
constexpr std::array<Source, BannerCount> Sources{{
    {u"https://www.rarlab.com/download.htm?ref=tintnote", DownloadToolTip},
    {u"https://www.rarlab.com/rarnew.htm?ref=tintnote", WhatsNewToolTip},
    {u"https://www.rarlab.com/themes.htm?ref=tintnote",
     QT_TRANSLATE_NOOP("extras::Banner",
                       "Темы оформления для WinRAR: новые значки и кнопки для вашего архиватора")},
    {u"https://www.rarlab.com/rar_add.htm?ref=tintnote", AddOnsToolTip},
    {u"https://www.rarlab.com/technote.htm?ref=tintnote",
     QT_TRANSLATE_NOOP("extras::Banner", "Формат архива RAR в подробностях: техническое описание "
                                         "от разработчика (на английском)")},
    {u"https://ru.wikipedia.org/wiki/RAR?ref=tintnote",
     QT_TRANSLATE_NOOP("extras::Banner",
                       "Формат RAR в Википедии: история, возможности, комментарии к архивам")},
    {u"https://en.wikipedia.org/wiki/ANSI_escape_code?ref=tintnote",
     QT_TRANSLATE_NOOP("extras::Banner", "Как устроены цвета комментария: управляющие "
                                         "последовательности ANSI (Википедия, на английском)")},
    {u"https://ru.wikipedia.org/wiki/Rich_Text_Format?ref=tintnote",
     QT_TRANSLATE_NOOP("extras::Banner",
                       "Файлы комментариев .mcw — это документы RTF: о формате в Википедии")},
}};

} // namespace

QString BannerLanguage()
{
    // Every language other than English falls back to "ru".
    return QLocale().language() == QLocale::English ? QStringLiteral("en") : QStringLiteral("ru");
}

// Returns a reference to one static array that each call overwrites. A reference or pointer kept
// from an earlier call sees the new contents.
const std::array<BannerEntry, BannerCount>& BannerEntries()
{
    // Made again at every call, in the language of that moment.
    static std::array<BannerEntry, BannerCount> entries;
    const QString folder =
        QStringLiteral(":/banner/%1/%2/").arg(QLatin1String(PictureSet), BannerLanguage());
    for (int n = 1; n <= BannerCount; ++n) {
        const Source& source = Sources[std::size_t(n - 1)];
        // Picture numbers run from 101 to 108; n = 3 gives ".../banner103.bmp".
        entries[std::size_t(n - 1)] = {n, folder + QStringLiteral("banner%1.bmp").arg(100 + n),
                                       QString::fromUtf16(source.link), Text::tr(source.toolTip)};
    }
    return entries;
}

int BannerNumber(float r)
{
    // For r = 0.5: 0.5 * 8 + 1 = 5, so entry 5. For r = 0.999: floor(8.992) = 8.
    const double n = std::floor(static_cast<double>(r) * 8.0 + 1.0);
    if (!(n >= 1.0)) // also NaN
        return 1;
    // An r of 1 or more is capped at BannerCount.
    return n > BannerCount ? BannerCount : static_cast<int>(n);
}

float DrawFromTimer()
{
    // The clock's tick count, with its high 32 bits folded into the low ones, seeds a new
    // generator on every call. Two calls within the same tick therefore return the same value.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(generator() >> 8) / static_cast<float>(1u << 24);
}

// An empty function from the caller falls back to DrawFromTimer, so m_random is always callable.
Banner::Banner(RandomSource random)
    : m_random(random ? std::move(random) : RandomSource(DrawFromTimer))
{
}

int Banner::Rotate()
{
    // The draw may pick the entry already on show; nothing prevents repeats.
    m_current = BannerNumber(m_random());
    return m_current;
}

const BannerEntry* Banner::CurrentEntry() const
{
    // Numbers out of range, including 0 before the first Rotate, give nullptr. The pointer points
    // into the static array, which this call rebuilds.
    return m_current >= 1 && m_current <= BannerCount ? &BannerEntries()[m_current - 1] : nullptr;
}

QString Banner::Link() const
{
    const BannerEntry* entry = CurrentEntry();
    return entry ? entry->link : QString();
}

void Banner::OpenLink(platform::Shell& shell) const
{
    // With no entry the link is empty, and nothing is opened.
    const QString link = Link();
    if (!link.isEmpty())
        shell.OpenUrl(link);
}

} // namespace extras
