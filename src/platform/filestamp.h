#pragma once

#include <QString>
#include <QtGlobal>

class QFileDevice;

// What tells a file apart from the same file changed or replaced, and a copy
// of a part of one file into another that the system does itself where it
// can: what a rewrite of a large file beside the original needs.
namespace platform
{

struct FileStamp {
    bool valid = false;
    quint64 device = 0; // the file's identity where the system has one
    quint64 node = 0;
    qint64 size = 0;
    qint64 modified = 0; // modification time, nanoseconds
    qint64 changed = 0;  // status change time where there is one, nanoseconds
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of an open file, and of the file a path names now (links
// followed); an invalid stamp when it cannot be had.
FileStamp StampOf(QFileDevice& file);
FileStamp StampOf(const QString& path);

// Appends `length` bytes of `from`, starting at `offset`, to `to` at its
// current position, through the system's own copy where there is one (no
// copy through this process's memory; a cloned extent on file systems that
// share them), else in large blocks. False, with the system's error number
// in `number`, when a read or write fails or `from` ends early.
bool CopyRange(QFileDevice& from, qint64 offset, qint64 length, QFileDevice& to, int* number);

// The portable copy in blocks, which CopyRange falls back to.
bool CopyRangeInBlocks(QFileDevice& from, qint64 offset, qint64 length, QFileDevice& to,
                       int* number);

} // namespace platform
