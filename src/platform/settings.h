#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// The settings store: four routines that read or write one value under one
// key. Reads never fail loudly: a string read that cannot be done gives
// "fix_err", a number read gives -1. Writes report true; a write the store
// refuses passes unnoticed and the next read sees the old (or no) value.
//
// Windows keeps the values in the registry, so the settings of an earlier
// installation are read. Other systems keep one settings file per root key in
// the user's configuration folder, with the same key names, value names and
// value types.
namespace settings
{

// Root keys, as the registry's predefined handle values.
using Scope = quint32;
inline constexpr Scope UserScope = 0x80000001;    // HKEY_CURRENT_USER
inline constexpr Scope MachineScope = 0x80000002; // HKEY_LOCAL_MACHINE

// What a failed string read gives.
inline QString StringFailure()
{
    return QStringLiteral("fix_err");
}
// What a failed number read gives. A stored -1 cannot be told from a failure.
inline constexpr qint32 NumberFailure = -1;

// Longest string that reads back; longer ones read as StringFailure().
inline constexpr int MaxStringLength = 254;

// The program's settings key under UserScope and its two values.
inline QString SettingsKey()
{
    return QStringLiteral("Software\\Vestrel Soft\\Tintnote\\1.0.0");
}
inline QString SaveCounterValue()
{
    return QStringLiteral("SaveCounter");
} // DWORD
inline QString LastCommentValue()
{
    return QStringLiteral("LastProj");
} // string
inline QString ZipPlainValue()
{
    return QStringLiteral("ZipPlain");
} // DWORD: 1 ZIP comments without escape sequences, 0 with them; absent: asked
inline QString LanguageValue()
{
    return QStringLiteral("Language");
} // string: "ru" or "en"; absent or anything else: the system's language
inline QString EditorZoomValue()
{
    return QStringLiteral("EditorZoom");
} // DWORD: the editor's zoom in percent; absent: 100
inline QString RecentFileValue(int number)
{
    return QStringLiteral("Recent%1").arg(number);
} // strings Recent1, Recent2, ...: the comment files used last, the latest first

// The archiver's uninstall entry under MachineScope (read only).
inline QString ArchiverKey()
{
    return QStringLiteral(
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinRAR archiver");
}
inline QString ArchiverUninstallValue()
{
    return QStringLiteral("UninstallString");
}

// The store seam. Each call opens what it needs and closes it again; no
// state is kept between calls.
class Store
{
public:
    virtual ~Store() = default;
    virtual QString ReadString(Scope root, const QString& subKey, const QString& valueName) = 0;
    virtual bool WriteString(Scope root, const QString& subKey, const QString& valueName,
                             const QString& value) = 0;
    virtual qint32 ReadNumber(Scope root, const QString& subKey, const QString& valueName) = 0;
    virtual bool WriteNumber(Scope root, const QString& subKey, const QString& valueName,
                             qint32 value) = 0;
};

// The program's settings under SettingsKey() in UserScope, typed.
// The reads keep the store's failure results: -1 for the counter, StringFailure()
// for the path.
qint32 SaveCounter(Store& store);
void SetSaveCounter(Store& store, qint32 value);
QString LastComment(Store& store);
void SetLastComment(Store& store, const QString& path);
// Whether ZIP archives get comments without escape sequences: 1 yes, 0 no,
// -1 when the user has not been asked yet (or anything else is stored).
qint32 ZipPlain(Store& store);
void SetZipPlain(Store& store, bool plain);
// The interface's language as stored ("ru", "en"); read at start only.
QString Language(Store& store);
void SetLanguage(Store& store, const QString& code);
// The zoom of the editor's view in percent; -1 when none is stored.
qint32 EditorZoom(Store& store);
void SetEditorZoom(Store& store, qint32 percent);

// Turns the text of a string value as stored (without its terminating NUL)
// into what ReadString gives: StringFailure() when it is longer than
// MaxStringLength, the empty string when it is empty or all spaces, else the
// text unchanged.
QString StringReadResult(const QString& stored);

// Settings files, one per root key ("HKEY_CURRENT_USER.json",
// "HKEY_LOCAL_MACHINE.json") in `directory`. Each file is a JSON object:
//   { "<sub-key>": { "<value name>": { "type": "REG_SZ", "data": "text" },
//                    "<value name>": { "type": "REG_DWORD", "data": 7 } } }
// Key and value names compare without regard to case, as registry names do.
// A missing, unreadable, oversized or malformed file reads as absent values;
// a value of the wrong type reads as the failure result. Files are replaced
// atomically through platform::WriteFileAtomically, so a write that fails
// (a full disk) keeps the values stored before. A write over a file that
// exists but cannot be read is dropped, so that values it holds are not lost;
// an oversized or malformed file is first moved aside as "<file>.bad".
class FileStore final : public Store
{
public:
    // `directory` empty: DefaultDirectory().
    explicit FileStore(QString directory = QString());

    // "<user configuration folder>/tintnote".
    static QString DefaultDirectory();
    // The file holding `root`'s values; empty for roots without a file.
    QString FilePath(Scope root) const;

    QString ReadString(Scope root, const QString& subKey, const QString& valueName) override;
    bool WriteString(Scope root, const QString& subKey, const QString& valueName,
                     const QString& value) override;
    qint32 ReadNumber(Scope root, const QString& subKey, const QString& valueName) override;
    bool WriteNumber(Scope root, const QString& subKey, const QString& valueName,
                     qint32 value) override;

    // Settings files larger than this read as malformed.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

private:
    QString m_directory;
};

#ifdef Q_OS_WIN
// The registry (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE), REG_SZ and
// REG_DWORD values.
class RegistryStore final : public Store
{
public:
    QString ReadString(Scope root, const QString& subKey, const QString& valueName) override;
    bool WriteString(Scope root, const QString& subKey, const QString& valueName,
                     const QString& value) override;
    qint32 ReadNumber(Scope root, const QString& subKey, const QString& valueName) override;
    bool WriteNumber(Scope root, const QString& subKey, const QString& valueName,
                     qint32 value) override;
};
#endif

// The system's store: the registry on Windows, a FileStore in the default
// folder elsewhere.
std::unique_ptr<Store> CreateSystemStore();

} // namespace settings
