#pragma once

#include "platform/prompts.h"
#include "platform/shell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace extras_tests {

// Records every message box and answers OK.
class RecordingPrompts final : public platform::Prompts {
public:
    struct Box {
        QString prompt;
        int style;
        QString title;
    };
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        boxes.append({prompt, style, title});
        return platform::AnswerOk;
    }
    QList<Box> boxes;
};

// Records what the program asked the desktop to open or start.
class RecordingShell final : public platform::Shell {
public:
    bool OpenUrl(const QString& url) override
    {
        urls.append(url);
        return true;
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return true;
    }
    QStringList urls;
    QList<QStringList> started;
};

} // namespace extras_tests
