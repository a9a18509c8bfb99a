#pragma once

#include <QObject>
#include <QPointer>

class QLabel;

namespace platform
{
class Shell;
}

namespace extras
{

class Banner;
struct BannerEntry;

// Puts an entry's picture and tooltip on the banner box and makes it visible.
void ShowBannerEntry(QLabel& label, const BannerEntry& entry);

// Ties a Banner to the picture box that shows it: RotateBanner() draws and
// shows a new entry; a left click (or Enter/Space while the box has the
// focus) opens the link of the entry on show and leaves the banner as it is.
class BannerLabel final : public QObject
{
    Q_OBJECT
public:
    BannerLabel(Banner& banner, QLabel* label, platform::Shell& shell, QObject* parent = nullptr);

    // RotateBanner: a new entry at random, shown at once.
    void RotateBanner();
    // Shows the banner's current entry again (nothing before the first draw).
    void Show();

signals:
    // After a click on the banner has asked for its link.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Click();

    Banner& m_banner;
    QPointer<QLabel> m_label;
    // The label as the event filter sees it: compared only, never used. The
    // label's last events come while it is a QWidget no longer a QLabel, when
    // reading m_label would cast it to what it has stopped being.
    const QObject* m_watched = nullptr;
    platform::Shell& m_shell;
    bool m_pressed = false;
};

} // namespace extras
