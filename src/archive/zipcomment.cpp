#include "archive/zipcomment.h"

#include "platform/filenames.h"
#include "platform/filestamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUtf8StringView>

#include <zip.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::ZipComment".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::ZipComment)
};

QString shown(const QString& path)
{
    return platform::ShownName(path);
}

QString systemReason(int number)
{
    switch (number) {
    case ENOSPC:
        return Text::tr("на диске не хватает места");
#ifdef EDQUOT
    case EDQUOT:
        return Text::tr("исчерпана дисковая квота");
#endif
    case EACCES:
    case EPERM:
        return Text::tr("нет прав на запись в папку архива");
    case EROFS:
        return Text::tr("диск доступен только для чтения");
    default:
        return number != 0 ? qt_error_string(number) : Text::tr("ошибка ввода-вывода");
    }
}

// libzip's error as a reason.
QString zipReason(const zip_error_t& error)
{
    switch (zip_error_code_zip(&error)) {
    case ZIP_ER_NOZIP:
        return Text::tr("libzip не признаёт его архивом ZIP");
    case ZIP_ER_INCONS:
        return Text::tr("его каталог не согласуется с содержимым (архив повреждён)");
    case ZIP_ER_MULTIDISK:
        return Text::tr("это многотомный архив ZIP");
    case ZIP_ER_ENCRNOTSUPP:
        return Text::tr("его каталог зашифрован");
    case ZIP_ER_MEMORY:
        return Text::tr("не хватило памяти");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
        return Text::tr("ошибка чтения: архив обрывается или повреждён");
    default:
        break;
    }
    return QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t*>(&error)));
}

// The archive as libzip's source: read from the opened archive; written to
// a new file beside it (QSaveFile), which replaces the archive at commit.
class ArchiveSource
{
public:
    ArchiveSource(const QString& path, QByteArrayView comment, QByteArray placeholder,
                  const std::function<void()>& beforeReplace)
        : m_path(path), m_archive(path), m_comment(comment), m_placeholder(std::move(placeholder)),
          m_beforeReplace(beforeReplace)
    {
        zip_error_init(&m_error);
    }
    ~ArchiveSource() { zip_error_fini(&m_error); }

    bool Open()
    {
        if (!m_archive.open(QIODevice::ReadOnly))
            return false;
        m_stamp = platform::StampOf(m_archive);
        m_size = m_archive.size();
        return m_stamp.valid;
    }
    QString OpenError() const { return m_archive.errorString(); }
    void SetPlaceholder(QByteArray placeholder) { m_placeholder = std::move(placeholder); }

    // Why the last step failed, when it was ours and not libzip's.
    const QString& Reason() const { return m_reason; }
    bool Committed() const { return m_committed; }

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        return static_cast<ArchiveSource*>(self)->run(data, length, cmd);
    }

