#pragma once

#include "platform/appinfo.h"

#include <QString>

namespace platform
{

// Buttons-and-icon values of a message box, as the program has always used them.
enum MsgStyle : int {
    MsgOk = 0,
    MsgYesNoCancel = 3, // Save, Don't save and Cancel where the question is about saving
    MsgYesNo = 4,
    MsgCritical = 16,
    MsgQuestionIcon = 32,
    MsgExclamation = 48,
    MsgInformation = 64,
    MsgDefaultButton2 = 256,                 // the second button (No) is the default
    MsgAnswerButtons = 0x1000,               // with MsgYesNoCancel: Yes, No and Cancel, named so
    MsgNotice = MsgExclamation,              // 48
    MsgQuestion = MsgExclamation | MsgYesNo, // 52, Yes is the default
    MsgQuestionDefaultNo = MsgQuestion | MsgDefaultButton2, // 308, No is the default
    MsgSaveChanges = MsgExclamation | MsgYesNoCancel,       // 51: Save / Don't save / Cancel
    MsgQuestionCancel = MsgSaveChanges | MsgAnswerButtons,  // 4147: Yes / No / Cancel
    MsgError = MsgCritical,                                 // 16
    MsgAbout = MsgInformation,                              // 64
};

// Answers of a message box.
enum MsgAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Seam for every modal message box the program shows. The widget side shows a
// real QMessageBox; tests install a scripted implementation.
class Prompts
{
public:
    virtual ~Prompts() = default;
    // Shows `prompt` (lines separated by "\r\n" or "\n") with the given style
    // and title and returns the answer (one of MsgAnswer).
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;

    // A question under the program's own title whose first two buttons say
    // what they do (`yes`, `no`), with Cancel after them; Escape and the
    // close box cancel. Gives AnswerYes, AnswerNo or AnswerCancel. Without a
    // way to name buttons, it is the MsgQuestionCancel box.
    virtual int Choose(const QString& prompt, const QString& yes, const QString& no)
    {
        Q_UNUSED(yes);
        Q_UNUSED(no);
        return MsgBox(prompt, MsgQuestionCancel, AppTitle());
    }

    // A message box under the program's own title, as nearly all of them are.
    int AppMsgBox(const QString& prompt, int style) { return MsgBox(prompt, style, AppTitle()); }
};

} // namespace platform
