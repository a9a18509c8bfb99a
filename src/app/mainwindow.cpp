#include "app/mainwindow.h"

#include "app/archivertasks.h"
#include "app/commandcontext.h"
#include "app/commandwidgets.h"
#include "app/identity.h"
#include "app/placement.h"
#include "app/previewwindow.h"
#include "app/session.h"
#include "app/statuspanel.h"
#include "editor/commenteditor.h"
#include "editor/encodeineditor.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "editor/swatch.h"
#include "extras/banner.h"
#include "extras/bannerlabel.h"
#include "extras/help.h"
#include "files/commentfiles.h"
#include "platform/appinfo.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/filesystemservice.h"
#include "platform/prompts.h"
#include "platform/settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace app
{

namespace
{

// Shows a label exactly while the widget it lies beneath is hidden. Covered,
// the label would still be painted at every paint of the window, and its
// large bold font loaded for nothing.
class ShownWhileHidden final : public QObject
{
public:
    ShownWhileHidden(QWidget* cover, QWidget* label) : QObject(cover), m_label(label)
    {
        m_label->setVisible(cover->isHidden());
        cover->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_label &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            m_label->setVisible(event->type() == QEvent::HideToParent);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_label;
};

} // namespace

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(platform::AppTitle());
    setWindowIcon(ProgramIcon());
    // A comment file, ANSI text or an archive dropped on the window is opened.
    setAcceptDrops(true);
    // A fixed-size window: minimise and close, no maximise; the border cannot
    // be dragged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    m_session = std::make_unique<Session>(m_services, m_commentEditor->model(),
                                          static_cast<EditorHost&>(*this),
                                          static_cast<WindowHost&>(*this), this);
    m_router = std::make_unique<Router>(AppActions(), static_cast<CommandTarget&>(*this),
                                        m_session->colorStep);
    connect(&m_session->tasks(), &ArchiverTasks::panelTextChanged, this,
            [this](const QString& text) { m_panels[0]->setText(text); });
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_banner = std::make_unique<extras::Banner>();
    m_bannerLabel = new extras::BannerLabel(*m_banner, m_bannerPicture, m_services.shell, this);
    m_help = std::make_unique<extras::Help>(m_services.prompts, m_services.shell,
                                            QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    // The system's help viewer lives in the Windows folder.
    m_help->SetWindowsFolderSource(
        [this] { return m_services.fso.GetSpecialFolderPath(platform::WindowsFolder); });
#endif

    connect(m_commentEditor, &editor::CommentEditor::KeyUp, this,
            [this] { m_router->EditorKeyUp(); });
    connect(m_commentEditor, &editor::CommentEditor::Change, this,
            [this] { m_router->EditorChange(); });
    connect(m_commentEditor, &editor::CommentEditor::Click, this,
            [this] { m_router->EditorClick(); });
    // The view's zoom is kept for the next start.
    connect(m_commentEditor, &editor::CommentEditor::ZoomChanged, this,
            [this](int percent) { settings::SetEditorZoom(m_services.settings, percent); });
    // An edit the editor refused (a line past its limit) is told as a notice.
    connect(m_commentEditor, &editor::CommentEditor::Refused, this, [this](const QString& note) {
        m_services.prompts.AppMsgBox(note, platform::MsgNotice);
    });
}

MainWindow::~MainWindow()
{
    // The archiver's runs end while the window is whole: a busy attach is
    // left to finish, and a late answer still finds its panel.
    m_session.reset();
    // The preview listens to the editor: it goes before the editor does.
    delete m_preview;
}

void MainWindow::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(m_client);

    // Beneath the editor: shown only while the editor is hidden.
    m_workLabel = new QLabel(tr("Идет обработка... Пожалуйста подождите..."), m_client);
    m_workLabel->setObjectName(QStringLiteral("lblWork"));
    m_workLabel->setGeometry(4, 136, 593, 29);
    m_workLabel->setAlignment(Qt::AlignCenter);
    QFont workFont(QStringLiteral("Verdana"));
    workFont.setPointSizeF(15.75);
    workFont.setBold(true);
    m_workLabel->setFont(workFont);
    m_workLabel->setAutoFillBackground(true);
    QPalette workPalette = m_workLabel->palette();
    workPalette.setColor(QPalette::WindowText, QColor(0, 0, 0xC0));
    workPalette.setColor(QPalette::Window, workPalette.color(QPalette::Button));
    m_workLabel->setPalette(workPalette);

    m_commentEditor = new editor::CommentEditor(m_client);
    m_commentEditor->setGeometry(4, 52, 593, 209);
    new ShownWhileHidden(m_commentEditor, m_workLabel);

    m_toolBar = new QToolBar(m_client);
    m_toolBar->setObjectName(QStringLiteral("tlbChief"));
    m_toolBar->setGeometry(0, 0, ClientWidth, 48);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(40, 40));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // A one-pixel rule under the toolbar strip, in the scroll-bar grey.
    m_line1 = new QWidget(m_client);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setGeometry(0, 48, 601, 1);
    m_line1->setAutoFillBackground(true);
    QPalette linePalette = m_line1->palette();
    linePalette.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
    m_line1->setPalette(linePalette);

    // The banner lies inside the toolbar strip, drawn above it.
    m_bannerPicture = new QLabel(m_client);
    m_bannerPicture->setObjectName(QStringLiteral("picChief"));
    m_bannerPicture->setGeometry(436, 4, 161, 41);
    m_bannerPicture->setAutoFillBackground(true);
    QPalette bannerPalette = m_bannerPicture->palette();
    bannerPalette.setColor(QPalette::Window, Qt::white);
    m_bannerPicture->setPalette(bannerPalette);
    m_bannerPicture->setFrameShape(QFrame::NoFrame);
    m_bannerPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bannerPicture->setCursor(Qt::PointingHandCursor);
    m_bannerPicture->setFocusPolicy(Qt::TabFocus);
    m_bannerPicture->raise();

    m_statusStrip = new QStatusBar(m_client);
    m_statusStrip->setObjectName(QStringLiteral("stbChief"));
    m_statusStrip->setGeometry(0, 262, ClientWidth, 18);
    m_statusStrip->setSizeGripEnabled(false);
    QFont statusFont(QStringLiteral("MS Sans Serif"));
    statusFont.setStyleHint(QFont::SansSerif);
    statusFont.setPointSizeF(8.25);
    m_statusStrip->setFont(statusFont);
    m_panels[0] = new StatusPanel(tr("Информационная панель"), Qt::AlignLeft);
    m_panels[0]->setPicture(QIcon(QStringLiteral(":/status/archive.png")));
    // Until the archiver has been looked for (Load).
