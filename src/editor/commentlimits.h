#pragma once

#include <QtGlobal>

namespace editor
{

// The bounds of a comment, in every way one comes in: a comment file opened,
// ANSI text imported, opened or read back from an archive, text pasted or
// typed. Characters are counted as the editor counts them (UTF-16 code units,
// a line break one).

// The longest text, in characters. An archive comment holds at most 256 KiB
// (RAR 5); a file with text far beyond that is refused while it is read,
// before any document is built.
inline constexpr qsizetype MaxCommentTextLength = 1024 * 1024;
// The most lines. The editor's cost grows with the lines more than with the
// characters; 256 KiB of comment in lines of eight characters stay far below
// this.
inline constexpr qsizetype MaxCommentLines = 32 * 1024;
// The longest line, in characters. The archiver's console is 80 columns wide,
// and a line of 4 096 characters already fills 52 of its lines; the editor
// lays a line out whole, for every paint and every blink of the caret in it,
// so one long line costs the idle window what the whole comment costs in
// short lines (one line of 1 Mi characters kept a processor core half busy).
inline constexpr qsizetype MaxCommentLineLength = 4096;

} // namespace editor
