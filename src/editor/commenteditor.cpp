#include "editor/commenteditor.h"

#include "editor/consolecolors.h"
#include "editor/controlchars.h"
#include "editor/fontfamily.h"
#include "editor/formatting.h"
#include "editor/pastelimits.h"
#include "editor/viewzoom.h"
#include "files/rtfreader.h"
#include "files/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace editor
{

CommentEditor::CommentEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("commentEditor"));
    // Lines wrap at the editor's width, as the console wraps them at its own.
    // Only the screen line the caret is in is laid out again when it blinks,
    // not the whole of a long line; a line holds at most
    // MaxCommentLineLength characters, so looking for its word breaks is cheap.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The comment runs left to right, as the console shows it. Said once
    // here, it spares the layout a scan of every following line's text for
    // its direction after each keystroke.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    // Tab and Shift+Tab move the focus; a tab character still comes in by paste.
    setTabChangesFocus(true);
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
    // Each character is shown in the colour the archive comment shows it in.
    new ConsoleColorHighlighter(document());
    connect(m_model, &CommentDocument::cursorChanged, this, [this] {
        m_adopting = true;
        setTextCursor(m_model->cursor());
        m_adopting = false;
    });
    auto sync = [this] {
        if (!m_adopting)
            m_model->SyncFromCursor(textCursor());
    };
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, sync);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &CommentEditor::keepCaretLineShaped);
    connect(this, &QPlainTextEdit::selectionChanged, this, sync);
    // Change means the text changed: setting a colour or a font is not one.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_model->IsFormatting())
            emit Change();
    });
}

namespace
{

// `format` in the comment font and size, which every comment is kept in.
QTextCharFormat inCommentFont(QTextCharFormat format)
{
    SetFontFamily(format, CommentFontName());
    format.setFontPointSize(CommentFontSize);
    return format;
}

bool hasCommentFont(const QTextCharFormat& format)
{
    return format.property(QTextFormat::FontFamilies) == QVariant(QStringList{CommentFontName()}) &&
           format.property(FontFamilyKey) == QVariant(int(qHash(CommentFontName()))) &&
           format.hasProperty(QTextFormat::FontPointSize) &&
           format.doubleProperty(QTextFormat::FontPointSize) == CommentFontSize;
}

} // namespace

void CommentEditor::keepCommentFont()
{
    // A selection is replaced by text in the format of the selected text.
    if (const QTextCursor cursor = textCursor();
        !cursor.hasSelection() && !hasCommentFont(cursor.charFormat()))
        mergeCurrentCharFormat(inCommentFont({}));
}

bool CommentEditor::fitsLine(const QTextCursor& range, QStringView inserted) const
{
    const QTextDocument& document = *this->document();
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    const QTextBlock first = document.findBlock(start);
    const QTextBlock last = document.findBlock(end);
    // A block's length counts the line break after it.
    return FitsLineLimit(start - first.position(), inserted,
                         last.position() + last.length() - 1 - end);
}

QTextCursor CommentEditor::joinedByKey(const QKeyEvent& event) const
{
    const bool backspace = event.key() == Qt::Key_Backspace;
    if (!backspace && event.key() != Qt::Key_Delete && !event.matches(QKeySequence::Cut))
        return {};
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return cursor.selectedText().contains(QChar::ParagraphSeparator) ? cursor : QTextCursor();
    if (event.matches(QKeySequence::Cut))
        return {};
    if (backspace ? !cursor.atBlockStart() || cursor.atStart()
                  : !cursor.atBlockEnd() || cursor.atEnd())
        return {};
    cursor.movePosition(backspace ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
                        QTextCursor::KeepAnchor);
    return cursor;
}

void CommentEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isReadOnly() && !event->commitString().isEmpty() &&
        !fitsLine(textCursor(), event->commitString())) {
        // The composition ends without its text.
        QInputMethodEvent nothing;
        QPlainTextEdit::inputMethodEvent(&nothing);
        emit Refused(LineTooLongNote());
        return;
    }
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty())
        keepCommentFont();
    QPlainTextEdit::inputMethodEvent(event);
}

void CommentEditor::keyPressEvent(QKeyEvent* event)
{
    // Alt with a letter is meant for the menus, in whatever keyboard layout:
    // it never types. (AltGr, Ctrl+Alt on Windows, still types its characters.)
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)) &&
        !event->text().isEmpty() && event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    // Text comes in as the text control takes it: printable, and not with
    // Ctrl alone (a shortcut; Ctrl with Alt is AltGr on some keyboards).
    const bool typing =
        !isReadOnly() && !event->text().isEmpty() && event->text().front().isPrint() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier;
    const QTextCursor joined = isReadOnly() ? QTextCursor() : joinedByKey(*event);
    if ((typing && !fitsLine(textCursor(), event->text())) ||
        (!joined.isNull() && !fitsLine(joined, {}))) {
        event->accept();
        if (!event->isAutoRepeat())
            emit Refused(LineTooLongNote());
        return;
    }
    if (typing)
        keepCommentFont();
    // Return starts a new line in the typing colour and font, also on an empty
    // line, where the text control would drop them. Every line break is a
    // paragraph break: Shift+Return too, never the soft line separator, which
    // the comment has no notion of.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && !isReadOnly() &&
        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        keepCommentFont();
        QTextCursor cursor = textCursor();
        cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CommentEditor::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit KeyUp();
}

void CommentEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

namespace
{

// Copies the selection of `from` into the empty document `into`, every
// character and every line break with its own format.
void copySelection(const QTextCursor& from, QTextDocument& into)
{
    QTextCursor out(&into);
    const int start = from.selectionStart();
    const int end = from.selectionEnd();
    for (QTextBlock block = from.document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        // The line break before this block, which carries the block's format.
        if (block.position() > start)
            out.insertBlock(QTextBlockFormat(), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int first = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (first < to)
                out.insertText(fragment.text().mid(first - fragment.position(), to - first),
                               fragment.charFormat());
        }
    }
}

// The content without the characters a comment never holds; runs left empty
// are dropped.
files::RtfContent withoutControls(const files::RtfContent& content)
{
    files::RtfContent kept;
    kept.formats = content.formats;
    for (const files::RtfContent::Run& run : content.runs) {
        const QString piece = StripControlCharacters(content.text.mid(run.start, run.length));
        if (piece.isEmpty())
            continue;
        kept.runs.push_back({kept.text.size(), piece.size(), run.format});
        kept.text += piece;
    }
    return kept;
}

// Inserts text copied from a comment editor (controls already left out),
// every character in its own colour and in the comment font.
void insertComment(QTextCursor& cursor, const files::RtfContent& kept)
{
    for (const files::RtfContent::Run& run : kept.runs) {
        const files::RtfCharFormat& own = kept.formats[std::size_t(run.format)];
        QTextCharFormat format = inCommentFont({});
        if (own.color)
            format.setForeground(ToQColor(*own.color));
        // A '\n' starts a new block in this format: the line break's own.
        cursor.insertText(kept.text.mid(run.start, run.length), format);
    }
}

// A line break in the colour of the text before it, in the comment font.
void insertLineBreak(QTextCursor& cursor)
{
    cursor.insertBlock(cursor.blockFormat(), inCommentFont(cursor.charFormat()));
}

// The text insertRichText() puts in, a line break being LF or U+2028.
QString richText(const QTextDocument& pasted)
{
    QString text;
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        if (block != pasted.begin())
            text += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it)
            text += StripControlCharacters(it.fragment().text());
    }
    return text;
}

// Inserts rich text in the comment font: each character keeps its colour, and
// text without a colour stays without one; everything else (fonts, images,
// tables, soft breaks) becomes plain text and paragraphs.
void insertRichText(QTextCursor& cursor, const QTextDocument& pasted)
{
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        if (block != pasted.begin())
            insertLineBreak(cursor);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = inCommentFont(cursor.charFormat());
            const QTextCharFormat own = fragment.charFormat();
            if (own.foreground().style() != Qt::NoBrush)
                format.setForeground(own.foreground());
            else
                format.clearForeground();
            const QStringList lines = StripControlCharacters(fragment.text()).split(QChar(0x2028));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    insertLineBreak(cursor);
                cursor.insertText(lines[i], format);
            }
        }
    }
}

} // namespace

QMenu* CommentEditor::CommentContextMenu(const QPoint& position)
{
    QMenu* menu = createStandardContextMenu(position);
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name != QLatin1String("edit-cut") && name != QLatin1String("edit-delete"))
            continue;
        if (fitsLine(textCursor(), {}))
            continue;
        // The lines around the selection would join past the limit.
        action->disconnect();
        connect(action, &QAction::triggered, this, [this] { emit Refused(LineTooLongNote()); });
    }
    return menu;
}

void CommentEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(CommentContextMenu(event->pos()));
    menu->exec(event->globalPos());
}

