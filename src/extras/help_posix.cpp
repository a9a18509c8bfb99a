// The help command on POSIX systems: the program's own help window.
#include "extras/help.h"

#include "extras/helpcommand.h"
#include "extras/helpwindow.h"
#include "platform/appinfo.h"
#include "platform/prompts.h"

namespace extras
{

// Creates the help window on first use and keeps it. A window already visible is only brought
// forward, without reopening the file.
void Help::Start()
{
    if (!m_window)
        m_window = std::make_unique<HelpWindow>(m_shell);
    if (!m_window->isVisible()) {
        const QStringList candidates = HelpFileCandidates(
            m_programFolder, InstalledDataFolderFromProgram(), InterfaceHelpFileName());
        // The first existing file among the candidates is opened; with none found, the note lists
        // every candidate.
        const QString path = FirstExistingFile(candidates);
        if (path.isEmpty()) {
            m_prompts.AppMsgBox(HelpMissingMessage(candidates), platform::MsgNotice);
            return;
        }
        // A file gone after the check gets the missing note, and any other failure gets the
        // broken-file note. In both cases the window stays hidden.
        switch (m_window->Open(path)) {
        case HelpBook::Status::Opened:
            break;
        case HelpBook::Status::Missing:
            m_prompts.AppMsgBox(HelpMissingMessage({path}), platform::MsgNotice);
            return;
        default:
            m_prompts.AppMsgBox(HelpBrokenMessage(path), platform::MsgNotice);
            return;
        }
    }
    m_window->showMaximized();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace extras
