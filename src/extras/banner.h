#pragma once

#include <QString>

#include <array>
#include <functional>

namespace platform
{
class Shell;
}

namespace extras
{

// One advertisement of the banner: picture 100 + n, link 100 + n and tooltip
// line 200 + n of the program's banner set.
struct BannerEntry {
    int number;      // n, 1..8
    QString picture; // resource path of the 160 x 40 bitmap, in the interface's language
    QString link;    // https address with the program's referral identifier
    QString toolTip; // one line of text in the interface's language
};

inline constexpr int BannerCount = 8;
inline constexpr int BannerLinkMaxLength = 83;
inline constexpr int BannerToolTipMaxLength = 121;

// The referral identifier every banner link carries as its "ref" parameter.
QString BannerReferralId();

// The language of the banner's pictures: "en" when the default locale (which
// app::Translations sets to the interface's language) speaks English, else "ru".
QString BannerLanguage();

// The eight entries, entry n at index n - 1, their pictures and tooltips in
// the interface's language (made again at every call). The pictures are
// ":/banner/<set>/<language>/banner1nn.bmp", the set "windows" or "linux"
// after the archiver each names.
const std::array<BannerEntry, BannerCount>& BannerEntries();

// n = integer part of (r * 8 + 1), for 0 <= r < 1. Computed in double so that
// an r just below 1 still gives 8; a value outside [0, 1) is held to 1..8.
int BannerNumber(float r);

// A single-precision r, 0 <= r < 1, from a generator seeded anew from the
// system timer at every call.
float DrawFromTimer();

// The banner's state: which entry is on show. The widget side draws it.
class Banner final
{
public:
    using RandomSource = std::function<float()>;

    explicit Banner(RandomSource random = DrawFromTimer);

    // RotateBanner's draw: picks entry n at random and makes it current.
    int Rotate();

    // The entry on show; 0 and nullptr before the first Rotate().
    int Current() const { return m_current; }
    const BannerEntry* CurrentEntry() const;
    // The link of the entry on show (the picture box's Tag).
    QString Link() const;

    // Click of the banner: opens the current link; the banner does not change.
    void OpenLink(platform::Shell& shell) const;

private:
    RandomSource m_random;
    int m_current = 0;
};

} // namespace extras
