#pragma once

#include <QString>
#include <QtGlobal>

class QFileDevice;

// What tells a file apart from the same file changed or replaced: what a
// rewrite of a large file beside the original checks before it replaces it.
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

} // namespace platform
