#pragma once

#include <QString>
#include <QStringList>

namespace platform
{

// Seam for what the program asks of the desktop shell: opening a web address
// in the user's browser and starting outside programs it does not wait for.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens an http(s) address in the default browser. False when refused.
    virtual bool OpenUrl(const QString& url) = 0;
    // Starts `program` with `arguments` (no shell involved) and does not wait.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

} // namespace platform
