#pragma once

#include <QByteArrayView>
#include <QString>

// File names as the user gave them: handed to the system and to the archiver
// so that they reach the file the system finds under that name, and shown so
// that a name cannot act on the terminal or break a message into lines.
namespace platform
{

// `name` for a message or a terminal line: native separators, and every
// character that a terminal or a text layout acts on instead of showing it
// written as an escape: "\e" for ESC, "\n", "\r", "\t", "\a", "\b", "\f", "\v",
// "\xHH" for the other C0 controls, DEL and the C1 controls, "\uHHHH" for the
// bidirectional marks, embeddings, overrides and isolates and the line and
// paragraph separators. Everything else is shown as it is.
QString ShownName(const QString& name);

// Bytes (a file name as the system holds it) for a message: valid UTF-8 as
// its characters (through ShownName), each byte that is not part of a valid
// UTF-8 sequence as "\xHH".
QString ShownBytes(QByteArrayView bytes);

// The absolute form of `path` that names the same file for the system: a
// relative path is put after the current folder as it is. Nothing is taken
// out as text: "link/../x" stays, since the system follows the link before it
// goes up (where the system itself resolves ".." as text, as on Windows, the
// path is made absolute the system's way). An absolute path can never be
// taken for a program's switch.
QString PathAsGiven(const QString& path);

// A key under which two names of one file compare equal: the file's full path
// with links followed, as the system resolves the name; for a file that does
// not exist yet, its folder's resolved path and its name.
QString SameFileKey(const QString& path);

// Whether two names reach one and the same file by the system's identity of
// it (device and file number): through links, "..", and hard links. False
// when either does not name an existing file.
bool IsSameFile(const QString& first, const QString& second);

// Whether `path` (as a file dialog gives it) names exactly one file for the
// system. A name read from the disk that is not valid in the system's
// encoding comes with U+FFFD in place of its bytes and would reach another
// file, or none: such a name is refused. False, with `reason` set to a
// sentence for the user, when it cannot be used.
bool NameReachesFile(const QString& path, QString* reason = nullptr);

} // namespace platform
