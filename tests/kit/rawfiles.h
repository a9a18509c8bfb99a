#pragma once
// The test kit's files by their bytes: names the system holds but the program
// cannot carry as text (not UTF-8), made, read and listed without going
// through QString. POSIX only.

#include <QByteArray>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kit
{

// Writes `bytes` to the file `path` (created or emptied); false on failure.
inline bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// The whole file `path`, or "<none>" when there is none.
inline QByteArray readRaw(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArrayLiteral("<none>");
    QByteArray bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

// Every regular file under `folder` (links are listed as "-> target", not
// followed) by its path relative to `folder`, with its content.
inline std::map<QByteArray, QByteArray> snapshot(const QByteArray& folder,
                                                 const QByteArray& prefix = {})
{
    std::map<QByteArray, QByteArray> files;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return files;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st {
        };
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            files.merge(snapshot(path, prefix + name + '/'));
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            files[prefix + name] = "-> " + QByteArray(target, std::max<ssize_t>(length, 0));
        } else {
            files[prefix + name] = readRaw(path);
        }
    }
    ::closedir(dir);
    return files;
}

// The paths whose content differs between two snapshots (made, changed or
// removed).
inline QList<QByteArray> changedFiles(const std::map<QByteArray, QByteArray>& before,
                                      const std::map<QByteArray, QByteArray>& after)
{
    QList<QByteArray> changed;
    for (const auto& [path, bytes] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != bytes)
            changed << path;
    }
    for (const auto& [path, bytes] : before)
        if (!after.count(path))
            changed << path;
    return changed;
}

} // namespace kit
