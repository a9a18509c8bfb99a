/*
 * Wraps another shell so that an address that cannot be opened is shown to the user in a notice;
 * program starts go through unchanged.
 */
#include "platform/shell.h"

#include "platform/prompts.h"

#include <QCoreApplication>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::Shell".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::Shell)
};

} // namespace

QString ReportingShell::NotOpenedText(const QString& url)
{
    return Text::tr("Не удалось открыть страницу: браузер не найден или не запустился.\r\n"
                    "Откройте этот адрес в браузере сами:\r\n\r\n%1")
        .arg(url);
}

bool ReportingShell::OpenUrl(const QString& url)
{
    if (m_shell.OpenUrl(url))
        return true;
    // Only a refused open reaches the prompts, as a MsgNotice box; the caller still gets false.
    m_prompts.AppMsgBox(NotOpenedText(url), MsgNotice);
    return false;
}

bool ReportingShell::StartDetached(const QString& program, const QStringList& arguments)
{
    return m_shell.StartDetached(program, arguments);
}

} // namespace platform
