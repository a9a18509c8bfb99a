/*
 * Typed access to the program's own values, plus a Store kept in JSON files. The typed accessors
 * pass UserScope and SettingsKey() to whatever Store they are given. FileStore maps each root to
 * one file. A read loads and parses the whole file, finds the key and value names without regard
 * to case, and checks the entry's type tag. A write reloads the file, inserts the entry and
 * replaces the file atomically. Nothing but the directory is kept between calls.
 */
#include "platform/settings.h"

#include "platform/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <optional>

namespace settings
{

QString StringReadResult(const QString& stored)
{
    // Length is checked before the space test: 255 spaces give the failure string, not an empty
    // one. An empty string skips the loop and returns empty, while "  a " comes back unchanged.
    if (stored.size() > MaxStringLength)
        return StringFailure();
    for (const QChar c : stored) {
        if (c != u' ')
            return stored;
    }
    return QString();
}

qint32 SaveCounter(Store& store)
{
    // The store's raw result, with no range check: -1 when the value is absent.
    return store.ReadNumber(UserScope, SettingsKey(), SaveCounterValue());
}

void SetSaveCounter(Store& store, qint32 value)
{
    store.WriteNumber(UserScope, SettingsKey(), SaveCounterValue(), value);
}

QString LastComment(Store& store)
{
    return store.ReadString(UserScope, SettingsKey(), LastCommentValue());
}

void SetLastComment(Store& store, const QString& path)
{
    store.WriteString(UserScope, SettingsKey(), LastCommentValue(), path);
}

qint32 ZipPlain(Store& store)
{
    const qint32 value = store.ReadNumber(UserScope, SettingsKey(), ZipPlainValue());
    // Any other stored number, such as 7, reads as NumberFailure, the same as an absent value, so
    // the user is asked again.
    return value == 0 || value == 1 ? value : NumberFailure;
}

void SetZipPlain(Store& store, bool plain)
{
    store.WriteNumber(UserScope, SettingsKey(), ZipPlainValue(), plain ? 1 : 0);
}

QString Language(Store& store)
{
    return store.ReadString(UserScope, SettingsKey(), LanguageValue());
}

void SetLanguage(Store& store, const QString& code)
{
    store.WriteString(UserScope, SettingsKey(), LanguageValue(), code);
}

qint32 EditorZoom(Store& store)
{
    // No range check here; a stored 0 or 5000 comes back as it is.
    return store.ReadNumber(UserScope, SettingsKey(), EditorZoomValue());
}

void SetEditorZoom(Store& store, qint32 percent)
{
    store.WriteNumber(UserScope, SettingsKey(), EditorZoomValue(), percent);
}

// ---------------------------------------------------------------------------
// Settings files

namespace
{

// The entry's field names and type tags, spelled as the registry's value types.
const QString kType = QStringLiteral("type");
const QString kData = QStringLiteral("data");
const QString kString = QStringLiteral("REG_SZ");
const QString kDword = QStringLiteral("REG_DWORD");

QString RootFileName(Scope root)
{
    // A Scope other than these two gets no file, so FilePath is empty, reads fail and writes are
    // skipped.
    switch (root) {
    case UserScope:
        return QStringLiteral("HKEY_CURRENT_USER.json");
    case MachineScope:
        return QStringLiteral("HKEY_LOCAL_MACHINE.json");
    default:
        return QString();
    }
}

// The file's object. A missing, oversized or malformed file is an empty
// object; `unreadable` tells of a file that exists but cannot be opened,
// `damaged` (when given) of one that is oversized or not a JSON object.
QJsonObject LoadFile(const QString& path, bool* unreadable, bool* damaged = nullptr)
{
    *unreadable = false;
    if (damaged)
        *damaged = false;
    // A missing file is not unreadable: the first write creates it.
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *unreadable = true;
        return {};
    }
    // At most one byte past the limit is read, which is enough to tell an oversized file without
    // reading all of it. A 2 MiB file reads 1048577 bytes and counts as damaged.
    const QByteArray bytes = file.read(FileStore::MaxFileSize + 1);
    QJsonParseError error{};
    const QJsonDocument document = bytes.size() > FileStore::MaxFileSize
                                       ? QJsonDocument()
                                       : QJsonDocument::fromJson(bytes, &error);
    if (bytes.size() > FileStore::MaxFileSize || error.error != QJsonParseError::NoError ||
        !document.isObject()) {
        if (damaged)
            *damaged = true;
        return {};
    }
    return document.object();
}

// The member of `object` named `name`, compared without regard to case; an
// exact match wins.
std::optional<QString> FindName(const QJsonObject& object, const QString& name)
{
    // An exact match wins. Otherwise the first key equal without regard to case is taken, in the
    // object's iteration order.
    if (object.contains(name))
        return name;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return std::nullopt;
}

// The stored entry { "type": ..., "data": ... } of a value, if any.
std::optional<QJsonObject> FindValue(const QString& path, const QString& subKey,
                                     const QString& valueName)
{
    // Unreadable and damaged files both load as empty objects, so every lookup in them is absent.
    bool unreadable = false;
    const QJsonObject file = LoadFile(path, &unreadable);
    const std::optional<QString> keyName = FindName(file, subKey);
    if (!keyName)
        return std::nullopt;
    const QJsonValue key = file.value(*keyName);
    // A sub-key stored as anything but an object reads as absent.
    if (!key.isObject())
        return std::nullopt;
    const std::optional<QString> name = FindName(key.toObject(), valueName);
    if (!name)
        return std::nullopt;
    const QJsonValue entry = key.toObject().value(*name);
    if (!entry.isObject())
        return std::nullopt;
    return entry.toObject();
}

void StoreValue(const QString& path, const QString& subKey, const QString& valueName,
                const QJsonObject& entry)
{
    if (path.isEmpty())
        return;
    bool unreadable = false;
    bool damaged = false;
    QJsonObject file = LoadFile(path, &unreadable, &damaged);
    if (unreadable)
        return; // would lose what the file holds
    // An earlier .bad copy is removed so that the rename can succeed. If the rename fails, the
    // write is dropped. After it, `file` is empty, so the new file holds only this value.
    if (damaged) {
        // Kept for whoever wants to look at it, not silently overwritten.
        const QString aside = path + QStringLiteral(".bad");
        QFile::remove(aside);
        if (!QFile::rename(path, aside))
            return;
    }
    // The stored spelling is reused. Writing "zoom" when "Zoom" exists replaces that entry rather
    // than adding a second one that differs only in case; a new name keeps the caller's spelling.
    const QString keyName = FindName(file, subKey).value_or(subKey);
    // A missing key, or one that is not an object, becomes an empty object and is replaced.
    QJsonObject key = file.value(keyName).toObject();
    const QString name = FindName(key, valueName).value_or(valueName);
    key.insert(name, entry);
    file.insert(keyName, key);

    const QFileInfo info(path);
    // The folder is created first; if that fails, the write is dropped.
    if (!QDir().mkpath(info.absolutePath()))
        return;
    // Written whole or not at all: a full disk keeps the values stored before.
    platform::WriteFileAtomically(path, QJsonDocument(file).toJson(QJsonDocument::Indented));
}

} // namespace

