#pragma once

#include <QIcon>
#include <QString>

namespace app
{

// The program's name for the desktop: the file name of its desktop entry
// without ".desktop", which is also its AppStream id and icon name.
QString DesktopId();

// The program's icon at every size it carries (16 to 256 pixels), each
// picture read when it is asked for.
QIcon ProgramIcon();

// Tells the desktop who the running program is: the icon that every window
// and dialog without one of its own shows, and the desktop entry its windows
// belong to. Needs the application object.
void SetUpIdentity();

} // namespace app
