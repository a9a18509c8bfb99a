// The help command's shared part; each system's side is in help_posix.cpp
// and help_win.cpp.
#include "extras/help.h"

#ifndef Q_OS_WIN
#include "extras/helpwindow.h" // what the POSIX side keeps, destroyed here
#endif

#include <utility>

namespace extras
{

Help::Help(platform::Prompts& prompts, platform::Shell& shell, QString programFolder)
    : m_prompts(prompts), m_shell(shell), m_programFolder(std::move(programFolder))
{
}

Help::~Help() = default;

} // namespace extras
