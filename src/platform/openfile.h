#pragma once

#include <QString>

#include <optional>

class QObject;

namespace platform
{
class Dialogs;
}

namespace platform
{

class Prompts;

// The open-file dialog of a command, in one call: the dialog for `filter`,
// modal to `owner`, shown over the dialogs' one request. Gives the path the
// user chose, as the dialog gave it; nothing when there is none, after a
// notice saying why (the refusal of a typed name, or `cancelled` when the
// user chose nothing). The request's answer is emptied either way.
std::optional<QString> ChooseFileToOpen(platform::Dialogs& dialogs, Prompts& prompts,
                                        QObject* owner, const QString& filter,
                                        const QString& cancelled);

} // namespace platform
