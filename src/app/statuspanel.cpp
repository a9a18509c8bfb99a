/*
 * Lays out a sunken panel as one row: a 16-pixel icon label, hidden until a non-null picture is
 * set, then a plain-text label.
 */
#include "app/statuspanel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace app
{

StatusPanel::StatusPanel(const QString& toolTip, Qt::Alignment alignment, QWidget* parent)
    : QFrame(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setToolTip(toolTip);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    // With a centre alignment, stretches on both sides centre the icon and text; otherwise the
    // text label takes all spare width.
    if (alignment & Qt::AlignHCenter)
        row->addStretch(1);
    m_icon->setFixedSize(16, 16);
    m_icon->hide();
    row->addWidget(m_icon);
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text, (alignment & Qt::AlignHCenter) ? 0 : 1);
    if (alignment & Qt::AlignHCenter)
        row->addStretch(1);
}

void StatusPanel::setText(const QString& text)
{
    m_text->setText(text);
}

QString StatusPanel::text() const
{
    return m_text->text();
}

void StatusPanel::setPicture(const QIcon& picture)
{
    m_picture = picture;
    m_icon->setPixmap(picture.pixmap(16, 16));
    // A null icon hides its label, so no empty gap comes before the text.
    m_icon->setVisible(!picture.isNull());
}

} // namespace app
