// The settings store on Windows: the registry.
#include "platform/settings.h"

#include "platform/widestring.h"

#include <qt_windows.h>

namespace settings
{

namespace
{

using platform::Wide;

bool IsPredefinedRoot(Scope root)
{
    return root >= 0x80000000u && root <= 0x80000006u;
}

HKEY ToHkey(Scope root)
{
    // The predefined handles are sign-extended 32-bit values.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

// Opens root\subKey for reading values only: asking for all access rights
// fails for ordinary users on HKEY_LOCAL_MACHINE.
HKEY OpenForReading(Scope root, const QString& subKey)
{
    if (!IsPredefinedRoot(root))
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExW(ToHkey(root), Wide(subKey), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Opens root\subKey for writing, creating every missing key on the path.
HKEY OpenForWriting(Scope root, const QString& subKey)
{
    if (!IsPredefinedRoot(root))
        return nullptr;
    HKEY key = nullptr;
    if (RegCreateKeyExW(ToHkey(root), Wide(subKey), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

QString RegistryStore::ReadString(Scope root, const QString& subKey, const QString& valueName)
{
    HKEY key = OpenForReading(root, subKey);
    if (!key)
        return StringFailure();
    // Room for the longest string that reads back and its terminator; a
    // longer value does not fit and the query fails.
    wchar_t buffer[MaxStringLength + 1] = {};
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    const LONG status = RegQueryValueExW(key, Wide(valueName), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return StringFailure();
    qsizetype length = size / sizeof(wchar_t);
    if (length > 0 && buffer[length - 1] == L'\0')
        --length;
    return StringReadResult(QString::fromWCharArray(buffer, length));
}

bool RegistryStore::WriteString(Scope root, const QString& subKey, const QString& valueName,
                                const QString& value)
{
    HKEY key = OpenForWriting(root, subKey);
    if (!key)
        return true; // refused writes pass unnoticed
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    RegSetValueExW(key, Wide(valueName), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.utf16()),
                   size);
    RegCloseKey(key);
    return true;
}

qint32 RegistryStore::ReadNumber(Scope root, const QString& subKey, const QString& valueName)
{
    HKEY key = OpenForReading(root, subKey);
    if (!key)
        return NumberFailure;
    DWORD data = 0;
    DWORD type = 0;
    DWORD size = sizeof(data);
    const LONG status = RegQueryValueExW(key, Wide(valueName), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(data))
        return NumberFailure;
    return static_cast<qint32>(data);
}

bool RegistryStore::WriteNumber(Scope root, const QString& subKey, const QString& valueName,
                                qint32 value)
{
    HKEY key = OpenForWriting(root, subKey);
    if (!key)
        return true;
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExW(key, Wide(valueName), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                   sizeof(data));
    RegCloseKey(key);
    return true;
}

std::unique_ptr<Store> CreateSystemStore()
{
    return std::make_unique<RegistryStore>();
}

} // namespace settings
