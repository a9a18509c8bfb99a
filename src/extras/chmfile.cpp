/*
 * Wraps a chmlib handle. Open turns a path into a handle, and Close and the destructor release it.
 * Contains, Read and Files query the handle, and each returns an empty result while no file is
 * open.
 */
#include "extras/chmfile.h"

#include <QFile>

#include <chm_lib.h>

namespace extras
{

namespace
{

// Largest object read in one piece; help pages and pictures are far smaller.
constexpr LONGUINT64 MaxObjectSize = 64 * 1024 * 1024;

// Enumeration callback: context is the QStringList given to chm_enumerate, and each path is read
// as UTF-8 and appended.
int CollectFile(chmFile*, chmUnitInfo* unit, void* context)
{
    auto* files = static_cast<QStringList*>(context);
    files->append(QString::fromUtf8(unit->path));
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmFile::~ChmFile()
{
    Close();
}

bool ChmFile::Open(const QString& path)
{
    Close();
    if (!QFile::exists(path))
        return false;
    // QFile::encodeName gives the path in the local file-system encoding that the C interface
    // takes.
    m_handle = chm_open(QFile::encodeName(path).constData());
    return m_handle != nullptr;
}

void ChmFile::Close()
{
    if (m_handle) {
        chm_close(m_handle);
        m_handle = nullptr;
    }
}

bool ChmFile::Contains(const QString& objectPath) const
{
    if (!m_handle)
        return false;
    chmUnitInfo unit{};
    return chm_resolve_object(m_handle, objectPath.toUtf8().constData(), &unit) ==
           CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> ChmFile::Read(const QString& objectPath) const
{
    if (!m_handle)
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(m_handle, objectPath.toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Objects above MaxObjectSize are refused before any buffer is allocated.
    if (unit.length > MaxObjectSize)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    // The read is repeated from offset done until the buffer is full. A count of zero or less ends
    // it with no result, so a stalled read cannot loop forever.
    while (done < unit.length) {
        const LONGINT64 got = chm_retrieve_object(
            m_handle, &unit, reinterpret_cast<unsigned char*>(data.data()) + done,
            static_cast<LONGUINT64>(done), static_cast<LONGINT64>(unit.length - done));
        if (got <= 0)
            return std::nullopt;
        done += static_cast<LONGUINT64>(got);
    }
    return data;
}

QStringList ChmFile::Files() const
{
    QStringList files;
    if (m_handle)
        chm_enumerate(m_handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectFile, &files);
    return files;
}

} // namespace extras
