#pragma once

#include <QString>

namespace platform
{
class Prompts;
class Shell;
} // namespace platform

namespace extras
{

// The program's page on the web, opened by "Страница программы в интернете".
QString ProgramPageUrl();
// The closing line of the About box.
QString RightsNotice();

// The About box's text: five lines joined by CR LF, the second and the fourth empty.
QString AboutText();

// Click of mnuHelp_About: the About box (information icon, OK).
void ShowAbout(platform::Prompts& prompts);

// Click of mnuHelp_Support: the program's page in the browser; the result is
// not looked at.
void OpenProgramPage(platform::Shell& shell);

} // namespace extras
