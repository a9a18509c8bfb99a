#include "app/frmchief.h"

#include "app/archivertasks.h"
#include "app/commandcontext.h"
#include "app/frmpreview.h"
#include "app/identity.h"
#include "app/mnemonics.h"
#include "app/placement.h"
#include "app/statuspanel.h"
#include "archive/detection.h"
#include "archive/encodeineditor.h"
#include "archive/runfiles.h"
#include "editor/commenteditor.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "editor/swatch.h"
#include "extras/banner.h"
#include "extras/bannerlabel.h"
#include "extras/help.h"
#include "files/commentfiles.h"
#include "files/recentfiles.h"
#include "platform/appinfo.h"
#include "platform/filenames.h"
#include "platform/mdldlgbox.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/mdlregbas.h"
#include "platform/prompts.h"
#include "platform/shell.h"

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

frmChief::frmChief(const Services& services, QWidget* parent)
    : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmChief"));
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
    buildMenus();
    buildToolbar();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_banner = std::make_unique<extras::Banner>();
    m_bannerLabel = new extras::BannerLabel(*m_banner, m_picChief, m_services.shell, this);
    m_help = std::make_unique<extras::Help>(m_services.prompts, m_services.shell,
                                            QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    // The system's help viewer lives in the Windows folder.
    m_help->SetWindowsFolderSource([this] {
        return m_services.fso.GetSpecialFolderPath(mdlFileSystemObjects::WindowsFolder);
    });
#endif

    m_tasks = std::make_unique<ArchiverTasks>(m_services.prompts, static_cast<WindowHost&>(*this));
    connect(m_tasks.get(), &ArchiverTasks::panelTextChanged, this,
            [this](const QString& text) { m_panels[0]->setText(text); });
    m_context.reset(new CommandContext{m_rtbChief->model(), m_services, SaveCount, WinRarExe,
                                       *m_tasks, *this, *this, this});

    connect(m_rtbChief, &editor::CommentEditor::KeyUp, this, [this] { m_router.EditorKeyUp(); });
    connect(m_rtbChief, &editor::CommentEditor::Change, this, [this] { m_router.EditorChange(); });
    connect(m_rtbChief, &editor::CommentEditor::Click, this, [this] { m_router.EditorClick(); });
    // The view's zoom is kept for the next start.
    connect(m_rtbChief, &editor::CommentEditor::ZoomChanged, this,
            [this](int percent) { mdlRegBas::SetEditorZoom(m_services.settings, percent); });
    // An edit the editor refused (a line past its limit) is told as a notice.
    connect(m_rtbChief, &editor::CommentEditor::Refused, this, [this](const QString& note) {
        m_services.prompts.AppMsgBox(note, platform::MsgNotice);
    });
}

frmChief::~frmChief()
{
    // The archiver's runs end while the window is whole: a busy attach is
    // left to finish, and a late answer still finds its panel.
    m_tasks.reset();
    // The preview listens to the editor: it goes before the editor does.
    delete m_preview;
}

void frmChief::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(m_client);

    // Beneath the editor: shown only while the editor is hidden.
    m_lblWork = new QLabel(tr("Идет обработка... Пожалуйста подождите..."), m_client);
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
    new ShownWhileHidden(m_rtbChief, m_lblWork);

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
    auto* panelRow = new QWidget(m_stbChief);
    panelRow->setGeometry(0, 0, ClientWidth, 18);
    auto* panels = new QHBoxLayout(panelRow);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    panels->addWidget(m_panels[0], 1);
    panels->addWidget(m_panels[1]);
    panels->addWidget(m_panels[2]);

    // Tab order: editor, toolbar, status bar, banner. The toolbar's buttons
    // are reached through the toolbar, not one by one.
    m_tlbChief->setFocusPolicy(Qt::TabFocus);
    m_stbChief->setFocusPolicy(Qt::TabFocus);
    setTabOrder(m_rtbChief, m_tlbChief);
    setTabOrder(m_tlbChief, m_stbChief);
    setTabOrder(m_stbChief, m_picChief);
    setTabOrder(m_picChief, m_rtbChief);
}

