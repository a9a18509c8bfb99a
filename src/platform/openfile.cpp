/*
 * Shows the open dialog over the dialogs' one request and reads its answer. An empty answer gives
 * a notice built by NoFileText from `cancelled`, then nullopt.
 */
#include "platform/openfile.h"

#include "platform/dialogs.h"
#include "platform/prompts.h"

namespace platform
{

std::optional<QString> ChooseFileToOpen(platform::Dialogs& dialogs, Prompts& prompts,
                                        QObject* owner, const QString& filter,
                                        const QString& cancelled)
{
    dialogs.PrepareFileDialog(owner, filter, QString(), QString());
    dialogs.ShowOpenDialog();
    const QString chosen = dialogs.DialogFile();
    // The answer is emptied before the check, so none is left over for the next dialog.
    dialogs.ClearDialogFile();
    if (chosen.isEmpty()) {
        prompts.AppMsgBox(dialogs.NoFileText(cancelled), MsgNotice);
        return std::nullopt;
    }
    return chosen;
}

} // namespace platform
