#pragma once

#include <QString>

namespace archive {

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
class ArchiverLocator {
public:
    virtual ~ArchiverLocator() = default;
    virtual ArchiverInfo Locate() = 0;
};

// The archiver's download page, offered when it is missing.
inline QString ArchiverDownloadPage() { return QStringLiteral("https://www.rarlab.com/download.htm"); }

#ifdef Q_OS_WIN
// Windows: the archiver's uninstall entry names its folder; the version is
// the executable's version resource.
class SystemArchiverLocator final : public ArchiverLocator {
public:
    ArchiverInfo Locate() override;
};
#else
// Elsewhere: the `rar` executable on PATH; its version is the one its banner
// ("RAR 7.01 ...") reports when it is run without a command.
class SystemArchiverLocator final : public ArchiverLocator {
public:
    ArchiverInfo Locate() override;
};
#endif

// The version in the archiver's banner: the word after "RAR" on the first
// non-empty line, or empty when the banner has none.
QString VersionFromBanner(const QByteArray& banner);

} // namespace archive
