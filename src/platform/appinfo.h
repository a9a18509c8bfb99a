#pragma once

#include <QString>

namespace platform
{

// The program's file description: the title of its message boxes.
inline QString AppTitle()
{
    return QStringLiteral("Tintnote");
}
inline QString AppVersion()
{
    return QStringLiteral("1.0.0");
}

} // namespace platform