#ifdef Q_OS_WIN
    m_panels[0]->setText(tr("Установлен WinRAR версии 3.80"));
#else
    m_panels[0]->setText(tr("Поиск архиватора rar..."));
#endif
    m_panels[1] = new StatusPanel(tr("Количество символов в комментарии"), Qt::AlignHCenter);
    m_panels[1]->setPicture(QIcon(QStringLiteral(":/status/document.png")));
    m_panels[1]->setMinimumWidth(50);
    m_panels[2] = new StatusPanel(tr("Установленный цвет текста"), Qt::AlignLeft);
    m_panels[2]->setMinimumWidth(96);
    // The panels take the status bar's whole height, not what its own layout
    // leaves below its top spacing: 16 pixels inside their frames, where the
    // pictures show whole.
    auto* panelRow = new QWidget(m_statusStrip);
    panelRow->setGeometry(0, 0, ClientWidth, 18);
    auto* panels = new QHBoxLayout(panelRow);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    panels->addWidget(m_panels[0], 1);
    panels->addWidget(m_panels[1]);
    panels->addWidget(m_panels[2]);

    // Tab order: editor, toolbar, status bar, banner. The toolbar's buttons
    // are reached through the toolbar, not one by one.
    m_toolBar->setFocusPolicy(Qt::TabFocus);
    m_statusStrip->setFocusPolicy(Qt::TabFocus);
    setTabOrder(m_commentEditor, m_toolBar);
    setTabOrder(m_toolBar, m_statusStrip);
    setTabOrder(m_statusStrip, m_bannerPicture);
    setTabOrder(m_bannerPicture, m_commentEditor);
}

StatusPanel* MainWindow::panel(int index) const
{
    Q_ASSERT(index >= 1 && index <= 3);
    return m_panels[index - 1];
}

void MainWindow::buildMenus()
{
    m_recentList =
        BuildMenus(*this, *menuBar(), *m_router,
                   [this](QMenu& list, const AppAction& action) { fillRecentList(list, action); });
    new MenuLetters(*menuBar());
    m_toolbar = BuildToolbar(*this, *m_toolBar, *m_router);
}

QAction* MainWindow::menuItem(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name, Qt::FindChildrenRecursively);
}

QAction* MainWindow::button(int index) const
{
    Q_ASSERT(index >= 1 && index <= m_toolbar.buttons.size());
    return m_toolbar.buttons.at(index - 1);
}

ArchiverTasks& MainWindow::tasks() const
{
    return m_session->tasks();
}

void MainWindow::RunCommand(const AppAction& action)
{
    action.command(m_session->context(), action);
}

