#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QFileDevice;

// The one way the program writes a file. Every write's result and byte count
// is checked, the data is flushed to the disk (fsync) before the file is
// committed, and on any failure the write is cancelled: a file that existed
// keeps its old content, and the caller gets a reason it can show the user.
namespace platform
{

struct WriteError {
    int number = 0; // the system's error number (errno), 0 when there is none
    QString path;   // the file, as the user knows it
    QString reason; // what went wrong, as a sentence: "На диске не хватает места."
    // A message naming the file and the reason.
    QString Message() const;
};

// What the system's error number means for a write, as a sentence ("На
// диске не хватает места."): the one wording of system errors for every
// write of the program (this file's and the splice writer's).
QString WriteErrorReason(int number);

// The low-level steps, so that tests can make them fail. Each returns what
// the system call does: bytes written or -1, 0 or -1; `errno` tells why.
class WriteSteps
{
public:
    virtual ~WriteSteps() = default;
    virtual qint64 Write(int fd, const char* data, qint64 size) const;
    virtual int Sync(int fd) const;
};

// Why a target cannot be written: a path that exists (after following
// symbolic links) but is not a regular file (a FIFO, a device, a folder, a
// socket) is refused. True when the path may be written.
bool CheckWriteTarget(const QString& path, WriteError* error = nullptr);

// Replaces the file at `path` with `bytes` in one step (a temporary file in
// the same folder, renamed over the old one only when everything is on the
// disk). A symbolic link stays and the file it points to is replaced. On
// failure the old file is untouched and no temporary file is left behind.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, WriteError* error = nullptr,
                         const WriteSteps* steps = nullptr);

// Creates a new file at `path` readable and writable by its owner only
// (0600), never opening an existing file or following a link there, and
// writes `bytes` to it. On failure the new file is removed again.
bool WriteNewFile(const QString& path, QByteArrayView bytes, WriteError* error = nullptr,
                  const WriteSteps* steps = nullptr);

} // namespace platform
