#pragma once

#include "archive/archiveformat.h"

#include <QByteArray>
#include <QString>

namespace archive
{

// The most headers looked at up to the first file: the archiver puts the
// comment right after the main archive header.
inline constexpr int Rar5HeaderWalkLimit = 64;

// Reads the comment of a RAR 5 archive as the official unrar code reads it:
// the headers after the signature (after the program in front of it in a
// self-extracting archive, see FindRarSignature()), each with its CRC32 checked and its sizes
// in variable-length integers, up to the first file header or the
// end-of-archive header; the comment is the first service header named "CMT"
// (the name ends at a NUL) before them, its data stored, checked against its
// BLAKE2sp hash record when it has one, else its CRC32, and ending at its
// first NUL. Its first min(packed, unpacked) bytes are the comment, as unrar
// takes them. The walk never reads file data, so its time does not grow with
// the archive. A compressed comment, a comment continued in the next volume,
// one of a newer compression version and an encrypted one are left to the
// archiver (NeedsArchiver); encrypted headers need the password. What unrar
// refuses is refused as damaged: an unknown method, the unknown-size or
// directory flag, a dictionary it cannot allocate, headers ending before the
// first file or end header, a quick-open locator that points at no header
// that checks. Sizes pointing past the end, a header larger than the format allows
// and a comment over `limit` bytes are refused before anything is read for
// them. A comment that is not valid UTF-8 is read with a note in `detail`:
// the archiver shows it only up to the first invalid byte.
DirectComment ReadRar5Comment(ByteSource& source, qsizetype limit = Rar5CommentLimit);

// CRC-32 as RAR and ZIP use it (polynomial EDB88320, reflected).
quint32 Crc32(QByteArrayView bytes);

// One step of the walk, for tests and the fuzz target: a variable-length
// integer at `at` in `bytes` (7 bits a byte, lowest first, at most 10 bytes);
// false when it runs past the end or over 64 bits.
bool ReadVint(const QByteArray& bytes, qsizetype& at, quint64& value);

// The RAR 5 format's pieces, shared by the reader and the writer.
namespace rar5
{

inline constexpr qint64 SignatureSize = 8;

enum HeaderType : quint64 {
    MainHeader = 1,
    FileHeader = 2,
    ServiceHeader = 3,
    EncryptionHeader = 4,
    EndHeader = 5,
};

// Header flags.
inline constexpr quint64 HasExtraArea = 0x0001;
inline constexpr quint64 HasDataArea = 0x0002;
inline constexpr quint64 SkipIfUnknown = 0x0004;
inline constexpr quint64 DataFromPreviousVolume = 0x0008;
inline constexpr quint64 DataInNextVolume = 0x0010;
// Main archive header flags.
inline constexpr quint64 IsVolume = 0x0001;
inline constexpr quint64 HasVolumeNumber = 0x0002;
inline constexpr quint64 IsSolid = 0x0004;
inline constexpr quint64 HasRecoveryRecord = 0x0008;
inline constexpr quint64 IsLocked = 0x0010;
// File and service header flags.
inline constexpr quint64 IsDirectory = 0x0001;
inline constexpr quint64 HasTime = 0x0002;
inline constexpr quint64 HasCrc = 0x0004;
inline constexpr quint64 UnknownSize = 0x0008;
// Locator record flags.
inline constexpr quint64 HasQuickOpenOffset = 0x0001;
inline constexpr quint64 HasRecoveryOffset = 0x0002;

// One header as the walk read it; CRC32 and sizes checked.
struct Header {
    qint64 offset = 0; // of its CRC32 in the archive
    QByteArray bytes;  // the header, from its CRC32 to its end
    quint64 type = 0;
    quint64 flags = 0;
    quint64 dataSize = 0;
    qsizetype fieldsAt = 0; // in `bytes`: the fields of its type
    qsizetype extraAt = 0;  // in `bytes`: the extra area, to the end
    qint64 End() const { return offset + bytes.size(); }
    qint64 Next() const { return End() + qint64(dataSize); }
};

// Where the main archive header (or the encryption header) starts: after
// the signature, which a self-extracting archive has after its program.
qint64 FirstHeaderAt(ByteSource& source);

// Reads the header at `offset`; false with `problem` when it runs past the
// end, is larger than the format allows or its CRC32 or sizes do not check.
bool ReadHeader(ByteSource& source, qint64 offset, Header* header, QString* problem);

// The main archive header's fields.
struct MainFields {
    quint64 archiveFlags = 0;
    quint64 volume = 0;
    bool locator = false;
    quint64 locatorFlags = 0;
    quint64 quickOpen = 0; // from the main header's start; 0: none
    quint64 recovery = 0;
    // Where in the header's bytes the quick-open offset is written, and in
    // how many bytes (the archiver reserves room for it).
    qsizetype quickOpenAt = 0;
    qsizetype quickOpenLength = 0;
    bool unknownRecords = false; // extra records other than the locator
};
bool ReadMainFields(const Header& header, MainFields* fields);

// A file or service header's fields.
struct FileFields {
    quint64 fileFlags = 0;
    quint64 unpackedSize = 0;
    quint64 attributes = 0;
    bool hasCrc = false;
    quint32 crc = 0;
    quint64 compression = 0;
    quint64 hostOs = 0;
    QByteArray name;
    bool hasBlake2 = false;
    QByteArray blake2; // 32 bytes
    bool encrypted = false;
    bool unknownRecords = false; // extra records other than hash and time
};
bool ReadFileFields(const Header& header, FileFields* fields);

// The service header's name up to its first NUL, as unrar compares it.
bool IsComment(const Header& header, const FileFields& fields);

} // namespace rar5

} // namespace archive
