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

private:
    QPointer<QWidget> m_parent;
};

} // namespace platform