StatusPanel* frmChief::panel(int index) const
{
    Q_ASSERT(index >= 1 && index <= 3);
    return m_panels[index - 1];
}

void frmChief::buildMenus()
{
    const std::span<const AppAction> actions = AppActions();
    m_built.resize(actions.size());
    for (const AppMenu& entry : AppMenus()) {
        QMenu* menu = menuBar()->addMenu(MenuCaption(entry));
        menu->setObjectName(QLatin1String(entry.name));
        menu->installEventFilter(this);
        for (std::size_t row = 0; row < actions.size(); ++row) {
            const AppAction& action = actions[row];
            if (!action.menuItem || action.menu != entry.menu)
                continue;
            QAction* item = nullptr;
            if (action.recentList) {
                m_recentList = menu->addMenu(ActionCaption(action));
                m_recentList->setObjectName(QLatin1String(action.menuItem));
                connect(m_recentList, &QMenu::aboutToShow, this,
                        [this, &action] { fillRecentList(*m_recentList, action); });
                item = m_recentList->menuAction();
            } else {
                item = menu->addAction(ActionCaption(action));
            }
            item->setObjectName(QLatin1String(action.menuItem));
            if (action.hasShortcut()) {
                item->setShortcut(QKeySequence(action.shortcut));
                item->setShortcutContext(Qt::WindowShortcut);
            }
            if (!action.recentList)
                connect(item, &QAction::triggered, this,
                        [this, &action] { m_router.MenuClick(action); });
            m_built[row].menuItem = item;
            if (action.lineAfter) {
                QAction* line = menu->addSeparator();
                line->setObjectName(QLatin1String(action.lineAfter));
                m_built[row].line = line;
            }
        }
    }
    menuBar()->installEventFilter(this);
    // Keys of the window that no menu item carries.
    for (std::size_t row = 0; row < actions.size(); ++row) {
        const AppAction& action = actions[row];
        if (action.menuItem || !action.hasShortcut())
            continue;
        auto* key = new QAction(this);
        key->setShortcut(QKeySequence(action.shortcut));
        key->setShortcutContext(Qt::WindowShortcut);
        addAction(key);
        connect(key, &QAction::triggered, this, [this, &action] { m_router.MenuClick(action); });
        m_built[row].menuItem = key;
    }
}

void frmChief::buildToolbar()
{
    const std::span<const AppAction> actions = AppActions();
    int lastIndex = 0;
    for (const AppAction& action : actions)
        lastIndex = std::max(lastIndex, action.button);
    // By Index: a gap between the rows' Indices is a separator.
    for (int index = 1; index <= lastIndex; ++index) {
        const AppAction* action = m_router.FindButton(index);
        if (!action) {
            QAction* separator = m_tlbChief->addSeparator();
            separator->setObjectName(QStringLiteral("Button%1").arg(index));
            m_buttons.append(separator);
            continue;
        }
        const QString toolTip = ActionToolTip(*action);
        QIcon icon;
        if (action->picture && *action->picture)
            icon = QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(action->picture)));
        QAction* button = nullptr;
        if (action->colorCycle) {
            // The colour button: its face runs the colour cycle, its arrow
            // opens the drop-down of the seven colours.
            m_colorMenu = new QMenu(this);
            m_colorMenu->setObjectName(QStringLiteral("ButtonMenus"));
            for (int entry = 1; const AppAction* color = m_router.FindDropDown(entry); ++entry) {
                QAction* pick =
                    m_colorMenu->addAction(editor::PaletteAt(color->colorIndex).dropDownText());
                connect(pick, &QAction::triggered, this,
                        [this, entry] { m_router.ButtonMenuClick(entry); });
            }
            m_colorButton = new QToolButton(m_tlbChief);
            m_colorButton->setObjectName(QStringLiteral("ColorButton"));
            m_colorButton->setIcon(icon);
            m_colorButton->setIconSize(QSize(40, 40));
            m_colorButton->setToolTip(toolTip);
            m_colorButton->setMenu(m_colorMenu);
            m_colorButton->setPopupMode(QToolButton::MenuButtonPopup);
            m_colorButton->setAutoRaise(true);
            m_colorButton->setFocusPolicy(Qt::NoFocus);
            connect(m_colorButton, &QToolButton::clicked, this,
                    [this, index] { m_router.ButtonClick(index); });
            button = m_tlbChief->addWidget(m_colorButton);
        } else {
            button = m_tlbChief->addAction(icon, QString());
            connect(button, &QAction::triggered, this,
                    [this, index] { m_router.ButtonClick(index); });
        }
        button->setObjectName(QStringLiteral("Button%1").arg(index));
        button->setToolTip(toolTip);
        m_buttons.append(button);
        m_built[std::size_t(action - actions.data())].button = button;
    }
    // Buttons are sized to their pictures, 47 pixels wide; 44 high, so that
    // below the toolbar's own margin the hover frame ends inside the strip.
    const int buttonHeight = 48 - m_tlbChief->layout()->contentsMargins().top();
    for (QAction* action : std::as_const(m_buttons))
        if (QWidget* widget = m_tlbChief->widgetForAction(action);
            widget && !action->isSeparator()) {
            widget->setMinimumWidth(47);
            widget->setFixedHeight(std::min(44, buttonHeight));
        }
}