namespace
{

// Files dragged from a file manager are the window's to open, not text to
// insert (their names come as text too).
bool carriesFiles(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

void CommentEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void CommentEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void CommentEditor::dropEvent(QDropEvent* event)
{
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    // Text dragged within the editor is taken out before it is put in its new
    // place: refused whole when a line would pass the limit, so that nothing
    // is taken out and left out.
    const QTextCursor selection = textCursor();
    const bool movedHere = (event->source() == viewport() || event->source() == this) &&
                           event->dropAction() == Qt::MoveAction && selection.hasSelection();
    if (movedHere) {
        const int to = cursorForPosition(event->position().toPoint()).position();
        if (!MoveFitsLineLimit(document()->toPlainText(), selection.selectionStart(),
                               selection.selectionEnd(), to)) {
            // The drop marker goes as when the drag leaves the editor.
            QDragLeaveEvent leave;
            QPlainTextEdit::dragLeaveEvent(&leave);
            event->ignore();
            emit Refused(LineTooLongNote());
            return;
        }
    }
    QPlainTextEdit::dropEvent(event);
}

void CommentEditor::keepCaretLineShaped()
{
    // The lines are remembered by their numbers, never by handles: a line the
    // caret left may have been deleted since (a number always names a live
    // line, at worst a neighbour, which merely drops glyphs it did not keep).
    // The blink repaints a pixel beyond the caret, into the lines above and
    // below it: they keep their glyphs too.
    const int caretLine = textCursor().block().blockNumber();
    QTextDocument& document = *this->document();
    if (m_shapedLine >= 0 && m_shapedLine != caretLine) {
        for (int line = m_shapedLine - 1; line <= m_shapedLine + 1; ++line) {
            if (const QTextBlock left = document.findBlockByNumber(line);
                left.isValid() && std::abs(line - caretLine) > 1)
                left.layout()->setCacheEnabled(false);
        }
    }
    m_shapedLine = caretLine;
    for (int line = caretLine - 1; line <= caretLine + 1; ++line) {
        if (const QTextBlock shaped = document.findBlockByNumber(line); shaped.isValid())
            shaped.layout()->setCacheEnabled(true);
    }
}

void CommentEditor::SetZoom(int percent)
{
    percent = ValidZoom(percent);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (percent == DefaultZoom) {
        layout->setPaintDevice(nullptr);
    } else {
        // Point sizes become pixels at the device's resolution: the screen's
        // times the zoom.
        const double dotsPerMeter = logicalDpiY() * percent / 100.0 / 0.0254;
        m_zoomDevice = QImage(1, 1, QImage::Format_RGB32);
        m_zoomDevice.setDotsPerMeterX(qRound(dotsPerMeter));
        m_zoomDevice.setDotsPerMeterY(qRound(dotsPerMeter));
        layout->setPaintDevice(&m_zoomDevice);
    }
    // Every line measured again; the text, its formats and the undo steps
    // stay as they were, and no change is reported.
    document()->markContentsDirty(0, document()->characterCount());
    ensureCursorVisible();
    viewport()->update();
    emit ZoomChanged(m_zoom);
}

void CommentEditor::ZoomBy(int steps)
{
    SetZoom(steps == 0 ? DefaultZoom : ZoomStep(m_zoom, steps));
}

void CommentEditor::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        m_wheelTurn = 0;
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // Ctrl+wheel zooms the view, a step for every notch (120 eighths of a
    // degree); the editor's own zoom would change its font, which no
    // character of the comment uses.
    m_wheelTurn += event->angleDelta().y();
    const int steps = m_wheelTurn / QWheelEvent::DefaultDeltasPerStep;
    m_wheelTurn -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        ZoomBy(steps);
    event->accept();
}

void CommentEditor::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The caret of a restored comment is at its end: brought into view once
    // the lines have been wrapped at the width the editor is shown with.
    QTimer::singleShot(0, this, [this] { ensureCursorVisible(); });
}

QMimeData* CommentEditor::createMimeDataFromSelection() const
{
    // The text control's own data lists only its own formats: copy them over.
    const std::unique_ptr<QMimeData> own(QPlainTextEdit::createMimeDataFromSelection());
    auto* mime = new QMimeData;
    if (own)
        for (const QString& format : own->formats())
            mime->setData(format, own->data(format));
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QTextDocument selection;
        copySelection(cursor, selection);
        mime->setData(CommentMimeType(), files::WriteRtf(selection));
    }
    return mime;
}

bool CommentEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(CommentMimeType()) || source->hasText() || source->hasHtml();
}

void CommentEditor::insertFromMimeData(const QMimeData* source)
{
    // What comes in, read once: copied from a comment editor, rich text, or
    // plain text. Markup nested too deeply to read quickly is pasted as its
    // plain text.
    files::RtfContent comment;
    const bool fromComment = source->hasFormat(CommentMimeType()) &&
                             files::ParseRtf(source->data(CommentMimeType()), comment);
    if (fromComment)
        comment = withoutControls(comment);
    QTextDocument rich;
    const bool fromRich = !fromComment && source->hasHtml() && IsPastedHtmlBounded(source->html());
    if (fromRich)
        rich.setHtml(source->html());
    QString plain;
    const bool fromPlain = !fromComment && !fromRich && source->hasText();
    if (fromPlain) {
        plain = StripControlCharacters(source->text());
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain.replace(QChar(u'\r'), QChar(u'\n'));
        plain.replace(QChar(0x2028), QChar(u'\n'));
    }
    QTextCursor cursor = textCursor();
    if (!fitsLine(cursor, fromComment ? comment.text : fromRich ? richText(rich) : plain)) {
        emit Refused(LineTooLongNote());
        return;
    }
    cursor.beginEditBlock();
    if (fromComment)
        insertComment(cursor, comment);
    else if (fromRich)
        insertRichText(cursor, rich);
    else if (fromPlain)
        cursor.insertText(plain, inCommentFont(cursor.charFormat()));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

} // namespace editor
