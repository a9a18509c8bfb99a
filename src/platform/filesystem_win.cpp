// The file-system service on Windows.
#include "platform/filesystem.h"

#include "platform/filenames.h"

#include "platform/widestring.h"

#include <QDir>

#include <QCoreApplication>
#include <qt_windows.h>
#include <winver.h>
#undef DeleteFile

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::FileSystem".
struct Text {
    // Shares the translation context with the POSIX implementation, so both look up their texts
    // under the same name.
    Q_DECLARE_TR_FUNCTIONS(platform::FileSystem)
};

} // namespace

using platform::ShownName;

namespace
{

using platform::Wide;

bool Fail(FsoError* error, qint32 number, const QString& description)
{
    if (error)
        *error = FsoError{number, description};
    return false;
}

// GetLastError is read first, before any other call could overwrite it; qt_error_string supplies
// the system's wording for the code.
bool FailLastError(FsoError* error)
{
    const DWORD code = GetLastError();
    return Fail(error, static_cast<qint32>(code), qt_error_string(static_cast<int>(code)));
}

// Owns one handle. INVALID_HANDLE_VALUE marks it closed, so the destructor skips a handle already
// released by Close.
class HandleTextStream final : public TextStream
{
public:
    explicit HandleTextStream(HANDLE handle) : m_handle(handle) {}
    ~HandleTextStream() override
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    bool Write(QByteArrayView bytes, FsoError* error) override
    {
        if (m_handle == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FailLastError(error);
        }
        const char* data = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            // WriteFile takes a DWORD length, so each call writes at most 1 GiB. A 3 GiB buffer
            // goes out in three calls, each advancing by the count actually written.
            const DWORD chunk = static_cast<DWORD>(qMin<qsizetype>(left, 1 << 30));
            DWORD written = 0;
            if (!WriteFile(m_handle, data, chunk, &written, nullptr))
                return FailLastError(error);
            data += written;
            left -= written;
        }
        return true;
    }

    bool Close(FsoError* error) override
    {
        if (m_handle == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FailLastError(error);
        }
        // The handle is cleared before CloseHandle, so even a failed close is never repeated by
        // the destructor.
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle))
            return FailLastError(error);
        return true;
    }

private:
    HANDLE m_handle;
};

