#include "editor/commenteditor.h"

#include "editor/pastelimits.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace editor
{

CommentEditor::CommentEditor(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("rtbChief"));
    setLineWrapMode(QTextEdit::NoWrap);
    setTabChangesFocus(false);
    setFrameShape(QFrame::StyledPanel);

    // A black page like the console the comment is shown on; text typed
    // before any colour command is light grey.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, ToQColor(DefaultTextColor));
    setPalette(pal);
    setCursorWidth(2);
    viewport()->setCursor(Qt::IBeamCursor);

    // The control font before the text is put into the comment font.
    QFont controlFont(QStringLiteral("Terminal"));
    controlFont.setStyleHint(QFont::TypeWriter);
    controlFont.setPointSizeF(9);
    setFont(controlFont);

    m_model = new CommentDocument(document(), this);
    connect(m_model, &CommentDocument::cursorChanged, this, [this] {
        m_adopting = true;
        setTextCursor(m_model->cursor());
        m_adopting = false;
    });
    auto sync = [this] {
        if (!m_adopting)
            m_model->SyncFromCursor(textCursor());
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, sync);
    connect(this, &QTextEdit::selectionChanged, this, sync);
    // Change means the text changed: setting a colour or a font is not one.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_model->IsFormatting())
            emit Change();
    });
}

void CommentEditor::keyPressEvent(QKeyEvent* event)
{
    // Every line break is a paragraph break: Shift+Enter must not insert the
    // soft line separator, which the comment has no notion of.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CommentEditor::keyReleaseEvent(QKeyEvent* event)
{
    QTextEdit::keyReleaseEvent(event);
    emit KeyUp();
}

void CommentEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

bool CommentEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || source->hasHtml();
}

void CommentEditor::insertFromMimeData(const QMimeData* source)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // Markup nested too deeply to read quickly is pasted as its plain text.
    if (source->hasHtml() && IsPastedHtmlBounded(source->html())) {
        // Rich text keeps each character's colour, font and size; everything
        // else (images, tables, soft breaks) becomes plain text and paragraphs.
        QTextDocument pasted;
        pasted.setHtml(source->html());
        for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
            if (block != pasted.begin())
                cursor.insertBlock();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                QTextCharFormat format = cursor.charFormat();
                const QTextCharFormat source = fragment.charFormat();
                if (source.foreground().style() != Qt::NoBrush)
                    format.setForeground(source.foreground());
                if (source.hasProperty(QTextFormat::FontFamilies))
                    format.setFontFamilies(source.fontFamilies().toStringList());
                if (source.hasProperty(QTextFormat::FontPointSize))
                    format.setFontPointSize(source.fontPointSize());
                const QStringList lines =
                    fragment.text().remove(QChar::ObjectReplacementCharacter).split(QChar(0x2028));
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        cursor.insertBlock();
                    cursor.insertText(lines[i], format);
                }
            }
        }
    } else if (source->hasText()) {
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QChar(u'\r'), QChar(u'\n'));
        text.replace(QChar(0x2028), QChar(u'\n'));
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

} // namespace editor