private:
    zip_int64_t fail(int zipError, int number, const QString& reason)
    {
        zip_error_set(&m_error, zipError, number);
        if (m_reason.isEmpty())
            m_reason = reason;
        return -1;
    }

    bool beginWrite()
    {
        m_reason.clear();
        m_written = std::make_unique<QSaveFile>(m_path);
        // Never written over the archive in place.
        m_written->setDirectWriteFallback(false);
        errno = 0;
        if (!m_written->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int number = errno;
            fail(ZIP_ER_TMPOPEN, number,
                 Text::tr("не удалось создать новый файл рядом с ним: %1")
                     .arg(systemReason(number)));
            m_written.reset();
            return false;
        }
        m_tail.clear();
        m_end = 0;
        return true;
    }

    void rollback()
    {
        if (m_written)
            m_written->cancelWriting();
        m_written.reset();
    }

    zip_int64_t write(const char* data, qint64 length)
    {
        errno = 0;
        if (m_written->write(data, length) != length) {
            const int number = errno;
            return fail(ZIP_ER_WRITE, number,
                        Text::tr("не удалось записать новый файл: %1").arg(systemReason(number)));
        }
        // The last bytes written, while the file only grows: the comment is
        // the end of what libzip writes.
        const qint64 at = m_written->pos() - length;
        if (at == m_end) {
            m_tail.append(data, qsizetype(length));
            if (m_tail.size() > m_placeholder.size())
                m_tail.remove(0, m_tail.size() - m_placeholder.size());
            m_end += length;
        } else {
            m_tailBroken = true;
            m_end = std::max(m_end, at + length);
        }
        return length;
    }

    zip_int64_t commit()
    {
        // libzip wrote the comment as a placeholder of its length (it takes
        // no control characters such as ESC into a comment); the comment's
        // own bytes go in its place, which must be the end of the file.
        if (!m_placeholder.isEmpty()) {
            if (m_tailBroken || m_tail != m_placeholder || m_written->pos() != m_end)
                return fail(ZIP_ER_INTERNAL, 0,
                            Text::tr("libzip записал конец архива не так, как ожидалось"));
            if (!m_written->seek(m_end - m_placeholder.size()) ||
                m_written->write(m_comment.data(), m_comment.size()) != m_comment.size())
                return fail(
                    ZIP_ER_WRITE, errno,
                    Text::tr("не удалось записать новый файл: %1").arg(systemReason(errno)));
        }
        if (m_beforeReplace)
            m_beforeReplace();
        // Someone else changed or replaced the archive meanwhile: what was
        // copied is no longer what is there.
        const platform::FileStamp now = platform::StampOf(m_path);
        const platform::FileStamp opened = platform::StampOf(m_archive);
        auto same = [this](const platform::FileStamp& stamp) {
            return stamp.valid && stamp.device == m_stamp.device && stamp.node == m_stamp.node &&
                   stamp.size == m_stamp.size && stamp.modified == m_stamp.modified;
        };
        if (!same(now) || !same(opened))
            return fail(ZIP_ER_CHANGED, 0,
                        Text::tr("архив изменился, пока в него писался комментарий; "
                                 "комментарий не добавлен"));
        errno = 0;
        if (!m_written->commit()) {
            const int number = errno;
            m_written.reset();
            return fail(ZIP_ER_RENAME, number,
                        Text::tr("новый файл не удалось поставить на место архива: %1")
                            .arg(number != 0 ? systemReason(number) : Text::tr("ошибка записи")));
        }
        m_written.reset();
        m_committed = true;
        return 0;
    }

    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            m_readAt = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            if (!m_archive.seek(m_readAt))
                return fail(ZIP_ER_SEEK, EIO, QString());
            const qint64 read = m_archive.read(static_cast<char*>(data), qint64(length));
            if (read < 0)
                return fail(ZIP_ER_READ, EIO, QString());
            m_readAt += read;
            return read;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
            if (!stat)
                return -1;
            zip_stat_init(stat);
            stat->size = zip_uint64_t(m_size);
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(*stat);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(
                zip_uint64_t(m_readAt), zip_uint64_t(m_size), data, length, &m_error);
            if (at < 0)
                return -1;
            m_readAt = at;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return m_readAt;
        case ZIP_SOURCE_BEGIN_WRITE:
            return beginWrite() ? 0 : -1;
        case ZIP_SOURCE_BEGIN_WRITE_CLONING: {
            // The entries' data stays as it is: copied, not rewritten.
            if (length > zip_uint64_t(m_size))
                return fail(ZIP_ER_INVAL, 0, QString());
            if (!beginWrite())
                return -1;
            int number = 0;
            if (!platform::CopyRange(m_archive, 0, qint64(length), *m_written, &number)) {
                rollback();
                return fail(
                    ZIP_ER_WRITE, number,
                    Text::tr("не удалось записать новый файл: %1").arg(systemReason(number)));
            }
            m_end = qint64(length);
            return 0;
        }
        case ZIP_SOURCE_WRITE:
            return write(static_cast<const char*>(data), qint64(length));
        case ZIP_SOURCE_SEEK_WRITE: {
            const zip_int64_t at = zip_source_seek_compute_offset(zip_uint64_t(m_written->pos()),
                                                                  zip_uint64_t(m_written->size()),
                                                                  data, length, &m_error);
            if (at < 0 || !m_written->seek(at))
                return fail(ZIP_ER_SEEK, errno, QString());
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return m_written->pos();
        case ZIP_SOURCE_COMMIT_WRITE:
            return commit();
        case ZIP_SOURCE_ROLLBACK_WRITE:
            rollback();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // An archive left without entries is never deleted.
            return fail(ZIP_ER_OPNOTSUPP, 0, Text::tr("в архиве не осталось бы файлов"));
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE |
                   ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_BEGIN_WRITE_CLONING);
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    QString m_path;
    QFile m_archive;
    platform::FileStamp m_stamp;
    qint64 m_size = 0;
    qint64 m_readAt = 0;
    QByteArrayView m_comment;
    QByteArray m_placeholder;
    std::function<void()> m_beforeReplace;
    std::unique_ptr<QSaveFile> m_written;
    QByteArray m_tail;
    qint64 m_end = 0;
    bool m_tailBroken = false;
    bool m_committed = false;
    zip_error_t m_error;
    QString m_reason;
};

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

} // namespace

