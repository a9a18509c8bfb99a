#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace archive
{
class AttachRun;
class BatchAttach;
struct ReadBack;
} // namespace archive
namespace platform
{
class Prompts;
}

namespace app
{

class WindowHost;

// The archiver at work for the window: the attaches and read-backs still
// running, and the text of status panel 1 — the archiver's version when
// nothing else is shown, the latest running task, or a short note after one.
// It owns every running task; when it goes, a busy archiver is left to
// finish first.
class ArchiverTasks final : public QObject
{
    Q_OBJECT
public:
    // How long the note after a finished attach stays, in milliseconds.
    static constexpr int NoteTime = 5000;

    // Failures are reported through `prompts` while `window` is shown.
    ArchiverTasks(platform::Prompts& prompts, const WindowHost& window, QObject* parent = nullptr);
    ~ArchiverTasks() override;

    // Parent of everything that waits on the archiver (its runs, the read of
    // its version): it goes first when the tasks do.
    QObject* context();

    // The text the panel shows when no task runs and no note is up.
    void SetArchiverText(const QString& text);
    // What status panel 1 shows now.
    QString PanelText() const;

    // Starts an attach and follows it: the panel names the archive while the
    // archiver runs; a short note follows a success, a message box a failure.
    void TrackAttach(std::unique_ptr<archive::AttachRun> attach);
    // Starts the attaches of one comment to several archives and follows
    // them: the panel counts the archives while they run; at the end a short
    // note and, while the window is shown, one message box naming each
    // archive's outcome (archive::BatchSummary).
    void TrackBatch(std::unique_ptr<archive::BatchAttach> batch);
    // Reads the comment of `archive` (an absolute path) in the background,
    // through a private file in `folder`; `done` gets the result.
    void ReadBack(const QString& archiver, const QString& archive, const QString& folder,
                  std::function<void(const archive::ReadBack&)> done);

    // Attaches and read-backs whose archiver is still running.
    int Running() const { return int(m_tasks.size()); }

signals:
    // Status panel 1 has a new text.
    void panelTextChanged(const QString& text);
    // An attach or a read-back has ended and been reported.
    void taskEnded();

private:
    void begin(QObject* task, const QString& text);
    void end(QObject* task);
    void showNote(const QString& text);
    void showPanel();

    platform::Prompts& m_prompts;
    const WindowHost& m_window;
    QObject* m_context = nullptr;
    QString m_archiverText;
    struct Task {
        QObject* task;
        QString text;
    };
    std::vector<Task> m_tasks;
    QString m_note;
    int m_noteSerial = 0;
};

} // namespace app
