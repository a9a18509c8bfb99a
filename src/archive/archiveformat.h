#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

class QFile;

// The one place that knows archive formats: which format a file is (by its
// signature, never by its name), how large a comment each format holds, in
// which encoding it is written, and what reads and writes it.
namespace archive
{

enum class ArchiveFormat {
    Rar4, // "Rar!" 1A 07 00: the comment is compressed, only the archiver reads it
    Rar5, // "Rar!" 1A 07 01 00: a stored comment is read here; written by the archiver, or here
    Zip,  // an end-of-central-directory record at the end: read and written here
};

// The largest comment of a ZIP archive: its length is a 16-bit field.
inline constexpr qsizetype ZipCommentLimit = 65535;
// The largest comment of a RAR 5 archive (the archiver's own limit).
inline constexpr qsizetype Rar5CommentLimit = 256 * 1024;

// What the program knows of a format.
struct FormatTraits {
    ArchiveFormat format;
    QString name;           // "RAR 5", "ZIP"
    qsizetype commentLimit; // bytes
    // The code page the comment is written in: the archiver's for RAR
    // (platform::codepage::CommentCodePage()), UTF-8 for ZIP everywhere.
    int commentCodePage;
    // The RAR archiver writes it where it is installed (RAR 5: the program
    // writes the archives it takes without it, see ChooseWriter()).
    bool writtenByArchiver;
    bool readWithoutArchiver; // a comment can be read here (RAR 5: when stored)
};

FormatTraits Traits(ArchiveFormat format);

// Reads pieces of a file: the file itself, or bytes in memory for tests and
// the fuzz target.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qint64 Size() const = 0;
    // Up to `length` bytes from `offset`; fewer at the end or after an error.
    virtual QByteArray Read(qint64 offset, qint64 length) = 0;
};

class MemorySource final : public ByteSource
{
public:
    explicit MemorySource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 Size() const override { return m_bytes.size(); }
    QByteArray Read(qint64 offset, qint64 length) override;

private:
    QByteArray m_bytes;
};

class FileSource final : public ByteSource
{
public:
    explicit FileSource(QFile& file);
    qint64 Size() const override { return m_size; }
    QByteArray Read(qint64 offset, qint64 length) override;
    // The read error, if one happened.
    QString Error() const { return m_error; }

private:
    QFile& m_file;
    qint64 m_size;
    QString m_error;
};

// Where a ZIP archive's end-of-central-directory record says things are.
struct ZipEnd {
    qint64 recordOffset = 0;    // of the end-of-central-directory record
    qint64 directoryOffset = 0; // of the central directory, as the record says
    qint64 directorySize = 0;
    quint64 entries = 0;
    qint64 prefix = 0; // bytes before the archive (a self-extractor's program)
    bool zip64 = false;
    // The comment's bytes in the file; fewer than `commentLength` when the
    // file ends before the comment does (readers show what is there).
    QByteArray comment;
    quint16 commentLength = 0; // as the record says
    QByteArray record;         // the record's own 22 bytes, up to its comment
    // More than one end record could be meant: the last one, which readers
    // of ZIP archives take and whose comment `comment` is, and an earlier
    // one whose comment reaches it and which holds together as well.
    bool ambiguous = false;
    // Why no new comment may be written in place of this one (`ambiguous`,
    // bytes after the comment that writing would drop, a part of a
    // multi-volume archive), as a reason for a message; empty when it may.
    QString refuseWriting;
};

// Finds the end-of-central-directory record among the last 64 KiB of a file
// as readers of ZIP archives do (the last whole record there), the ZIP64
// records it points to, and checks that the central directory it names lies
// inside the file, ending where the records begin and starting with an
// entry's header; the entries themselves are not read, so the cost does not
// grow with their number. Nothing, with `problem` set to what was found, when
// the record does not hold together (`problem` stays empty when there is no
// trace of one at all).
std::optional<ZipEnd> FindZipEnd(ByteSource& source, QString* problem);

// Whether the archive whose end `end` is would still be read from the same
// record with `comment` in place of its comment (the record's bytes up to its
// comment length kept, the new length, the new comment, nothing after): false
// when the new bytes would hold the record's signature after its start,
// which readers would take for the end instead. A writer refuses such a
// comment, as it refuses to write where `end.refuseWriting` says why not.
bool CommentKeepsZipEnd(const ZipEnd& end, QByteArrayView comment);

// The largest program in front of a RAR archive's signature (a
// self-extracting archive) that is looked through: the size the format's
// description gives for such modules.
inline constexpr qint64 MaxRarPrefix = 1024 * 1024;

// Where a RAR archive's signature is, as the archiver looks for it: at the
// start of the file, or else the first one after a program in front of it
// (a self-extracting archive), starting within the first MaxRarPrefix
// bytes. `format` says which RAR; -1 when there is none.
qint64 FindRarSignature(ByteSource& source, ArchiveFormat* format);

// What a file turned out to be.
struct Recognition {
    enum class Status {
        Archive,    // `format` tells which
        Missing,    // no file at that path
        NotAFile,   // a folder, a device, ...
        Unreadable, // `detail` says why
        NotArchive, // `detail` says what was found
        Damaged,    // an archive of `format`, but broken: `detail` says how
    };
    Status status = Status::Missing;
    ArchiveFormat format = ArchiveFormat::Zip;
    QString detail;
    std::optional<ZipEnd> zipEnd; // for ZIP archives
    qint64 rarStart = 0;          // for RAR archives: where the signature is

    bool IsArchive() const { return status == Status::Archive; }
    // The message for every status but Archive, naming the file.
    QString Message(const QString& path) const;
};

Recognition Recognise(ByteSource& source);
Recognition RecogniseArchive(const QString& path);

// What reading an archive's comment without the archiver gave.
struct DirectComment {
    enum class Status {
        Comment,       // `bytes` holds it
        NoComment,     // the archive has none
        NeedsArchiver, // it cannot be read here (`detail` says why): the archiver can
        NeedsPassword, // the archive's headers are encrypted
        TooLarge,      // larger than a comment can be
        Damaged,       // `detail` says what was found
    };
    Status status = Status::Damaged;
    QByteArray bytes;
    QString detail;
};

// Reads a ZIP archive's comment from its end record (FindZipEnd): the
// bytes as they are. Comment or NoComment; Damaged, with `detail`, when the
// file cannot be read or its end does not hold together.
DirectComment ReadZipComment(const QString& path);

// The filters of the archive dialogs: both formats, each alone, every file.
QString ArchiveDialogFilter();

} // namespace archive
