#include "extras/help.h"

#include "extras/helpcommand.h"
#include "platform/appinfo.h"
#include "platform/prompts.h"

#ifdef Q_OS_WIN
#include <QProcess>
#include <qt_windows.h>
#else
#include "extras/helpwindow.h"
#endif

#include <utility>

namespace extras
{

namespace
{

#ifdef Q_OS_WIN
QString SystemWindowsFolder()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return {};
    return QString::fromWCharArray(buffer, static_cast<qsizetype>(length));
}

// Starts the viewer maximised and in front, without waiting for it.
bool StartMaximized(const ViewerCommand& command, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(workingFolder);
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
    });
    return process.startDetached();
}
#endif

} // namespace

Help::Help(platform::Prompts& prompts, platform::Shell& shell, QString programFolder)
    : m_prompts(prompts), m_shell(shell), m_programFolder(std::move(programFolder))
{
}

Help::~Help() = default;

void Help::SetWindowsFolderSource(std::function<QString()> source)
{
    m_windowsFolder = std::move(source);
}

void Help::Start()
{
#ifdef Q_OS_WIN
    const QString windowsFolder = m_windowsFolder ? m_windowsFolder() : SystemWindowsFolder();
    const ViewerCommand command = HelpViewerCommand(windowsFolder, m_programFolder);
    if (!StartMaximized(command, m_programFolder))
        m_prompts.AppMsgBox(HelpViewerFailedMessage(command.program), platform::MsgNotice);
#else
    if (!m_window)
        m_window = std::make_unique<HelpWindow>(m_shell);
    if (!m_window->isVisible()) {
        const QStringList candidates = HelpFileCandidates(m_programFolder);
        const QString path = FirstExistingFile(candidates);
        if (path.isEmpty()) {
            m_prompts.AppMsgBox(HelpMissingMessage(candidates), platform::MsgNotice);
            return;
        }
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
#endif
}

} // namespace extras
