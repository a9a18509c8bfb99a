#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

// The open and save file dialogs. A command fills the one request with
// PrepareFileDialog, shows a dialog with ShowOpenDialog or ShowSaveDialog and
// reads the answer from DialogFile(): the full path chosen, or the empty
// string when the user chose nothing.
namespace platform
{

// Explorer-style dialog (0x80000), a typed path must lie in an existing
// folder (0x800), no read-only check box (0x4). The open dialog accepts the
// name of a file that does not exist yet; the save dialog never asks before
// replacing a file; no extension is added to a typed name.
inline constexpr quint32 DialogFlags = 0x80804;

// Turns a filter of "|"-separated description and pattern pairs ("Архивы RAR
// (*.rar)|*.rar", several patterns of one pair separated by ";") into Qt name
// filters, one per pair: "Description (*.a *.b)". A description that already
// ends with its patterns in brackets keeps them instead of getting a second
// copy. The list ends at the first empty part or at a description without a
// pattern.
QStringList ToQtNameFilters(const QString& filter);

// A file name as typed into a dialog's name field, taken whole: the dialog's
// own reading of double quotes (a list of names, "a" "b") would pick another
// file. One pair of quotes around the whole name is taken off, as the user
// meant the name inside; other quotes belong to the name on systems whose
// file names may hold them. Where they may not (Windows), or when nothing is
// left, the name is refused: nothing, with the reason in `refusal`.
std::optional<QString> WholeTypedName(const QString& typed, QString* refusal = nullptr);

struct DialogRequest {
    QPointer<QObject> owner; // the window the dialog is modal to
    QString filter;          // as given to PrepareFileDialog
    QStringList nameFilters; // ToQtNameFilters(filter)
    int filterIndex = 0;     // the pair selected at first: the first one
    QString fileName;        // the file name shown at first, may be empty
    QString title;           // empty: the dialog's own title
    quint32 flags = DialogFlags;
};

// The seam to the dialogs themselves: Qt's file dialog in the program,
// scripted answers in tests.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The full path the user confirmed, whatever its length; the empty
    // string when the dialog was cancelled or failed.
    virtual QString GetOpenFileName(const DialogRequest& request) = 0;
    virtual QString GetSaveFileName(const DialogRequest& request) = 0;
    // The full paths of the existing files the user chose, one or more; an
    // empty list when the dialog was cancelled or failed.
    virtual QStringList GetOpenFileNames(const DialogRequest& request) = 0;
};

// The module's request and its answer. The main window owns one and hands it
// to the commands that ask for files.
class Dialogs
{
public:
    explicit Dialogs(FileDialogs& dialogs) : m_dialogs(dialogs) {}

    void PrepareFileDialog(QObject* owner, const QString& filter, const QString& defaultName,
                           const QString& title);
    // Show the dialog for the prepared request and set DialogFile().
    void ShowOpenDialog();
    void ShowSaveDialog();
    // Show the open dialog that takes several existing files and set
    // DialogFiles(), and DialogFile() to the first of them. When one of the
    // names is refused, none is taken (see Refusal()).
    void ShowOpenFilesDialog();

    const QString& DialogFile() const { return m_dialogFile; }
    const QStringList& DialogFiles() const { return m_dialogFiles; }
    // Commands empty the answer when they are done with it.
    void ClearDialogFile()
    {
        m_dialogFile.clear();
        m_dialogFiles.clear();
    }
    // Why the last answer was refused (a name that reaches no file or another
    // one, see platform::NameReachesFile); DialogFile() is empty then. Empty
    // when the answer was taken or the user cancelled.
    const QString& Refusal() const { return m_refusal; }
    // What to tell the user when DialogFile() is empty: the refusal, or
    // `cancelled` when the user chose nothing.
    QString NoFileText(const QString& cancelled) const
    {
        return m_refusal.isEmpty() ? cancelled : m_refusal;
    }

private:
    FileDialogs& m_dialogs;
    DialogRequest m_request;
    void take(const QString& answer);

    QString m_dialogFile;
    QStringList m_dialogFiles;
    QString m_refusal;
};

} // namespace platform
