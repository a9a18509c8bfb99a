#pragma once
// The test kit's doubles of the platform seams: message boxes, the desktop
// shell and the file dialogs, each answering from a script and recording what
// it was asked. They need nothing but the platform library.

#include "platform/dialogs.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

namespace kit
{

// Message-box styles as a test states them, written out rather than taken
// from the program's constants (platform/prompts.h), so that a wrong constant
// there fails a test.
namespace box
{
inline constexpr int Error = 16;                           // the critical icon, OK
inline constexpr int Notice = 48;                          // the exclamation icon, OK
inline constexpr int About = 64;                           // the information icon, OK
inline constexpr int Question = 48 | 4;                    // exclamation, Yes and No; Yes first
inline constexpr int QuestionNoByDefault = Question | 256; // the same, No the default
inline constexpr int QuestionCancel = 48 | 3 | 0x1000;     // exclamation, Yes, No and Cancel
} // namespace box

// What a double recorded, in order. Reading an entry that was never recorded
// (a message box the test expected and the code did not show) fails the test
// with a message saying so, rather than reading past the end of the list.
template <typename T> class Recorded : public QList<T>
{
public:
    const T& first() const { return entry(0); }
    const T& last() const { return entry(this->size() - 1); }
    const T& at(qsizetype i) const { return entry(i); }
    const T& operator[](qsizetype i) const { return entry(i); }

private:
    const T& entry(qsizetype i) const
    {
        if (i >= 0 && i < this->size())
            return QList<T>::at(i);
        QTest::qFail(qPrintable(QStringLiteral("expected entry %1 of what was recorded, "
                                               "but only %2 were recorded")
                                    .arg(i + 1)
                                    .arg(this->size())),
                     __FILE__, __LINE__);
        static const T none{};
        return none;
    }
};

// Answers message boxes from a script and records what was shown.
class ScriptedPrompts final : public platform::Prompts
{
public:
    struct Shown {
        QString prompt;
        int style;
        QString title;
        QStringList buttons = {}; // a choice's own names of Yes and No
    };
    Recorded<Shown> shown;
    // Taken from the front; when empty: Ok, No for a yes-no question, Cancel
    // for the question before a changed comment goes.
    QList<int> answers;
    // Called as each box is shown, before it is answered.
    std::function<void(const Shown&)> onShown;

    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        shown.append({prompt, style, title});
        if (onShown)
            onShown(shown.last());
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (style & 0x7) {
        case platform::MsgYesNo:
            return platform::AnswerNo;
        case platform::MsgYesNoCancel:
            return platform::AnswerCancel;
        default:
            return platform::AnswerOk;
        }
    }
    int Choose(const QString& prompt, const QString& yes, const QString& no) override
    {
        shown.append({prompt, platform::MsgQuestionCancel, platform::AppTitle(), {yes, no}});
        if (onShown)
            onShown(shown.last());
        return answers.isEmpty() ? int(platform::AnswerCancel) : answers.takeFirst();
    }
    QStringList prompts() const
    {
        QStringList texts;
        for (const Shown& s : shown)
            texts << s.prompt;
        return texts;
    }
};

// Records addresses and programs instead of opening or starting them.
class RecordingShell final : public platform::Shell
{
public:
    QStringList urls;
    QList<QStringList> started; // program followed by its arguments
    bool startSucceeds = true;
    bool opens = true; // false: as a desktop without a browser

    bool OpenUrl(const QString& url) override
    {
        urls << url;
        return opens;
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return startSucceeds;
    }
};

// Answers the open and save dialogs from a script and records each request.
class ScriptedFileDialogs final : public platform::FileDialogs
{
public:
    QStringList answers;                     // taken from the front; "" or none left: cancelled
    QList<platform::DialogRequest> requests; // both kinds, in the order shown
    QString kinds;                           // 'O' for an open dialog, 'S' for a save dialog

    QString GetOpenFileName(const platform::DialogRequest& request) override
    {
        return answer(u'O', request);
    }
    QString GetSaveFileName(const platform::DialogRequest& request) override
    {
        return answer(u'S', request);
    }
    // An open dialog of several files: its answer names them, one a line.
    QStringList GetOpenFileNames(const platform::DialogRequest& request) override
    {
        const QString chosen = answer(u'O', request);
        return chosen.isEmpty() ? QStringList() : chosen.split(u'\n');
    }
    // The requests of the open dialog alone.
    QList<platform::DialogRequest> openRequests() const
    {
        QList<platform::DialogRequest> open;
        for (qsizetype i = 0; i < requests.size(); ++i)
            if (kinds.at(i) == u'O')
                open << requests.at(i);
        return open;
    }

private:
    QString answer(QChar kind, const platform::DialogRequest& request)
    {
        kinds.append(kind);
        requests << request;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

} // namespace kit
