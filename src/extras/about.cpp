#include "extras/about.h"

#include "platform/appinfo.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QCoreApplication>

namespace extras
{

namespace
{

// The texts of this file, in the translation context "extras::About".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(extras::About)
};

} // namespace

QString ProgramPageUrl()
{
    // The archiver maker's list of add-ons, where tools like this one are presented.
    return QStringLiteral("https://www.rarlab.com/rar_add.htm");
}

QString RightsNotice()
{
    return Text::tr("© 2026 Vestrel Soft. Все права защищены.");
}

QString AboutText()
{
    const QString crlf = QStringLiteral("\r\n");
#ifdef Q_OS_WIN
    const QString description =
        Text::tr("Программа для создания цветных текстовых комментариев к архивам WinRAR.");
#else
    const QString description =
        Text::tr("Программа для создания цветных текстовых комментариев к архивам RAR и ZIP.");
#endif
    return Text::tr("%1, Версия %2").arg(platform::AppTitle(), platform::AppVersion()) + crlf +
           crlf + description + crlf + crlf + RightsNotice();
}

void ShowAbout(platform::Prompts& prompts)
{
    prompts.MsgBox(AboutText(), platform::MsgAbout, Text::tr("О программе..."));
}

void OpenProgramPage(platform::Shell& shell)
{
    shell.OpenUrl(ProgramPageUrl());
}

} // namespace extras
