#include "extras/banner.h"

#include "platform/shell.h"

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

BannerEntry Entry(int number, const char16_t* link, const char16_t* toolTip)
{
    return {number, QStringLiteral(":/banner/banner%1.bmp").arg(100 + number),
            QString::fromUtf16(link), QString::fromUtf16(toolTip)};
}

} // namespace

const std::array<BannerEntry, BannerCount>& BannerEntries()
{
    static const std::array<BannerEntry, BannerCount> entries = {
        Entry(1, u"https://www.rarlab.com/download.htm?ref=tintnote",
              u"Скачайте WinRAR с сайта разработчика: без архиватора комментарий в архив "
              u"не добавить"),
        Entry(2, u"https://www.rarlab.com/rarnew.htm?ref=tintnote",
              u"Что нового в WinRAR: список изменений в последних версиях архиватора"),
        Entry(3, u"https://www.rarlab.com/themes.htm?ref=tintnote",
              u"Темы оформления для WinRAR: новые значки и кнопки для вашего архиватора"),
        Entry(4, u"https://www.rarlab.com/rar_add.htm?ref=tintnote",
              u"Дополнения к WinRAR на сайте разработчика: полезные программы для работы "
              u"с архивами"),
        Entry(5, u"https://www.rarlab.com/technote.htm?ref=tintnote",
              u"Формат архива RAR в подробностях: техническое описание от разработчика "
              u"(на английском)"),
        Entry(6, u"https://ru.wikipedia.org/wiki/RAR?ref=tintnote",
              u"Формат RAR в Википедии: история, возможности, комментарии к архивам"),
        Entry(7, u"https://en.wikipedia.org/wiki/ANSI_escape_code?ref=tintnote",
              u"Как устроены цвета комментария: управляющие последовательности ANSI "
              u"(Википедия, на английском)"),
        Entry(8, u"https://ru.wikipedia.org/wiki/Rich_Text_Format?ref=tintnote",
              u"Файлы комментариев .mcw — это документы RTF: о формате в Википедии"),
    };
    return entries;
}

int BannerNumber(float r)
{
    const double n = std::floor(static_cast<double>(r) * 8.0 + 1.0);
    if (!(n >= 1.0)) // also NaN
        return 1;
    return n > BannerCount ? BannerCount : static_cast<int>(n);
}

float DrawFromTimer()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(generator() >> 8) / static_cast<float>(1u << 24);
}

Banner::Banner(RandomSource random)
    : m_random(random ? std::move(random) : RandomSource(DrawFromTimer))
{
}

int Banner::Rotate()
{
    m_current = BannerNumber(m_random());
    return m_current;
}

const BannerEntry* Banner::CurrentEntry() const
{
    return m_current >= 1 && m_current <= BannerCount ? &BannerEntries()[m_current - 1] : nullptr;
}

QString Banner::Link() const
{
    const BannerEntry* entry = CurrentEntry();
    return entry ? entry->link : QString();
}

void Banner::OpenLink(platform::Shell& shell) const
{
    const QString link = Link();
    if (!link.isEmpty())
        shell.OpenUrl(link);
}

} // namespace extras
