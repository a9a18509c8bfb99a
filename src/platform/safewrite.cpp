/*
 * Writes files so that each write is checked, flushed to the disk and then either completed or
 * undone, and turns error numbers into sentences the user can read. WriteFileAtomically first vets
 * the target with CheckWriteTarget, then writes a QSaveFile temporary through WriteAll and
 * SyncFile, commits it by a rename and flushes the folder. WriteNewFile instead creates the file
 * exclusively and deletes it again on any failure. Both take a WriteSteps whose Write and Sync
 * tests may replace; without one, a shared default makes the real calls. Every failure goes
 * through Fail, which fills the optional WriteError.
 */
#include "platform/safewrite.h"

#include "platform/filenames.h"
#include "platform/safewrite_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QCoreApplication>
#include <cerrno>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::SafeWrite".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::SafeWrite)
};

} // namespace

// EDQUOT is guarded because not every platform defines it. Any number not listed here falls back
// to the system's own text, with a full stop added so that it reads as a sentence like the others.
QString WriteErrorReason(int number)
{
    switch (number) {
    case ENOSPC:
        return Text::tr("На диске не хватает места.");
#ifdef EDQUOT
    case EDQUOT:
        return Text::tr("Исчерпана дисковая квота.");
#endif
    case EACCES:
    case EPERM:
        return Text::tr("Нет прав на запись в этот файл или в его папку.");
    case EROFS:
        return Text::tr("Диск доступен только для чтения.");
    case EIO:
        return Text::tr("Ошибка ввода-вывода при записи на диск.");
    case ENOENT:
        return Text::tr("Папка файла не существует.");
    case EFBIG:
        return Text::tr("Файл слишком велик для этого диска.");
    case EEXIST:
        return Text::tr("Файл с таким именем уже существует.");
    default:
        return qt_error_string(number) + u'.';
    }
}

namespace
{

// Always returns false, so callers can write `return Fail(...)`. The error is optional, and an
// empty reason means the standard wording: Fail(error, p, ENOSPC) stores ENOSPC and
// WriteErrorReason(ENOSPC).
bool Fail(WriteError* error, const QString& path, int number, const QString& reason = QString())
{
    if (error) {
        error->number = number;
        error->path = path;
        error->reason = reason.isEmpty() ? WriteErrorReason(number) : reason;
    }
    return false;
}

// The error number of a failed Qt call: errno when the call left one, else
// the number that best fits Qt's own error.
int LastNumber(int fallback)
{
    // Callers zero errno just before the call, so a nonzero errno belongs to that call. For
    // example, a sync that fails but leaves errno at 0 gives LastNumber(EIO) == EIO.
    return errno != 0 ? errno : fallback;
}

// A function-local static, built once on first use; its methods are the base class's real system
// calls.
const WriteSteps& DefaultSteps()
{
    static const WriteSteps steps;
    return steps;
}

// Writes all of `bytes`, checking every write. A write that takes nothing
// without an error (a short write that makes no progress) fails too.
bool WriteAll(int fd, QByteArrayView bytes, const WriteSteps& steps, const QString& path,
              WriteError* error)
{
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        errno = 0;
        const qint64 written = steps.Write(fd, data, left);
        if (written < 0) {
            // A write interrupted by a signal before it wrote anything is retried with the same
            // data and size.
            if (errno == EINTR)
                continue;
            return Fail(error, path, LastNumber(EIO));
        }
        // A write that takes 0 bytes would loop forever, and one that reports more than was asked
        // cannot be trusted. The message counts what reached the disk: for 10 bytes written as 4,
        // then 0, it reports 4 of 10.
        if (written == 0 || written > left) {
            return Fail(error, path, errno,
                        Text::tr("Запись прервалась: на диск попало %1 байт из %2.")
                            .arg(bytes.size() - left)
                            .arg(bytes.size()));
        }
        // Partial writes advance the position: 10 bytes taken as 6 and then 4 finish in two turns.
        data += written;
        left -= written;
    }
    return true;
}

