#include "extras/about.h"

#include "platform/appinfo.h"
#include "platform/prompts.h"
#include "platform/shell.h"

namespace extras
{

QString ProgramPageUrl()
{
    // The archiver maker's list of add-ons, where tools like this one are presented.
    return QStringLiteral("https://www.rarlab.com/rar_add.htm");
}

QString RightsNotice()
{
    return QStringLiteral("© 2026 Vestrel Soft. Все права защищены.");
}

QString AboutText()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString description =
        QStringLiteral("Программа для создания цветных текстовых комментариев к архивам WinRAR.");
    return platform::AppTitle() + QStringLiteral(", Версия ") + platform::AppVersion() + crlf +
           crlf + description + crlf + crlf + RightsNotice();
}

void ShowAbout(platform::Prompts& prompts)
{
    prompts.MsgBox(AboutText(), platform::MsgAbout, QStringLiteral("О программе..."));
}

void OpenProgramPage(platform::Shell& shell)
{
    shell.OpenUrl(ProgramPageUrl());
}

} // namespace extras