QAction* frmChief::menuItem(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name, Qt::FindChildrenRecursively);
}

QAction* frmChief::button(int index) const
{
    Q_ASSERT(index >= 1 && index <= m_buttons.size());
    return m_buttons.at(index - 1);
}

void frmChief::RunCommand(const AppAction& action)
{
    action.command(*m_context, action);
}

void frmChief::runWithFile(const AppAction& action, const QString& file)
{
    m_context->file = file;
    m_router.MenuClick(action);
    m_context->file.clear();
}

void frmChief::fillRecentList(QMenu& list, const AppAction& action)
{
    list.clear();
    const QStringList recent = files::RecentFiles(m_services.settings, [this](const QString& path) {
        mdlFileSystemObjects::FileSystem* fso = m_services.fso.Fso();
        return fso && fso->FileExists(path);
    });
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

void frmChief::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmChief::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmChief::dropEvent(QDropEvent* event)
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

bool frmChief::EditorHasFocus() const
{
    return m_rtbChief->hasFocus();
}

void frmChief::ReturnFocus(bool editorHadFocus)
{
    if (editorHadFocus || !focusWidget())
        m_rtbChief->setFocus(Qt::OtherFocusReason);
}

void frmChief::WhileEditorHidden(const std::function<void()>& work)
{
    archive::WhileHidden(*m_rtbChief, work);
}

void frmChief::Redo()
{
    m_rtbChief->redo();
}

void frmChief::ZoomEditor(int steps)
{
    m_rtbChief->ZoomBy(steps);
}

bool frmChief::IsShown() const
{
    return isVisible();
}

void frmChief::ShowHelp()
{
    m_help->Start();
}

void frmChief::Close()
{
    close();
}

void frmChief::RefreshStatusBar()
{
    const editor::StatusBarView view = editor::RefreshStatusBar(m_rtbChief->model(), ColorName);
    m_panels[1]->setText(view.lengthText);
    m_panels[2]->setPicture(editor::SwatchIcon(view.swatchIndex));
    m_panels[2]->setText(view.colorText);
    m_swatchIndex = view.swatchIndex;
}

void frmChief::ShowPreview()
{
    if (!m_preview)
        m_preview = new frmPreview(*m_rtbChief, this);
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

void frmChief::RotateBanner()
{
    m_bannerLabel->RotateBanner();
    emit bannerRotated();
}

void frmChief::DetectArchiver()
{
    const archive::Detection detection = archive::DetectArchiver(m_services.archiverLocator);
    m_tasks->SetArchiverText(detection.panelText);
    WinRarExe = detection.winRarExe;
    if (detection.versionPending)
        m_services.archiverLocator.ReadVersion(
            WinRarExe, m_tasks->context(),
            [tasks = QPointer<ArchiverTasks>(m_tasks.get())](const QString& version) {
                // The window may be going away while the archiver answers.
                if (tasks)
                    tasks->SetArchiverText(archive::FoundArchiverText(version));
            });
    if (detection.offerDownload &&
        m_services.prompts.AppMsgBox(archive::MissingArchiverQuestion(), platform::MsgQuestion) ==
            platform::AnswerYes)
        m_services.shell.OpenUrl(archive::ArchiverDownloadPage());
}

bool frmChief::Load(const QString& commentFile)
{
    // Without its file-system service the program ends before its window shows.
    if (!m_services.fso.CreateFileSystem())
        return false;
    ColorStep = 1;
    // What earlier runs left in the private folder: comment files of
    // attaches whose program has ended.
    if (const auto folder =
            m_services.fso.Fso()->GetSpecialFolder(mdlFileSystemObjects::TemporaryFolder, nullptr))
        archive::RemoveLeftoverRunFiles(*folder);
    DetectArchiver();
    {
        // The zoom of the last run, before the comment is laid out.
        const QSignalBlocker unchanged(m_rtbChief);
        m_rtbChief->SetZoom(mdlRegBas::EditorZoom(m_services.settings));
    }
    m_startNote = LoadStartComment(*m_context, commentFile);
    editor::NormalizeFont(m_rtbChief->model());
    files::MarkCommentUnchanged(m_rtbChief->model());
    RotateBanner();
    RefreshStatusBar();
    return true;
}

void frmChief::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The start-up's message comes over the window, once it is on the screen.
    if (!m_startNote.text.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const files::Note note = std::exchange(m_startNote, files::Note{});
            m_services.prompts.AppMsgBox(note.text, note.style);
        });
    // Centred on the screen the first time it shows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_rtbChief->setFocus(Qt::OtherFocusReason);
}

