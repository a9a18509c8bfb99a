#pragma once
// The test kit's files: reading and writing a test's file in one call.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kit
{

// The whole content of the file at `path`; "<unreadable>" when it cannot be
// read, which no test expects as content.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes `bytes` to the file at `path`, replacing what was there; false when
// it cannot.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace kit