class WindowsFileSystem final : public FileSystem
{
public:
    bool FileExists(const QString& path) override
    {
        // Any entry carrying FILE_ATTRIBUTE_DIRECTORY is excluded, so folders report false.
        const DWORD attributes = GetFileAttributesW(Wide(QDir::toNativeSeparators(path)));
        return !path.isEmpty() && attributes != INVALID_FILE_ATTRIBUTES &&
               !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool SetAttributes(const QString& path, int attributes, FsoError* error) override
    {
        // Only these bits can be set on a file.
        DWORD bits =
            static_cast<DWORD>(attributes) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        // SetFileAttributesW accepts FILE_ATTRIBUTE_NORMAL only on its own, so it stands in for
        // "no bits".
        if (bits == 0)
            bits = FILE_ATTRIBUTE_NORMAL;
        if (!SetFileAttributesW(Wide(QDir::toNativeSeparators(path)), bits))
            return FailLastError(error);
        return true;
    }

    bool DeleteFile(const QString& path, FsoError* error) override
    {
        // The `::` prefix calls the Win32 function, not this method; failures come back with the
        // system error code.
        if (!::DeleteFileW(Wide(QDir::toNativeSeparators(path))))
            return FailLastError(error);
        return true;
    }

    std::unique_ptr<TextStream> CreateTextFile(const QString& path, bool overwrite, bool unicode,
                                               FsoError* error) override
    {
        // CREATE_NEW never opens an existing file or link; CREATE_ALWAYS on a
        // reparse point replaces the target, so refuse those first.
        const QString native = QDir::toNativeSeparators(path);
        // A missing file gives INVALID_FILE_ATTRIBUTES and passes this check, leaving CreateFileW
        // to decide.
        const DWORD existing = GetFileAttributesW(Wide(native));
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_REPARSE_POINT)) {
            Fail(
                error, ERROR_CANT_ACCESS_FILE,
                Text::tr("Файл %1 является ссылкой; запись в него отменена.").arg(ShownName(path)));
            return nullptr;
        }
        // FILE_SHARE_READ lets other processes read the file while it is open but not write or
        // delete it.
        const HANDLE handle =
            CreateFileW(Wide(native), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        overwrite ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            FailLastError(error);
            return nullptr;
        }
        auto stream = std::make_unique<HandleTextStream>(handle);
        // On failure, the stream's destructor closes the handle; the file stays created.
        if (unicode && !stream->Write(QByteArrayView("\xFF\xFE", 2), error))
            return nullptr;
        return stream;
    }

    std::unique_ptr<TextStream> OpenTextFile(const QString& path, int ioMode, bool create,
                                             FsoError* error) override
    {
        // ForReading and any unknown mode are refused with ERROR_INVALID_PARAMETER, set first so
        // FailLastError reports it.
        if (ioMode != ForWriting && ioMode != ForAppending) {
            SetLastError(ERROR_INVALID_PARAMETER);
            FailLastError(error);
            return nullptr;
        }
        // OPEN_ALWAYS and then cutting the file keeps a hidden file usable,
        // which CREATE_ALWAYS would refuse.
        const HANDLE handle = CreateFileW(
            Wide(QDir::toNativeSeparators(path)), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
            create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            FailLastError(error);
            return nullptr;
        }
        auto stream = std::make_unique<HandleTextStream>(handle);
        // For ForWriting, SetEndOfFile at position 0 cuts the file to empty. For ForAppending, the
        // pointer moves to the end once, and later writes continue from there.
        const bool positioned =
            ioMode == ForWriting
                ? SetEndOfFile(handle) != 0
                : SetFilePointer(handle, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
        if (!positioned) {
            FailLastError(error);
            return nullptr;
        }
        return stream;
    }

    std::optional<QString> GetSpecialFolder(int folder, FsoError* error) override
    {
        // MAX_PATH+1 characters are offered in a buffer of MAX_PATH+2, so a full-length result
        // still has room for its terminator.
        wchar_t buffer[MAX_PATH + 2] = {};
        UINT length = 0;
        switch (folder) {
        case WindowsFolder:
            length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
            break;
        case SystemFolder:
            length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
            break;
        case TemporaryFolder:
            length = GetTempPathW(MAX_PATH + 1, buffer);
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            break;
        }
        // These calls return 0 on failure and the needed size when the buffer is too small. The
        // default case leaves length 0 with ERROR_INVALID_PARAMETER already set.
        if (length == 0 || length > MAX_PATH + 1) {
            if (length > MAX_PATH + 1)
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
            FailLastError(error);
            return std::nullopt;
        }
        QString path = QString::fromWCharArray(buffer, length);
        // Strips trailing separators, so GetTempPathW's "C:\Temp\" becomes "C:\Temp".
        while (path.endsWith(u'\\') || path.endsWith(u'/'))
            path.chop(1);
        return path;
    }

    std::optional<QString> GetFileVersion(const QString& path, FsoError* error) override
    {
        const QString native = QDir::toNativeSeparators(path);
        // Only a missing entry is an error; any later lack of version data returns an empty
        // string.
        if (GetFileAttributesW(Wide(native)) == INVALID_FILE_ATTRIBUTES) {
            FailLastError(error);
            return std::nullopt;
        }
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(Wide(native), &ignored);
        if (size == 0)
            return QString();
        QByteArray data(static_cast<qsizetype>(size), '\0');
        if (!GetFileVersionInfoW(Wide(native), 0, size, data.data()))
            return QString();
        VS_FIXEDFILEINFO* info = nullptr;
        UINT infoSize = 0;
        // "\\" asks for the root block, which holds the fixed VS_FIXEDFILEINFO; a short or null
        // result counts as no version.
        if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &infoSize) ||
            !info || infoSize < sizeof(VS_FIXEDFILEINFO))
            return QString();
        return QStringLiteral("%1.%2.%3.%4")
            .arg(uint(HIWORD(info->dwFileVersionMS)))
            .arg(uint(LOWORD(info->dwFileVersionMS)))
            .arg(uint(HIWORD(info->dwFileVersionLS)))
            .arg(uint(LOWORD(info->dwFileVersionLS)));
    }
};

} // namespace

// Always succeeds here, so `error` is never written.
std::unique_ptr<FileSystem> CreateSystemFileSystem(FsoError* /*error*/)
{
    return std::make_unique<WindowsFileSystem>();
}

} // namespace platform
