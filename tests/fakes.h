#pragma once
// Test doubles for the platform seams, shared by the tests.

#include "platform/prompts.h"
#include "platform/shell.h"

#include <QList>
#include <QStringList>

namespace fakes
{

// Answers message boxes from a script and records what was shown.
class ScriptedPrompts final : public platform::Prompts
{
public:
    struct Shown {
        QString prompt;
        int style;
        QString title;
    };
    QList<Shown> shown;
    QList<int> answers; // taken from the front; Ok (or No for questions) when empty

    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        shown.append({prompt, style, title});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return (style & 0x7) == platform::MsgYesNo ? platform::AnswerNo : platform::AnswerOk;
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

    bool OpenUrl(const QString& url) override
    {
        urls << url;
        return true;
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return startSucceeds;
    }
};

} // namespace fakes
