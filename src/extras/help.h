#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform
{
class Prompts;
class Shell;
} // namespace platform

namespace extras
{

class HelpWindow;

// The help command (mnuHelp_Start, F1, toolbar button 7), in the interface's
// language: "pallix.chm" (Russian) or "pallix.en.chm" (English). On Windows it
// starts the system's HTML help viewer on the file in the program's folder; on
// other systems it shows the file in the program's own help window.
class Help final
{
public:
    Help(platform::Prompts& prompts, platform::Shell& shell, QString programFolder);
    ~Help();
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // Click of mnuHelp_Start.
    void Start();

#ifdef Q_OS_WIN
    // Where the Windows folder, and in it the viewer, comes from (the
    // file-system service's special folder 0). Without it the system is asked
    // directly.
    void SetWindowsFolderSource(std::function<QString()> source);
#else
    // The help window once it has been opened.
    HelpWindow* window() const
    {
        return m_window.get();
    }
#endif

private:
    platform::Prompts& m_prompts;
    platform::Shell& m_shell;
    QString m_programFolder;
#ifdef Q_OS_WIN
    std::function<QString()> m_windowsFolder;
#else
    std::unique_ptr<HelpWindow> m_window;
#endif
};

} // namespace extras
