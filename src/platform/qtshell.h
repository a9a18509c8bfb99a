#pragma once

#include "platform/shell.h"

namespace platform
{

// The desktop's own services: QDesktopServices for addresses, QProcess for programs.
class QtShell final : public Shell
{
public:
    bool OpenUrl(const QString& url) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace platform