namespace
{

// The typed character of a key that may choose a menu or a menu item: one
// printable character, with no modifier but Alt and Shift.
QChar menuLetter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & ~(Qt::AltModifier | Qt::ShiftModifier)) || event.text().size() != 1 ||
        !event.text().front().isPrint())
        return {};
    return event.text().front();
}

} // namespace

void frmChief::keyPressEvent(QKeyEvent* event)
{
    // Alt with the key of a menu's letter, in either keyboard layout, opens
    // that menu (the menu bar's own keys answer the layout that is on).
    const QChar letter = menuLetter(*event);
    if (!letter.isNull() && (event->modifiers() & Qt::AltModifier)) {
        for (QAction* menu : menuBar()->actions()) {
            if (menu->isVisible() && menu->isEnabled() && MnemonicAnswers(menu->text(), letter)) {
                menuBar()->setActiveAction(menu);
                event->accept();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

bool frmChief::eventFilter(QObject* watched, QEvent* event)
{
    // In an open menu, or the menu bar reached from the keyboard, a letter
    // chooses what it names in either layout: the key is passed on as the
    // letter of the other layout when only that one names an item.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QChar letter = menuLetter(*key);
        const QChar other = letter.isNull() ? QChar() : SameKeyOtherLayout(letter);
        if (!other.isNull()) {
            const QList<QAction*> items = static_cast<QWidget*>(watched)->actions();
            const auto names = [&items](QChar typed) {
                return std::any_of(items.begin(), items.end(), [typed](const QAction* item) {
                    return item->isVisible() && MnemonicOf(item->text()) == typed.toUpper();
                });
            };
            if (!names(letter) && names(other)) {
                QKeyEvent twin(QEvent::KeyPress, Qt::Key(other.toUpper().unicode()),
                               key->modifiers(), QString(other));
                QCoreApplication::sendEvent(watched, &twin);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmChief::OpenMenuBar()
{
    // The first menu opens; the arrow keys go on from there.
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty())
        menuBar()->setActiveAction(menus.first());
}

void frmChief::closeEvent(QCloseEvent* event)
{
    // A changed comment is saved or given up first; Cancel keeps the window.
    files::CommentFilesContext comments = m_context->commentFiles();
    if (!files::ConfirmDiscard(comments)) {
        event->ignore();
        return;
    }
    event->accept();
    m_services.fso.ReleaseFileSystem();
}

} // namespace app
