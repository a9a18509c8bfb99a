#pragma once

#include <QString>
#include <QStringList>

namespace platform
{

class Prompts;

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

// A shell that tells the user when an address could not be opened (no
// browser, or none the desktop knows of): a notice that shows the address,
// so that it can be copied into a browser by hand. Everything else goes to
// the shell it wraps unchanged.
class ReportingShell final : public Shell
{
public:
    ReportingShell(Shell& shell, Prompts& prompts) : m_shell(shell), m_prompts(prompts) {}

    bool OpenUrl(const QString& url) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;

    // The notice shown when `url` could not be opened.
    static QString NotOpenedText(const QString& url);

private:
    Shell& m_shell;
    Prompts& m_prompts;
};

} // namespace platform
