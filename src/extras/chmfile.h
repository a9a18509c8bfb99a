#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct chmFile;

namespace extras
{

// Read access to a compiled HTML help file (.chm) through chmlib. Object
// paths are the file's own: absolute, with "/" separators ("/index.htm").
class ChmFile final
{
public:
    ChmFile() = default;
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Opens `path`, closing any file opened before. False when the file is
    // missing or is not a help file chmlib can read.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }

    bool Contains(const QString& objectPath) const;
    // The object's bytes; nothing when the object is absent or unreadable.
    std::optional<QByteArray> Read(const QString& objectPath) const;
    // Paths of the ordinary files stored (no directories, no internal objects).
    QStringList Files() const;

private:
    chmFile* m_handle = nullptr;
};

} // namespace extras
