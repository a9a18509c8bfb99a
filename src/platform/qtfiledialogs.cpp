#include "platform/qtfiledialogs.h"

#include "platform/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::FileDialogs".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::FileDialogs)
};

// Qt's own dialog reads double quotes in the name field as a list of names
// ("a" "b") and would answer with one of them, some other file. A typed name
// with quotes is taken whole here instead (or refused with a message).
class WholeNameFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The path taken from the name field by accept(); empty when the dialog
    // answered on its own (no quotes typed, a file clicked, the system dialog).
    QString TypedPath() const { return m_typedPath; }
    // A dialog of several files reads quotes as Qt does: a list of names.
    void SetTakesList(bool list) { m_list = list; }

    void accept() override
    {
        m_typedPath.clear();
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (m_list || !typed.contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        QString refusal;
        const std::optional<QString> name = platform::WholeTypedName(typed, &refusal);
        if (!name) {
            QMessageBox::warning(this, windowTitle(), refusal);
            return;
        }
        // Put after the folder as typed: ".." after a link is the system's to
        // resolve, never taken out as text.
        const QString path = QDir(directory().absolutePath()).absoluteFilePath(*name);
        if (QFileInfo(path).isDir()) {
            // As for any typed folder: go there.
            setDirectory(path);
            edit->clear();
            return;
        }
        m_typedPath = path;
        QDialog::accept();
    }

private:
    QString m_typedPath;
    bool m_list = false;
};

// Where a kind of file is looked for before the user has chosen one.
QString FirstFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

QString QtFileDialogs::GetOpenFileName(const platform::DialogRequest& request)
{
    return Run(request, Mode::Open).value(0);
}

QString QtFileDialogs::GetSaveFileName(const platform::DialogRequest& request)
{
    return Run(request, Mode::Save).value(0);
}

QStringList QtFileDialogs::GetOpenFileNames(const platform::DialogRequest& request)
{
    return Run(request, Mode::OpenMany);
}

QString QtFileDialogs::LastFolder(const QString& filter) const
{
    return m_lastFolders.value(filter);
}

QStringList QtFileDialogs::Run(const platform::DialogRequest& request, Mode mode)
{
    const bool save = mode == Mode::Save;
    QWidget* parent = qobject_cast<QWidget*>(request.owner.data());
    if (!parent)
        parent = m_parent;

    WholeNameFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("tintnoteFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog also takes the name of a file that does not exist yet;
    // the one of several files takes existing files only.
    dialog.setFileMode(mode == Mode::OpenMany ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    dialog.SetTakesList(mode == Mode::OpenMany);
    // Saving asks its own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        dialog.selectNameFilter(
            request.nameFilters.value(request.filterIndex, request.nameFilters.constFirst()));
    }
    // The request names no folder: like the system's dialog, open where a
    // file of this kind was chosen last.
    const QString folder = m_lastFolders.value(request.filter);
    dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : FirstFolder());
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        QStringList paths;
        if (const QString typed = dialog.TypedPath(); !typed.isEmpty())
            paths << typed;
        else
            paths = dialog.selectedFiles();
        if (paths.isEmpty())
            return {};
        if (mode != Mode::OpenMany)
            paths = QStringList{paths.constFirst()};
        const QFileInfo info(paths.constFirst());
        if (info.absoluteDir().exists()) {
            m_lastFolders.insert(request.filter, info.absolutePath());
            return paths;
        }
        // A typed path must lie in an existing folder: say so and let the
        // user correct it.
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             Text::tr("Путь %1 не существует.\nПроверьте путь и повторите "
                                      "попытку.")
                                 .arg(platform::ShownName(info.absolutePath())));
    }
}

} // namespace platform
