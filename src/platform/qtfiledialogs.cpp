#include "platform/qtfiledialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform
{

QString QtFileDialogs::GetOpenFileName(const mdlDlgBox::DialogRequest& request)
{
    return Run(request, false);
}

QString QtFileDialogs::GetSaveFileName(const mdlDlgBox::DialogRequest& request)
{
    return Run(request, true);
}

QString QtFileDialogs::Run(const mdlDlgBox::DialogRequest& request, bool save)
{
    QWidget* parent = qobject_cast<QWidget*>(request.owner.data());
    if (!parent)
        parent = m_parent;

    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("tintnoteFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog also takes the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Saving asks its own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        dialog.selectNameFilter(
            request.nameFilters.value(request.filterIndex, request.nameFilters.constFirst()));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return QString();
        const QString path = files.constFirst();
        if (QFileInfo(path).absoluteDir().exists())
            return path;
        // A typed path must lie in an existing folder: say so and let the
        // user correct it.
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QStringLiteral("Путь %1 не существует.\nПроверьте путь и повторите "
                                            "попытку.")
                                 .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
}

} // namespace platform