void MainWindow::runWithFile(const AppAction& action, const QString& file)
{
    CommandContext& context = m_session->context();
    context.file = file;
    m_router->MenuClick(action);
    context.file.clear();
}

void MainWindow::fillRecentList(QMenu& list, const AppAction& action)
{
    list.clear();
    const QStringList recent = m_session->RecentFiles();
    if (recent.isEmpty()) {
        list.addAction(tr("(список пуст)"))->setEnabled(false);
        return;
    }
    for (qsizetype number = 1; number <= recent.size(); ++number) {
        const QString& path = recent.at(number - 1);
        QString shown = platform::ShownName(QDir::toNativeSeparators(path));
        shown.replace(u'&', QStringLiteral("&&"));
        QAction* entry = list.addAction(QStringLiteral("&%1 %2").arg(number).arg(shown));
        entry->setObjectName(QStringLiteral("mnuFile_Recent%1").arg(number));
        connect(entry, &QAction::triggered, this,
                [this, &action, path] { runWithFile(action, path); });
    }
}

namespace
{

// The first local file of a drag, if it carries one.
QString draggedFile(const QMimeData* data)
{
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString file = draggedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    const auto actions = AppActions();
    const auto row = std::find_if(actions.begin(), actions.end(),
                                  [](const AppAction& action) { return action.fileDrop; });
    if (row == actions.end())
        return;
    // Once the drop is over: a question asked inside it would keep the
    // program the file came from waiting.
    QTimer::singleShot(0, this, [this, action = &*row, file] { runWithFile(*action, file); });
}

bool MainWindow::EditorHasFocus() const
{
    return m_commentEditor->hasFocus();
}

void MainWindow::ReturnFocus(bool editorHadFocus)
{
    if (editorHadFocus || !focusWidget())
        m_commentEditor->setFocus(Qt::OtherFocusReason);
}

void MainWindow::WhileEditorHidden(const std::function<void()>& work)
{
    editor::WhileHidden(*m_commentEditor, work);
}

void MainWindow::Redo()
{
    m_commentEditor->redo();
}

void MainWindow::ZoomEditor(int steps)
{
    m_commentEditor->ZoomBy(steps);
}

bool MainWindow::IsShown() const
{
    return isVisible();
}

void MainWindow::ShowHelp()
{
    m_help->Start();
}

void MainWindow::Close()
{
    close();
}

void MainWindow::RefreshStatusBar()
{
    const editor::StatusBarView view = m_session->StatusBar();
    m_panels[1]->setText(view.lengthText);
    m_panels[2]->setPicture(editor::SwatchIcon(view.swatchIndex));
    m_panels[2]->setText(view.colorText);
    m_swatchIndex = view.swatchIndex;
}

void MainWindow::ShowPreview()
{
    if (!m_preview)
        m_preview = new PreviewWindow(*m_commentEditor, this);
    if (!m_preview->isVisible()) {
        // Beside the window, not over the comment it shows; its frame taken
        // to be as wide as the window's own.
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        const QScreen* screen = this->screen();
        const QRect free = screen ? screen->availableGeometry() : frame;
        // The size it had when last open, else the one it asks for.
        const QSize wanted =
            m_preview->testAttribute(Qt::WA_Resized) ? m_preview->size() : m_preview->sizeHint();
        const QRect placed = PlaceBeside(frame, wanted.grownBy(margins), free);
        m_preview->setGeometry(placed.marginsRemoved(margins));
    }
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void MainWindow::RotateBanner()
{
    m_bannerLabel->RotateBanner();
    emit bannerRotated();
}

bool MainWindow::Load(const QString& commentFile)
{
    {
        // The zoom of the last run, before the comment is laid out.
        const QSignalBlocker unchanged(m_commentEditor);
        m_commentEditor->SetZoom(settings::EditorZoom(m_services.settings));
    }
    if (!m_session->Start(commentFile))
        return false;
    RotateBanner();
    RefreshStatusBar();
    return true;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The start-up's message comes over the window, once it is on the screen.
    if (const files::Note note = m_session->TakeStartNote(); !note.text.isEmpty())
        QTimer::singleShot(0, this,
                           [this, note] { m_services.prompts.AppMsgBox(note.text, note.style); });
    // Centred on the screen the first time it shows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_commentEditor->setFocus(Qt::OtherFocusReason);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (OpenMenuByLetter(*menuBar(), *event))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void MainWindow::OpenMenuBar()
{
    // The first menu opens; the arrow keys go on from there.
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty())
        menuBar()->setActiveAction(menus.first());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A changed comment is saved or given up first; Cancel keeps the window.
    if (m_session->Close())
        event->accept();
    else
        event->ignore();
}

} // namespace app
