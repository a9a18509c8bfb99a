#pragma once

#include "app/services.h"
#include "files/commentfiles.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QObject;

namespace editor
{
class CommentDocument;
struct StatusBarView;
} // namespace editor

namespace app
{

class ArchiverTasks;
class EditorHost;
class WindowHost;
struct CommandContext;

// One run of the program's window without its widgets: the state the
// commands share, the archiver's running tasks, the context the commands run
// over, and the start-up and the end of the run. The window builds its
// controls, hands the session the comment document and what only it can do
// (EditorHost, WindowHost), and shows what the session says; the test kit
// builds one over its doubles, without a display.
class Session
{
public:
    // `owner`: the window the dialogs belong to (none in tests).
    Session(const Services& services, editor::CommentDocument& document, EditorHost& editor,
            WindowHost& window, QObject* owner = nullptr);
    // The tasks go first: a busy archiver is left to finish while the
    // context its answer reaches is still whole.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- the state the commands share
    QString archiverPath;   // the archiver found at start-up; empty when there is none
    qint32 saveCounter = 0; // the number of the next default file name
    int colorStep = 1;      // the colour cycle's position, 1..7
    QString colorName;      // the colour status panel 3 named last

    // The comment file the comment was saved to last (and opens at the next
    // start); empty when there is none.
    QString LastCommentFile() const;
    // The comment files used last that are still there, the latest first.
    QStringList RecentFiles() const;

    // --- the start-up and the end
    // The start-up sequence: the file-system service (false, after its error
    // box, when there is none: the program ends before its window shows),
    // the colour cycle, the comment files that runs which have ended left in
    // the private folder, the archiver (its question and download offer when
    // it is missing), then the comment named on the command line
    // (`commentFile`) or else the one saved last, in the comment font and
    // counting as unchanged.
    bool Start(const QString& commentFile = QString());
    // Looks for the archiver: its path, the text of status panel 1 (the
    // version read in the background when the lookup did not give it), and
    // when it is missing the question whether to open its download page.
    void DetectArchiver();
    // What the start-up has to tell once the window is up (empty when
    // nothing); given once.
    files::Note TakeStartNote();
    // The end of the run, when the window is asked to close: a changed
    // comment is saved or given up first. False on Cancel, and the run goes
    // on; otherwise the file-system service is released.
    bool Close();

    // What status panels 2 and 3 show now (the colour named last is kept).
    editor::StatusBarView StatusBar();

    const Services& services() const { return m_services; }
    ArchiverTasks& tasks() const { return *m_tasks; }
    // What the commands run over.
    CommandContext& context() const { return *m_context; }

private:
    Services m_services;
    editor::CommentDocument& m_document;
    std::unique_ptr<ArchiverTasks> m_tasks;
    std::unique_ptr<CommandContext> m_context;
    files::Note m_startNote;
};

} // namespace app
