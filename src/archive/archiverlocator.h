#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace archive
{

// The folder part of `text`: everything before the right-most `separator`
// that is not the last character. Empty when there is none.
QString StripLastComponent(const QString& text, QChar separator);

// Where the installed RAR archiver is and which version it is.
struct ArchiverInfo {
    bool found = false;
    QString executable; // full path of the archiver's executable
    QString version;    // as the archiver reports it, e.g. "7.01"
};

// Finds the archiver installed on this machine.
class ArchiverLocator
{
public:
    virtual ~ArchiverLocator() = default;
    // Whether and where the archiver is. The version may be left empty when
    // it has to be asked of the archiver itself: ReadVersion() does that.
    virtual ArchiverInfo Locate() = 0;
    // Finds out the version of `executable` without blocking and hands it to
    // `ready` (empty when it cannot be told), on the thread of `context`,
    // unless `context` is gone by then.
    virtual void ReadVersion(const QString& executable, QObject* context,
                             std::function<void(const QString&)> ready);
};

// The archiver's download page, offered when it is missing.
inline QString ArchiverDownloadPage()
{
    return QStringLiteral("https://www.rarlab.com/download.htm");
}

#ifdef Q_OS_WIN
// Windows: the archiver's uninstall entry names its folder; the version is
// the executable's version resource.
class SystemArchiverLocator final : public ArchiverLocator
{
public:
    ArchiverInfo Locate() override;
};
#else
// Elsewhere: the `rar` executable on PATH; its version is the one its banner
// ("RAR 7.01 ...") reports when it is run without a command.
class SystemArchiverLocator final : public ArchiverLocator
{
public:
    ArchiverInfo Locate() override;
    void ReadVersion(const QString& executable, QObject* context,
                     std::function<void(const QString&)> ready) override;
};
#endif

// The folders of a PATH value in which programs are looked for: its absolute
// entries only. A relative entry ("", ".", "bin") would find a program in
// whatever folder the program was started from.
QStringList AbsoluteSearchFolders(const QString& pathValue);

// The version in the archiver's banner: the word after "RAR" on the first
// non-empty line, or empty when the banner has none.
QString VersionFromBanner(const QByteArray& banner);

} // namespace archive
