#pragma once

#include <QFrame>
#include <QIcon>

class QLabel;

namespace app
{

// One panel of the status bar: a small picture and a text, sunken like the
// panels of a classic status bar.
class StatusPanel final : public QFrame
{
    Q_OBJECT
public:
    explicit StatusPanel(const QString& toolTip, Qt::Alignment alignment,
                         QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setPicture(const QIcon& picture);
    QIcon picture() const { return m_picture; }

private:
    QLabel* m_icon;
    QLabel* m_text;
    QIcon m_picture;
};

} // namespace app
