#pragma once

#include "archive/codec/ansidecoder.h"
#include "platform/services.h"

#include <QString>

#include <optional>

class QObject;
class QTextDocument;

namespace editor
{
class CommentDocument;
}
namespace archive
{
struct ReadBack;
}

namespace files
{

// Replaces the content of `document` with a decoded comment: its text, a
// line break being a new paragraph, each character in its colour. One step
// to undo. The one way decoded ANSI text reaches a document (the import, the
// read-back, ANSI files opened as comments, the command line's extract).
void FillDocument(const archive::DecodedComment& decoded, QTextDocument& document);

// Decodes the ANSI text read from the file at `path`. Nothing, with `error`
// set to a message naming the file, when it is larger than an archive
// comment can be: the one size check of ANSI text read from a file.
std::optional<archive::DecodedComment> DecodeAnsiFile(QByteArrayView bytes, const QString& path,
                                                      QString* error);

// Reads and decodes the ANSI file at `path` (.ans, .asc, .txt, .nfo, .diz, or an
// archive's comment). Nothing, with `error` set to a message naming the file,
// when it cannot be read, is larger than an archive comment can be, or holds
// no text once decoded.
std::optional<archive::DecodedComment> ReadAnsiFile(const QString& path, QString* error);

// Decodes the bytes of an archive's comment; nothing, with `error` set, when
// they decode to no text.
std::optional<archive::DecodedComment> DecodeArchiveComment(QByteArrayView bytes,
                                                            const QString& archive, QString* error);

// What the import, export and read-back commands work with.
struct CommentIoContext {
    editor::CommentDocument& document;
    const platform::Services& services;
    QObject* owner; // the window the dialogs belong to
    // The comment file the window's comment was saved to last (and opens
    // at the next start); empty when there is none.
    QString commentFile = {};
};

// Filter of the ANSI import dialog (the archive dialogs' is
// ArchiveDialogFilter()).
QString AnsiFileFilter();

// "Импорт ANSI...": an ANSI file the user chooses replaces the comment. True
// when it did; the editor is unchanged otherwise, after a message.
bool ImportAnsi(CommentIoContext& context);

// Puts an archive's comment read back into the editor, or tells why there is
// none. True when the comment replaced the editor's content.
bool ShowReadBack(CommentIoContext& context, const archive::ReadBack& result,
                  const QString& archive);

// "Экспорт комментария...": writes the bytes the archiver would receive for
// the comment to a file the user names (.txt or .ans; a name without an
// extension gets ".ans"), replacing it in one step. Where the archiver's
// comment text is not the OEM code page (UTF-8), the user may choose code page
// 866 instead, for older viewers, or cancel. The comment's own file and
// archives (the comments the window reads) are never written over, under
// any name of theirs.
void ExportComment(CommentIoContext& context);

// The bytes of an exported comment: the encoded comment in the archiver's
// encoding, or in code page 866 with `cp866` (`lossless` tells whether every
// character was kept).
QByteArray ExportBytes(const editor::CommentDocument& document, bool cp866,
                       bool* lossless = nullptr);

} // namespace files
