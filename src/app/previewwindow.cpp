#include "app/previewwindow.h"

#include "app/consoleview.h"
#include "archive/codec/commentencoder.h"
#include "editor/commenteditor.h"
#include "platform/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace app
{

PreviewWindow::PreviewWindow(editor::CommentEditor& editor, QWidget* parent)
    : QWidget(parent, Qt::Window), m_editor(editor)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(tr("Просмотр комментария"));
    setAttribute(Qt::WA_QuitOnClose, false);

    m_view = new ConsoleView(this);
    m_information = new QLabel(this);
    m_information->setObjectName(QStringLiteral("lblInformation"));
    m_information->setWordWrap(true);
    m_information->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_plain = new QCheckBox(tr("&Только текст, как в архиве ZIP без кодов цвета"), this);
    m_plain->setObjectName(QStringLiteral("chkPlain"));
    connect(m_plain, &QCheckBox::toggled, this, &PreviewWindow::Render);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_plain);
    layout->addWidget(m_information);

    // Escape closes it, as it does a dialog.
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence(Qt::Key_Escape));
    closing->setShortcutContext(Qt::WindowShortcut);
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);

    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleDelayMs);
    connect(&m_idle, &QTimer::timeout, this, &PreviewWindow::Render);
    // Text and colour changes alike; the caret only moves the mark.
    connect(m_editor.document(), &QTextDocument::contentsChanged, this,
            &PreviewWindow::scheduleRender);
    connect(&m_editor, &QPlainTextEdit::cursorPositionChanged, this, &PreviewWindow::markCaretLine);
}

void PreviewWindow::scheduleRender()
{
    m_pending = true;
    // A hidden preview is drawn when it shows again; typing pays nothing.
    if (isVisible())
        m_idle.start();
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_pending)
        Render();
}

void PreviewWindow::Render()
{
    m_idle.stop();
    m_pending = false;
    // The bytes the add-comment command writes: the same encoder, the same
    // code page.
    // Each piece is let go as soon as it is no longer needed: the text and
    // its colour runs while they are encoded, the encoded text while it
    // becomes bytes. The text is made again for the check rather than kept
    // through the conversion (0.4 MB less at the peak with a 256 K comment).
    const editor::CommentDocument& model = m_editor.model();
    const int codePage = platform::codepage::CommentCodePage();
    QByteArray bytes;
    qsizetype zipSize = 0;
    {
        const QString encoded = archive::EncodeComment(model);
        bytes = archive::ConvertToOem(encoded);
        // A ZIP archive's comment is UTF-8 whatever the archiver's code page.
        zipSize = codePage == 65001 ? bytes.size() : encoded.toUtf8().size();
    }
    m_check = archive::CheckComment(model.Text(), bytes.size(), codePage);
    m_check.zipSize = zipSize;
    if (m_plain->isChecked()) {
        // The same encoder's plain form: the text and line breaks alone, as
        // a ZIP archive gets it.
        bytes = archive::EncodeComment(model, archive::EncodeStyle::Plain).toUtf8();
        m_check.zipSize = bytes.size();
        m_screen.PrintUtf8(bytes);
    } else {
        // The encoder's own bytes, and nothing else, reach the console's
        // terminal engine (see ConsoleScreen::Print).
        m_screen.Print(bytes, codePage);
    }

    m_view->setScreen(&m_screen);
    m_information->setText(archive::InformationLine(m_check));
    const bool warned = m_check.tooLarge() || m_check.zipSize > archive::ZipCommentLimit ||
                        m_check.tooWide() || m_check.lostCount > 0;
    m_information->setStyleSheet(warned ? QStringLiteral("color: #b00000;") : QString());
    markCaretLine();
    emit rendered();
}

void PreviewWindow::markCaretLine()
{
    const int line = m_editor.textCursor().blockNumber();
    m_view->setMarkedRows(m_screen.LineRow(line), m_screen.LineRowCount(line));
}

} // namespace app