bool WriteZipComment(const QString& path, QByteArrayView comment, QString* error,
                     const std::function<void()>& beforeReplace)
{
    const QString cannot = Text::tr("Не удалось добавить комментарий в архив \"%1\": %2.");
    if (comment.size() > ZipCommentLimit) {
        *error = cannot.arg(shown(path), Text::tr("комментарий занимает %1 байт, а архив "
                                                  "ZIP вмещает не больше %2")
                                             .arg(comment.size())
                                             .arg(ZipCommentLimit));
        return false;
    }
    if (!QUtf8StringView(comment).isValidUtf8()) {
        *error = cannot.arg(shown(path), Text::tr("комментарий ZIP записывается в UTF-8, "
                                                  "а этот в другой кодировке"));
        return false;
    }
    ArchiveSource source(path, comment, {}, beforeReplace);
    if (!source.Open()) {
        *error = cannot.arg(shown(path), source.OpenError());
        return false;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* zipSource =
        zip_source_function_create(&ArchiveSource::Callback, &source, &zipError);
    std::unique_ptr<zip_t, ZipCloser> archive(
        zipSource ? zip_open_from_source(zipSource, 0, &zipError) : nullptr);
    if (!archive) {
        if (zipSource)
            zip_source_free(zipSource);
        *error = cannot.arg(shown(path), zipReason(zipError));
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    if (zip_get_num_entries(archive.get(), 0) <= 0) {
        *error = cannot.arg(shown(path), Text::tr("в архиве нет ни одного файла"));
        return false;
    }
    int oldLength = 0;
    const char* old = zip_get_archive_comment(archive.get(), &oldLength, ZIP_FL_ENC_RAW);
    const QByteArrayView current(old, old ? oldLength : 0);
    if (current == comment)
        return true; // it has this comment already
    // libzip is given a placeholder of the comment's length, other than the
    // comment it has, so that it sees a change.
    QByteArray placeholder(comment.size(), ' ');
    if (current == QByteArrayView(placeholder))
        placeholder.fill('-');
    source.SetPlaceholder(placeholder);
    if (zip_set_archive_comment(archive.get(),
                                placeholder.isEmpty() ? nullptr : placeholder.constData(),
                                zip_uint16_t(placeholder.size())) != 0) {
        *error = cannot.arg(shown(path), zipReason(*zip_get_error(archive.get())));
        return false;
    }
    if (zip_close(archive.get()) != 0) {
        // Nothing was replaced; the archive is let go of unchanged.
        const QString reason =
            !source.Reason().isEmpty() ? source.Reason() : zipReason(*zip_get_error(archive.get()));
        *error = cannot.arg(shown(path), reason) + Text::tr(" Архив остался прежним.");
        return false;
    }
    archive.release(); // zip_close has freed it
    if (!source.Committed()) {
        *error = cannot.arg(shown(path), Text::tr("libzip не записал архив"));
        return false;
    }
    return true;
}

} // namespace archive
