#pragma once

#include "platform/prompts.h"

#include <QPointer>
#include <QWidget>

namespace platform
{

// Real modal message boxes, parented to the main window once it exists.
class QtPrompts final : public Prompts
{
public:
    void SetParentWidget(QWidget* parent) { m_parent = parent; }
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    int Choose(const QString& prompt, const QString& yes, const QString& no) override;

private:
    // The box of MsgBox; `yes` and `no`, when given, name the Yes and No
    // buttons of a question with Cancel.
    int show(const QString& prompt, int style, const QString& title, const QString& yes,
             const QString& no);

    QPointer<QWidget> m_parent;
};

} // namespace platform
