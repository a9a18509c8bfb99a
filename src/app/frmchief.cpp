#include "app/frmchief.h"

#include "app/statuspanel.h"
#include "editor/commenteditor.h"
#include "platform/appinfo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace app {

frmChief::frmChief(const Services& services, QWidget* parent)
    : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmChief"));
    setWindowTitle(platform::AppTitle());
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icons/tintnote-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    // A fixed-size window: minimise and close, no maximise; the border cannot
    // be dragged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmChief::~frmChief() = default;

void frmChief::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(m_client);

    // Beneath the editor: seen only while the editor is hidden.
    m_lblWork = new QLabel(QStringLiteral("Идет обработка... Пожалуйста подождите..."), m_client);
    m_lblWork->setObjectName(QStringLiteral("lblWork"));
    m_lblWork->setGeometry(4, 136, 593, 29);
    m_lblWork->setAlignment(Qt::AlignCenter);
    QFont workFont(QStringLiteral("Verdana"));
    workFont.setPointSizeF(15.75);
    workFont.setBold(true);
    m_lblWork->setFont(workFont);
    m_lblWork->setAutoFillBackground(true);
    QPalette workPalette = m_lblWork->palette();
    workPalette.setColor(QPalette::WindowText, QColor(0, 0, 0xC0));
    workPalette.setColor(QPalette::Window, workPalette.color(QPalette::Button));
    m_lblWork->setPalette(workPalette);

    m_rtbChief = new editor::CommentEditor(m_client);
    m_rtbChief->setGeometry(4, 52, 593, 209);

    m_tlbChief = new QToolBar(m_client);
    m_tlbChief->setObjectName(QStringLiteral("tlbChief"));
    m_tlbChief->setGeometry(0, 0, ClientWidth, 48);
    m_tlbChief->setMovable(false);
    m_tlbChief->setFloatable(false);
    m_tlbChief->setIconSize(QSize(40, 40));
    m_tlbChief->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // A one-pixel rule under the toolbar strip, in the scroll-bar grey.
    m_line1 = new QWidget(m_client);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setGeometry(0, 48, 601, 1);
    m_line1->setAutoFillBackground(true);
    QPalette linePalette = m_line1->palette();
    linePalette.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
    m_line1->setPalette(linePalette);

    // The banner lies inside the toolbar strip, drawn above it.
    m_picChief = new QLabel(m_client);
    m_picChief->setObjectName(QStringLiteral("picChief"));
    m_picChief->setGeometry(436, 4, 161, 41);
    m_picChief->setAutoFillBackground(true);
    QPalette bannerPalette = m_picChief->palette();
    bannerPalette.setColor(QPalette::Window, Qt::white);
    m_picChief->setPalette(bannerPalette);
    m_picChief->setFrameShape(QFrame::NoFrame);
    m_picChief->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picChief->setCursor(Qt::PointingHandCursor);
    m_picChief->setFocusPolicy(Qt::TabFocus);
    m_picChief->raise();

    m_stbChief = new QStatusBar(m_client);
    m_stbChief->setObjectName(QStringLiteral("stbChief"));
    m_stbChief->setGeometry(0, 262, ClientWidth, 18);
    m_stbChief->setSizeGripEnabled(false);
    QFont statusFont(QStringLiteral("MS Sans Serif"));
    statusFont.setStyleHint(QFont::SansSerif);
    statusFont.setPointSizeF(8.25);
    m_stbChief->setFont(statusFont);
    m_panels[0] = new StatusPanel(QStringLiteral("Информационная панель"), Qt::AlignLeft);
    m_panels[0]->setText(QStringLiteral("Установлен WinRAR версии 3.80"));
    m_panels[1] = new StatusPanel(QStringLiteral("Количество символов в комментарии"),
                                  Qt::AlignHCenter);
    m_panels[1]->setMinimumWidth(50);
    m_panels[2] = new StatusPanel(QStringLiteral("Установленный цвет текста"), Qt::AlignLeft);
    m_panels[2]->setMinimumWidth(96);
    m_stbChief->addPermanentWidget(m_panels[0], 1);
    m_stbChief->addPermanentWidget(m_panels[1]);
    m_stbChief->addPermanentWidget(m_panels[2]);

    m_tlbChief->setFocusPolicy(Qt::TabFocus);
    m_stbChief->setFocusPolicy(Qt::NoFocus);
    setTabOrder(m_rtbChief, m_tlbChief);
    setTabOrder(m_tlbChief, m_picChief);
}

StatusPanel* frmChief::panel(int index) const
{
    Q_ASSERT(index >= 1 && index <= 3);
    return m_panels[index - 1];
}

bool frmChief::Load()
{
    ColorStep = 1;
    return true;
}

void frmChief::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred on the screen the first time it shows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_rtbChief->setFocus(Qt::OtherFocusReason);
}

void frmChief::closeEvent(QCloseEvent* event)
{
    // Nothing is saved and nothing is asked.
    event->accept();
}

} // namespace app