bool SyncFile(int fd, const WriteSteps& steps, const QString& path, WriteError* error)
{
    errno = 0;
    if (steps.Sync(fd) != 0)
        return Fail(error, path, LastNumber(EIO));
    return true;
}

QString Shown(const QString& path)
{
    return ShownName(path);
}

} // namespace

QString WriteError::Message() const
{
    return Text::tr("Не удалось записать файл \"%1\". %2").arg(Shown(path), reason);
}

bool CheckWriteTarget(const QString& path, WriteError* error)
{
    // An empty path fails before any file system call, with ENOENT and its own sentence.
    if (path.isEmpty())
        return Fail(error, path, ENOENT, Text::tr("Имя файла не задано."));
    bool loop = false;
    const QString kind = safewrite::NonRegularKind(path, &loop);
    if (loop)
        return Fail(error, path, ELOOP,
                    Text::tr("Символические ссылки образуют петлю; запись отменена."));
    // An empty kind covers a regular file, nothing there yet, and a stat failure that the open
    // will meet and report itself.
    if (kind.isEmpty())
        return true;
    return Fail(error, path, EINVAL,
                Text::tr("Это %1, а не обычный файл; запись в него отменена.").arg(kind));
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, WriteError* error,
                         const WriteSteps* steps)
{
    // Without steps, the real write and fsync are used.
    const WriteSteps& step = steps ? *steps : DefaultSteps();
    if (!CheckWriteTarget(path, error))
        return false;
    // QSaveFile writes to a temporary file in the same folder and renames it over `path` only on
    // commit().
    QSaveFile file(path);
    // Never fall back to writing over the old file in place.
    file.setDirectWriteFallback(false);
    // Cleared so that LastNumber sees the open's own errno; EACCES is assumed when the open leaves
    // none.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int number = LastNumber(EACCES);
        // For these four numbers the standard sentence is clearer. Any other number, such as
        // EMFILE, gets Qt's own error text with a full stop.
        return Fail(error, path, number,
                    number == EACCES || number == ENOSPC || number == EROFS || number == ENOENT
                        ? QString()
                        : file.errorString() + u'.');
    }
    // The raw descriptor lets each write be checked with its byte count, bypassing Qt's buffering.
    const int fd = file.handle();
    if (fd < 0) {
        file.cancelWriting();
        return Fail(error, path, EBADF);
    }
    // Sync runs only after every byte is written, and either failure has already filled `error`.
    // cancelWriting discards the temporary file.
    if (!WriteAll(fd, bytes, step, path, error) || !SyncFile(fd, step, path, error)) {
        file.cancelWriting(); // the old file stays as it was
        return false;
    }
    errno = 0;
    // commit() renames the temporary file over the target.
    if (!file.commit())
        return Fail(error, path, LastNumber(EIO), file.errorString() + u'.');
    // The canonical path resolves symbolic links, so the folder flushed is the one where the
    // rename happened. The result is ignored because the data is already on the disk.
    safewrite::SyncFolder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath());
    return true;
}

bool WriteNewFile(const QString& path, QByteArrayView bytes, WriteError* error,
                  const WriteSteps* steps)
{
    const WriteSteps& step = steps ? *steps : DefaultSteps();
    QFile file(path);
    // The 0600 permissions apply because NewOnly guarantees that this call created the file.
    errno = 0;
    // NewOnly creates exclusively: an existing file or link makes it fail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Fail(error, path, LastNumber(EEXIST));
    const int fd = file.handle();
    // A missing descriptor fails with EBADF. Otherwise the bytes are written, and the sync runs
    // only if the write succeeded.
    bool written = fd >= 0
                       ? WriteAll(fd, bytes, step, path, error) && SyncFile(fd, step, path, error)
                       : Fail(error, path, EBADF);
    if (written) {
        // close() can still fail while flushing; that failure shows in file.error(), not in a
        // return value.
        errno = 0;
        file.close();
        if (file.error() != QFileDevice::NoError)
            written = Fail(error, path, LastNumber(EIO), file.errorString() + u'.');
    }
    // Any failure closes and deletes the file created here, so no partial new file remains.
    if (!written) {
        file.close();
        file.remove();
    }
    return written;
}

} // namespace platform
