#pragma once

#include <QString>

namespace platform
{
class Prompts;
}

namespace app
{

// The error box: a modal message box with `prompt` as its message, `buttons`
// as its buttons-and-icon value and the title "Tintnote: " followed by
// `text`. The answer is not used.
void ShowError(platform::Prompts& prompts, const QString& prompt, int buttons, const QString& text);

// The title ShowError gives a box: the program's name, ": ", then `text`.
QString ErrorTitle(const QString& text);

} // namespace app
