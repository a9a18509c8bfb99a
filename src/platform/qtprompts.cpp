#include "platform/qtprompts.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <QCoreApplication>
#include <algorithm>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::Prompts".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::Prompts)
};

// The widest a message box grows before Qt's box wraps its text anywhere
// (Qt's own rule: the screen's width less 480 pixels, at most 1000, or the
// whole width of a small screen).
int widestBox(const QScreen* screen)
{
    const int width = screen ? screen->availableGeometry().width() : 1024;
    return width <= 1024 ? width : std::min(width - 480, 1000);
}

// Qt's message box wraps lines wider than about half the screen; the
// system's message box keeps each line of the message whole, as far as the
// screen's width allows. The label is given the width of the widest line, but
// never more than leaves the box inside its widest: a longer line is wrapped,
// and the whole text shows.
void keepLinesWhole(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen* screen = box.screen();
    const int screenLimit = screen ? screen->availableGeometry().width() * 3 / 4 : 800;
    label->setWordWrap(true);
    label->setMinimumWidth(std::min(widest + metrics.averageCharWidth(), screenLimit));
    // What the icon, the spacing and the margins take beside the label.
    if (QLayout* layout = box.layout()) {
        layout->activate();
        const int beside = layout->minimumSize().width() - label->minimumWidth();
        const int room = widestBox(screen) - std::max(beside, 0);
        if (label->minimumWidth() > room)
            label->setMinimumWidth(std::max(room, 0));
    }
}

} // namespace

int QtPrompts::MsgBox(const QString& prompt, int style, const QString& title)
{
    return show(prompt, style, title, QString(), QString());
}

int QtPrompts::Choose(const QString& prompt, const QString& yes, const QString& no)
{
    return show(prompt, MsgQuestionCancel, AppTitle(), yes, no);
}

int QtPrompts::show(const QString& prompt, int style, const QString& title, const QString& yes,
                    const QString& no)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    // What a message says can be selected and copied: a file name, an
    // address to open by hand, an archiver's output.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    switch (style & 0x70) {
    case MsgCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgQuestionIcon:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    const int buttons = style & 0x7;
    if (buttons == MsgYesNoCancel && (style & MsgAnswerButtons)) {
        // A question with a way back: Escape and the close box cancel.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(yes.isEmpty() ? Text::tr("Да") : yes);
        box.button(QMessageBox::No)->setText(no.isEmpty() ? Text::tr("Нет") : no);
        box.button(QMessageBox::Cancel)->setText(Text::tr("Отмена"));
    } else if (buttons == MsgYesNoCancel) {
        // The question before a changed comment goes: its buttons say what
        // they do; Escape and the close box cancel.
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        box.button(QMessageBox::Save)->setText(Text::tr("Сохранить"));
        box.button(QMessageBox::Discard)->setText(Text::tr("Не сохранять"));
        box.button(QMessageBox::Cancel)->setText(Text::tr("Отмена"));
    } else if (buttons == MsgYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & MsgDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(Text::tr("Да"));
        box.button(QMessageBox::No)->setText(Text::tr("Нет"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Sized once the icon and the buttons are in place.
    keepLinesWhole(box, text);
    const int answer = box.exec();
    switch (buttons) {
    case MsgYesNoCancel:
        if (style & MsgAnswerButtons)
            return answer == QMessageBox::Yes  ? AnswerYes
                   : answer == QMessageBox::No ? AnswerNo
                                               : AnswerCancel;
        return answer == QMessageBox::Save      ? AnswerYes
               : answer == QMessageBox::Discard ? AnswerNo
                                                : AnswerCancel;
    case MsgYesNo:
        return answer == QMessageBox::Yes ? AnswerYes : AnswerNo;
    default:
        return AnswerOk;
    }
}

} // namespace platform
