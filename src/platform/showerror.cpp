/*
 * Shows an error box through the prompts, titled with the program's title, ": " and the given
 * text; the answer is dropped.
 */
#include "platform/showerror.h"

#include "platform/appinfo.h"
#include "platform/prompts.h"

namespace app
{

QString ErrorTitle(const QString& text)
{
    return platform::AppTitle() + QStringLiteral(": ") + text;
}

void ShowError(platform::Prompts& prompts, const QString& prompt, int buttons, const QString& text)
{
    prompts.MsgBox(prompt, buttons, ErrorTitle(text));
}

} // namespace app
