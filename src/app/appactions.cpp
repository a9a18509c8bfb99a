#include "app/appactions.h"

#include "app/archivertasks.h"
#include "app/commandcontext.h"
#include "app/commandhost.h"
#include "app/session.h"
#include "archive/addcomment.h"
#include "archive/archiveformat.h"
#include "archive/commentreadback.h"
#include "editor/commentdocument.h"
#include "editor/formatting.h"
#include "editor/palette.h"
#include "extras/about.h"
#include "files/ansiimport.h"
#include "files/commentfiles.h"
#include "files/recentfiles.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/filesystemservice.h"
#include "platform/openfile.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace app
{

namespace
{

// The texts of the commands; the table's own are in the context
// "app::AppActions" too, translated where they are shown.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(app::AppActions)
};

// --- the commands

void OpenComment(CommandContext& context, const AppAction&)
{
    files::CommentFilesContext comments = context.commentFiles();
    files::OpenComment(comments);
}

void SaveComment(CommandContext& context, const AppAction&)
{
    files::CommentFilesContext comments = context.commentFiles();
    files::SaveComment(comments);
}

// The empty-comment check, then attaching the comment to an archive.
void AddComment(CommandContext& context, const AppAction&)
{
    const bool editorHadFocus = context.editor.EditorHasFocus();
    archive::AddCommentContext addComment = context.addComment();
    archive::AddCommentsClick(addComment);
    // Hiding the editor for the scan took the focus away from it.
    context.editor.ReturnFocus(editorHadFocus);
}

// A comment that replaced the document's takes the comment font, counts as
// opened (nothing to save), and the status bar shows it.
void takeNewComment(CommandContext& context)
{
    editor::NormalizeFont(context.document);
    files::MarkCommentUnchanged(context.document);
    context.window.RefreshStatusBar();
}

// Before the comment is replaced: a changed one is saved or given up.
bool confirmDiscard(CommandContext& context)
{
    files::CommentFilesContext comments = context.commentFiles();
    return files::ConfirmDiscard(comments);
}

// The comment of the archive at `archivePath`, read back in the background,
// replaces the comment.
void readBackComment(CommandContext& context, const QString& archivePath)
{
    const Services& services = context.services;
    const QString folder = services.fso.GetSpecialFolderPath(platform::TemporaryFolder);
    if (folder.isEmpty())
        return;
    // The context lives as long as the window, which outlives its tasks.
    context.tasks.ReadBack(context.session.archiverPath, archivePath, folder,
                           [&context, archivePath](const archive::ReadBack& result) {
                               if (!context.window.IsShown())
                                   return;
                               // Asked when the comment arrives: the user may
                               // have typed while the archiver ran.
                               if (result.status == archive::ReadBack::Status::Comment &&
                                   !confirmDiscard(context))
                                   return;
                               files::CommentIoContext io = context.commentIo();
                               if (files::ShowReadBack(io, result, archivePath))
                                   takeNewComment(context);
                           });
}

// An archive's comment, read back by the archiver in the background,
// replaces the comment.
void OpenArchiveComment(CommandContext& context, const AppAction&)
{
    const Services& services = context.services;
    const std::optional<QString> chosen = platform::ChooseFileToOpen(
        services.dialogs, services.prompts, context.owner, archive::ArchiveDialogFilter(),
        Text::tr("Загрузка отменена пользователем!"));
    if (chosen)
        readBackComment(context, platform::PathAsGiven(*chosen));
}

// The file an entry of the Recent list or a drop names (context.file), told
// by its content: an archive's comment is read back, as the read-back
// command does; a comment file or ANSI text replaces the comment, as opening
// and importing do.
void OpenNamedFile(CommandContext& context, const AppAction&)
{
    const QString path = platform::PathAsGiven(context.file);
    const archive::Recognition recognition = archive::RecogniseArchive(path);
    using Status = archive::Recognition::Status;
    if (recognition.status == Status::Archive || recognition.status == Status::Damaged) {
        readBackComment(context, path);
        return;
    }
    files::CommentFilesContext comments = context.commentFiles();
    if (files::OpenCommentFile(comments, path))
        takeNewComment(context);
}

void ImportAnsi(CommandContext& context, const AppAction&)
{
    if (!confirmDiscard(context))
        return;
    files::CommentIoContext io = context.commentIo();
    if (files::ImportAnsi(io))
        takeNewComment(context);
}

void ExportComment(CommandContext& context, const AppAction&)
{
    files::CommentIoContext io = context.commentIo();
    files::ExportComment(io);
}

// The console preview: one window, brought to the front when open already.
void ShowPreview(CommandContext& context, const AppAction&)
{
    context.window.ShowPreview();
}

void Exit(CommandContext& context, const AppAction&)
{
    // Like the close box: a changed comment is saved or given up first.
    context.window.Close();
}

void ApplyColor(CommandContext& context, const AppAction& action)
{
    editor::ApplyColor(context.document, action.colorIndex);
}

void Help(CommandContext& context, const AppAction&)
{
    context.window.ShowHelp();
}

void ProgramPage(CommandContext& context, const AppAction&)
{
    extras::OpenProgramPage(context.services.shell);
}

void About(CommandContext& context, const AppAction&)
{
    extras::ShowAbout(context.services.prompts);
}

// The menu bar from the keyboard.
void OpenMenuBar(CommandContext& context, const AppAction&)
{
    context.window.OpenMenuBar();
}

// Redo in the editor; Ctrl+Shift+Z is the editor's own key for it.
void Redo(CommandContext& context, const AppAction&)
{
    context.editor.Redo();
}

// The editor's view larger, smaller, or at the comment's own size.
void ZoomIn(CommandContext& context, const AppAction&)
{
    context.editor.ZoomEditor(1);
}

void ZoomOut(CommandContext& context, const AppAction&)
{
    context.editor.ZoomEditor(-1);
}

void ZoomReset(CommandContext& context, const AppAction&)
{
    context.editor.ZoomEditor(0);
}

// --- the table

constexpr std::array Menus{
    AppMenu{Menu::File, "mnuFile", QT_TRANSLATE_NOOP("app::AppActions", "&Файл")},
    AppMenu{Menu::Edit, "mnuEdit", QT_TRANSLATE_NOOP("app::AppActions", "&Цвета")},
    AppMenu{Menu::Help, "mnuHelp", QT_TRANSLATE_NOOP("app::AppActions", "&Помощь")},
};

// A colour command: menu item and drop-down entry of one palette entry, with
// the palette's names and key.
constexpr AppAction colorRow(int colorIndex)
{
    const editor::PaletteEntry& entry = editor::Palette[std::size_t(colorIndex - 1)];
    return {.command = ApplyColor,
            .menu = Menu::Edit,
            .menuItem = entry.MenuItem,
            .caption = entry.MenuCaption,
            .shortcut = entry.ShortcutKey,
            .dropDown = colorIndex,
            .colorIndex = colorIndex};
}

constexpr std::array Actions{
    AppAction{.command = OpenComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_Open",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "О&ткрыть комментарий"),
              .shortcut = Qt::CTRL | Qt::Key_O,
              .lineAfter = "mnuFile_Line1",
              .button = 1,
              .picture = "open",
              .toolTip = QT_TRANSLATE_NOOP(
                  "app::AppActions",
                  "Открыть комментарий [Ctrl+О]")}, // the Cyrillic capital О, as it always was
    AppAction{.command = SaveComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_Save",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Сохранить комментарий"),
              .shortcut = Qt::CTRL | Qt::Key_S,
              .lineAfter = "mnuFile_Line2",
              .button = 2,
              .picture = "save",
              .toolTip = QT_TRANSLATE_NOOP("app::AppActions", "Сохранить комментарий [Ctrl+S]")},
    AppAction{.command = ShowPreview,
              .menu = Menu::File,
              .menuItem = "mnuFile_Preview",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Просмотр в консоли"),
              .shortcut = Qt::Key_F9,
              .lineAfter = "mnuFile_Line5"},
    AppAction{.command = AddComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_AddComments",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Добавить комментарий в архив"),
              .shortcut = Qt::CTRL | Qt::Key_W,
              .lineAfter = "mnuFile_Line3",
              .button = 3,
              .picture = "archive",
              .toolTip =
                  QT_TRANSLATE_NOOP("app::AppActions", "Добавить комментарий в архив [Ctrl+W]")},
    AppAction{.command = OpenArchiveComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_OpenArchiveComment",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "Открыть комментарий архива..."),
              .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_O},
    AppAction{.command = ImportAnsi,
              .menu = Menu::File,
              .menuItem = "mnuFile_ImportAnsi",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "Импорт ANSI...")},
    AppAction{.command = ExportComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_ExportComment",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "Экспорт комментария..."),
              .lineAfter = "mnuFile_Line4"},
    AppAction{.command = OpenNamedFile,
              .menu = Menu::File,
              .menuItem = "mnuFile_Recent",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "П&оследние файлы"),
              .lineAfter = "mnuFile_Line6",
              .recentList = true},
    AppAction{.command = OpenNamedFile, .fileDrop = true},
    AppAction{.command = Exit,
              .menu = Menu::File,
              .menuItem = "mnuFile_Exit",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Выход"),
              .shortcut = Qt::CTRL | Qt::Key_Q},

    colorRow(1),
    colorRow(2),
    colorRow(3),
    colorRow(4),
    colorRow(5),
    colorRow(6),
    colorRow(7),
    AppAction{.colorCycle = true,
              .button = 5,
              .picture = "colors",
              .toolTip = QT_TRANSLATE_NOOP("app::AppActions", "Выбор цвета")},

    // Keys of the window alone: redo also answers Ctrl+Y; F10 opens the menu bar.
    AppAction{.command = Redo, .shortcut = Qt::CTRL | Qt::Key_Y},
    AppAction{.command = OpenMenuBar, .shortcut = Qt::Key_F10},
    // The editor's zoom: Ctrl++ (also without Shift, Ctrl+=), Ctrl+- and Ctrl+0.
    AppAction{.command = ZoomIn, .shortcut = Qt::CTRL | Qt::Key_Plus},
    AppAction{.command = ZoomIn, .shortcut = Qt::CTRL | Qt::Key_Equal},
    AppAction{.command = ZoomOut, .shortcut = Qt::CTRL | Qt::Key_Minus},
    AppAction{.command = ZoomReset, .shortcut = Qt::CTRL | Qt::Key_0},

    AppAction{.command = Help,
              .menu = Menu::Help,
              .menuItem = "mnuHelp_Start",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Вызов справки"),
              .shortcut = Qt::Key_F1,
              .lineAfter = "mnuHelp_Line1",
              .button = 7,
              .picture = "help",
              .toolTip = QT_TRANSLATE_NOOP("app::AppActions", "Вызов справки [F1]")},
    AppAction{.command = ProgramPage,
              .menu = Menu::Help,
              .menuItem = "mnuHelp_Support",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&Страница программы в интернете"),
              .lineAfter = "mnuHelp_Line2",
              .button = 8,
              .picture = "web",
              .toolTip = QT_TRANSLATE_NOOP("app::AppActions", "Страница программы в интернете")},
    AppAction{.command = About,
              .menu = Menu::Help,
              .menuItem = "mnuHelp_About",
              .caption = QT_TRANSLATE_NOOP("app::AppActions", "&О программе..."),
              .button = 9,
              .picture = "",
              .toolTip = QT_TRANSLATE_NOOP("app::AppActions", "О программе...")},
};

} // namespace

QString MenuCaption(const AppMenu& menu)
{
    return QCoreApplication::translate("app::AppActions", menu.caption);
}

QString ActionCaption(const AppAction& action)
{
    if (action.colorIndex != 0)
        return editor::PaletteAt(action.colorIndex).menuCaption();
    return action.caption ? QCoreApplication::translate("app::AppActions", action.caption)
                          : QString();
}

QString ActionToolTip(const AppAction& action)
{
    return action.toolTip ? QCoreApplication::translate("app::AppActions", action.toolTip)
                          : QString();
}

std::span<const AppMenu> AppMenus()
{
    return Menus;
}

std::span<const AppAction> AppActions()
{
    return Actions;
}

} // namespace app
