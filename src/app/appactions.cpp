#include "app/appactions.h"

#include "app/frmchief.h"
#include "archive/addcomment.h"
#include "archive/ansiimport.h"
#include "archive/attachrun.h"
#include "archive/encodeineditor.h"
#include "editor/commenteditor.h"
#include "editor/palette.h"
#include "extras/about.h"
#include "extras/help.h"
#include "files/commentfiles.h"

#include <array>
#include <functional>

namespace app
{

namespace
{

// --- the commands

void OpenComment(frmChief& window, const AppAction&)
{
    window.RunFileCommand(files::OpenComment);
}

void SaveComment(frmChief& window, const AppAction&)
{
    window.RunFileCommand(files::SaveComment);
}

// The empty-comment check, then attaching the comment to an archive.
void AddComment(frmChief& window, const AppAction&)
{
    const Services& services = window.services();
    editor::CommentEditor& editor = *window.rtbChief();
    const bool editorHadFocus = editor.hasFocus();
    archive::AddCommentContext context{editor.model(),
                                       [&editor] { return archive::EncodeCommentInEditor(editor); },
                                       services.fso,
                                       services.dialogs,
                                       services.prompts,
                                       services.shell,
                                       &window,
                                       window.WinRarExe,
                                       [&window](std::unique_ptr<archive::AttachRun> attach) {
                                           window.TrackAttach(std::move(attach));
                                       }};
    archive::AddCommentsClick(context);
    // Hiding the editor for the scan took the focus away from it.
    if (editorHadFocus || !window.focusWidget())
        editor.setFocus(Qt::OtherFocusReason);
}

// An archive's comment, read back by the archiver, replaces the comment.
void OpenArchiveComment(frmChief& window, const AppAction&)
{
    window.OpenArchiveComment();
}

// The comment-I/O commands on the editor's comment.
void RunCommentIo(frmChief& window, const std::function<void(archive::CommentIoContext&)>& command)
{
    const Services& services = window.services();
    archive::CommentIoContext context{window.rtbChief()->model(), services.dialogs,
                                      services.prompts, &window};
    command(context);
}

void ImportAnsi(frmChief& window, const AppAction&)
{
    RunCommentIo(window, [&window](archive::CommentIoContext& context) {
        if (archive::ImportAnsi(context)) {
            window.NormalizeFont();
            window.RefreshStatusBar();
        }
    });
}

void ExportComment(frmChief& window, const AppAction&)
{
    RunCommentIo(window,
                 [](archive::CommentIoContext& context) { archive::ExportComment(context); });
}

// The console preview: one window, brought to the front when open already.
void ShowPreview(frmChief& window, const AppAction&)
{
    window.ShowPreview();
}

void Exit(frmChief& window, const AppAction&)
{
    // Like the close box: nothing is asked, nothing is saved.
    window.close();
}

void ApplyColor(frmChief& window, const AppAction& action)
{
    window.ApplyColor(action.colorIndex);
}

void Help(frmChief& window, const AppAction&)
{
    window.help().Start();
}

void ProgramPage(frmChief& window, const AppAction&)
{
    extras::OpenProgramPage(window.services().shell);
}

void About(frmChief& window, const AppAction&)
{
    extras::ShowAbout(window.services().prompts);
}

// Redo in the editor; Ctrl+Shift+Z is the editor's own key for it.
void Redo(frmChief& window, const AppAction&)
{
    window.rtbChief()->redo();
}

// --- the table

constexpr std::array Menus{
    AppMenu{Menu::File, "mnuFile", u"&Файл"},
    AppMenu{Menu::Edit, "mnuEdit", u"&Цвета"},
    AppMenu{Menu::Help, "mnuHelp", u"&Помощь"},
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
              .caption = u"О&ткрыть комментарий",
              .shortcut = Qt::CTRL | Qt::Key_O,
              .lineAfter = "mnuFile_Line1",
              .button = 1,
              .picture = "open",
              .toolTip =
                  u"Открыть комментарий [Ctrl+О]"}, // the Cyrillic capital О, as it always was
    AppAction{.command = SaveComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_Save",
              .caption = u"&Сохранить комментарий",
              .shortcut = Qt::CTRL | Qt::Key_S,
              .lineAfter = "mnuFile_Line2",
              .button = 2,
              .picture = "save",
              .toolTip = u"Сохранить комментарий [Ctrl+S]"},
    AppAction{.command = ShowPreview,
              .menu = Menu::File,
              .menuItem = "mnuFile_Preview",
              .caption = u"&Просмотр в консоли",
              .shortcut = Qt::Key_F9,
              .lineAfter = "mnuFile_Line5"},
    AppAction{.command = AddComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_AddComments",
              .caption = u"&Добавить комментарий в архив",
              .shortcut = Qt::CTRL | Qt::Key_W,
              .lineAfter = "mnuFile_Line3",
              .button = 3,
              .picture = "archive",
              .toolTip = u"Добавить комментарий в архив [Ctrl+W]",
              .needsArchiver = true},
    AppAction{.command = OpenArchiveComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_OpenArchiveComment",
              .caption = u"Открыть комментарий архива...",
              .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_O,
              .needsArchiver = true},
    AppAction{.command = ImportAnsi,
              .menu = Menu::File,
              .menuItem = "mnuFile_ImportAnsi",
              .caption = u"Импорт ANSI..."},
    AppAction{.command = ExportComment,
              .menu = Menu::File,
              .menuItem = "mnuFile_ExportComment",
              .caption = u"Экспорт комментария...",
              .lineAfter = "mnuFile_Line4"},
    AppAction{.command = Exit,
              .menu = Menu::File,
              .menuItem = "mnuFile_Exit",
              .caption = u"&Выход",
              .shortcut = Qt::CTRL | Qt::Key_Q},

    colorRow(1),
    colorRow(2),
    colorRow(3),
    colorRow(4),
    colorRow(5),
    colorRow(6),
    colorRow(7),
    AppAction{.colorCycle = true, .button = 5, .picture = "colors", .toolTip = u"Выбор цвета"},

    // A key of the window alone: redo also answers Ctrl+Y.
    AppAction{.command = Redo, .shortcut = Qt::CTRL | Qt::Key_Y},

    AppAction{.command = Help,
              .menu = Menu::Help,
              .menuItem = "mnuHelp_Start",
              .caption = u"&Вызов справки",
              .shortcut = Qt::Key_F1,
              .lineAfter = "mnuHelp_Line1",
              .button = 7,
              .picture = "help",
              .toolTip = u"Вызов справки [F1]"},
    AppAction{.command = ProgramPage,
              .menu = Menu::Help,
              .menuItem = "mnuHelp_Support",
              .caption = u"&Страница программы в интернете",
              .lineAfter = "mnuHelp_Line2",
              .button = 8,
              .picture = "web",
              .toolTip = u"Страница программы в интернете"},
    AppAction{.command = About,
              .menu = Menu::Help,
              .menuItem = "mnuHelp_About",
              .caption = u"&О программе...",
              .button = 9,
              .picture = "",
              .toolTip = u"О программе..."},
};

} // namespace

std::span<const AppMenu> AppMenus()
{
    return Menus;
}

std::span<const AppAction> AppActions()
{
    return Actions;
}

} // namespace app