FileStore::FileStore(QString directory)
    : m_directory(directory.isEmpty() ? DefaultDirectory() : std::move(directory))
{
}

QString FileStore::DefaultDirectory()
{
    // The user's generic configuration folder, as Qt reports it, with the program's own folder
    // under it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tintnote");
}

QString FileStore::FilePath(Scope root) const
{
    const QString name = RootFileName(root);
    return name.isEmpty() ? QString() : m_directory + u'/' + name;
}

QString FileStore::ReadString(Scope root, const QString& subKey, const QString& valueName)
{
    const std::optional<QJsonObject> entry = FindValue(FilePath(root), subKey, valueName);
    // A missing entry, or one of the wrong type (such as a REG_DWORD read as a string), gives the
    // failure string.
    if (!entry || entry->value(kType).toString() != kString)
        return StringFailure();
    const QJsonValue data = entry->value(kData);
    if (!data.isString())
        return StringFailure();
    return StringReadResult(data.toString());
}

bool FileStore::WriteString(Scope root, const QString& subKey, const QString& valueName,
                            const QString& value)
{
    // Always true: StoreValue reports nothing, as the Store contract allows.
    StoreValue(FilePath(root), subKey, valueName, QJsonObject{{kType, kString}, {kData, value}});
    return true;
}

qint32 FileStore::ReadNumber(Scope root, const QString& subKey, const QString& valueName)
{
    const std::optional<QJsonObject> entry = FindValue(FilePath(root), subKey, valueName);
    if (!entry || entry->value(kType).toString() != kDword)
        return NumberFailure;
    const QJsonValue data = entry->value(kData);
    // JSON numbers arrive as doubles, so a number is valid only if it is whole and within qint32.
    if (!data.isDouble())
        return NumberFailure;
    const double number = data.toDouble();
    // Fractions and out-of-range numbers fail: 7.5 and 3e9 both give -1, while 7 gives 7.
    if (std::trunc(number) != number || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return NumberFailure;
    return static_cast<qint32>(number);
}

bool FileStore::WriteNumber(Scope root, const QString& subKey, const QString& valueName,
                            qint32 value)
{
    // Every qint32 written this way is whole and in range, so ReadNumber reads it back unchanged.
    StoreValue(FilePath(root), subKey, valueName,
               QJsonObject{{kType, kDword}, {kData, static_cast<qint64>(value)}});
    return true;
}

} // namespace settings
