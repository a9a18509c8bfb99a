/*
 * Connects a Banner to a QLabel. The label shows the current entry's picture and tooltip. An event
 * filter on the label turns a left click released inside it, or Return, Enter or Space, into
 * opening the current link and emitting clicked.
 */
#include "extras/bannerlabel.h"

#include "extras/banner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace extras
{

void ShowBannerEntry(QLabel& label, const BannerEntry& entry)
{
    label.setPixmap(QPixmap(entry.picture));
    label.setToolTip(entry.toolTip);
    label.setVisible(true);
}

BannerLabel::BannerLabel(Banner& banner, QLabel* label, platform::Shell& shell, QObject* parent)
    : QObject(parent), m_banner(banner), m_label(label), m_watched(label), m_shell(shell)
{
    // With a null label no filter is installed and Show does nothing.
    if (m_label)
        m_label->installEventFilter(this);
}

void BannerLabel::RotateBanner()
{
    m_banner.Rotate();
    Show();
}

void BannerLabel::Show()
{
    if (const BannerEntry* entry = m_banner.CurrentEntry(); entry && m_label)
        ShowBannerEntry(*m_label, *entry);
}

void BannerLabel::Click()
{
    m_banner.OpenLink(m_shell);
    emit clicked();
}

bool BannerLabel::eventFilter(QObject* watched, QEvent* event)
{
    // m_watched is compared before m_label is read. Once the QPointer is null, events go straight
    // to the base handler.
    if (watched != m_watched || m_label.isNull())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a left-button press arms the click; a press of any other button disarms it.
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A click needs a left press, then a left release inside the label. Moving off the label
        // before releasing opens nothing.
        const bool click = m_pressed && mouse->button() == Qt::LeftButton &&
                           m_label->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            Click();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Click();
            // The key is consumed, while mouse events are passed on.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace extras
