#pragma once

#include "platform/dialogs.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QFileDialog;

namespace platform
{

// The file dialogs as Qt's QFileDialog (the system's own dialog where the
// platform offers one).
class QtFileDialogs final : public platform::FileDialogs
{
public:
    // The parent used when a request names no widget as its owner.
    void SetParentWidget(QWidget* parent) { m_parent = parent; }

    QString GetOpenFileName(const platform::DialogRequest& request) override;
    QString GetSaveFileName(const platform::DialogRequest& request) override;
    // Several existing files at once (QFileDialog::ExistingFiles).
    QStringList GetOpenFileNames(const platform::DialogRequest& request) override;

    // The folder of the file chosen last in a dialog with this filter (one
    // kind of file); empty before the first choice. Each dialog opens there.
    QString LastFolder(const QString& filter) const;

private:
    enum class Mode { Open, OpenMany, Save };
    QStringList Run(const platform::DialogRequest& request, Mode mode);

    QPointer<QWidget> m_parent;
    QHash<QString, QString> m_lastFolders; // filter -> folder
};

} // namespace platform
