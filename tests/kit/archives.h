#pragma once
// Real archive software for the archive tests: Info-ZIP's zip and unzip,
// Python's zipfile, the RAR library compiled for JavaScript (node-unrar-js,
// installed by scripts/install-deps.sh --test into tools/node), the shared
// RAR archives made by the archiver, and RAR 5 archives with comments of the
// tests' own choosing (tests/archive/tools/rar5-comment.py).

#include "kit/files.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kit
{

struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
};

// Runs a program with arguments (no shell) and `input` on its standard input.
inline Ran run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
               const QString& folder = {},
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted(10000))
        return ran;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = process.readAllStandardOutput();
    ran.err = process.readAllStandardError();
    return ran;
}

// Debian's Python (python3 from the install script), else the first on PATH.
inline QString python()
{
    static const QString program = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                       ? QStringLiteral("/usr/bin/python3")
                                       : QStringLiteral("python3");
    return program;
}

inline QString sourceDir()
{
    return qEnvironmentVariable("TINTNOTE_SOURCE_DIR");
}

inline QString tool(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/archive/tools/") + name;
}

// The shared RAR archives, or empty without the shared test data.
inline QString rarFixtures()
{
    const QString root = qEnvironmentVariable("TINTNOTE_FIXTURES");
    const QString dir = root + QStringLiteral("/rar");
    return !root.isEmpty() && QDir(dir).exists() ? dir : QString();
}

inline constexpr const char* NoRarFixtures =
    "SKIPPED: no shared RAR archives (rar folder of ../shared/fixtures beside the project, or "
    "of -DTINTNOTE_FIXTURES_DIR=<folder>)";

inline bool haveProgram(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Where install-deps.sh --test puts node-unrar-js.
inline QString nodeModules()
{
    return sourceDir() + QStringLiteral("/tools/node/node_modules");
}

inline bool haveUnrarLibrary()
{
    return haveProgram(QStringLiteral("node")) &&
           QFile::exists(nodeModules() + QStringLiteral("/node-unrar-js/package.json"));
}

inline constexpr const char* NoUnrarLibrary =
    "SKIPPED: node-unrar-js is not installed (scripts/install-deps.sh --test puts it into "
    "tools/node)";

// What the RAR library lists of an archive: {"comment": ..., "files": [{"name",
// "sha256"}]}; files are extracted unless `extract` is false. An object with
// "error" when the library refuses the archive.
inline QJsonObject unrarList(const QString& archive, bool extract = true)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), nodeModules());
    QStringList arguments{tool(QStringLiteral("unrar-list.js")), archive};
    if (!extract)
        arguments << QStringLiteral("--no-extract");
    const Ran ran = run(QStringLiteral("node"), arguments, {}, {}, environment);
    if (!ran.ok())
        return {{QStringLiteral("error"), QString::fromUtf8(ran.err.trimmed())}};
    return QJsonDocument::fromJson(ran.out).object();
}

// A RAR 5 archive made from `source` with `comment` as its comment (none
// when empty), at `out`. True when it was made.
inline bool rar5WithComment(const QString& source, const QByteArray& comment, const QString& out)
{
    const QString commentFile = out + QStringLiteral(".comment");
    if (!writeFile(commentFile, comment))
        return false;
    const Ran ran =
        run(python(), {tool(QStringLiteral("rar5-comment.py")), source, commentFile, out});
    QFile::remove(commentFile);
    return ran.ok();
}

// What Python's zipfile reads of a ZIP archive: {"comment": hex, "entries":
// [...]} (tests/archive/tools/zip-entries.py); empty when it cannot.
inline QJsonObject zipEntries(const QString& archive)
{
    const Ran ran = run(python(), {tool(QStringLiteral("zip-entries.py")), archive});
    return ran.ok() ? QJsonDocument::fromJson(ran.out).object() : QJsonObject();
}

// libarchive's reader (bsdtar, package libarchive-tools): its RAR 5 code is
// independent of the archiver's.
inline bool haveBsdtar()
{
    return haveProgram(QStringLiteral("bsdtar"));
}

inline constexpr const char* NoBsdtar =
    "SKIPPED: bsdtar is not installed (scripts/install-deps.sh --test)";

// What libarchive reads of an archive: every entry's name and, unless
// `extract` is false, the SHA-256 of its data, extracted one by one (libarchive
// checks each entry's CRC32 or BLAKE2 as it extracts it and fails on a
// mismatch). {"error": ...} when it refuses the archive or an entry.
inline QJsonObject bsdtarList(const QString& archive, bool extract = true)
{
    const Ran listed = run(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), archive});
    if (!listed.ok())
        return {{QStringLiteral("error"), QString::fromUtf8(listed.err.trimmed())}};
    QJsonObject files;
    for (const QByteArray& line : listed.out.split('\n')) {
        if (line.isEmpty() || line.endsWith('/'))
            continue;
        const QString name = QString::fromUtf8(line);
        if (!extract) {
            files.insert(name, QString());
            continue;
        }
        const Ran data = run(QStringLiteral("bsdtar"), {QStringLiteral("-xOf"), archive, name});
        if (!data.ok())
            return {{QStringLiteral("error"),
                     name + QStringLiteral(": ") + QString::fromUtf8(data.err.trimmed())}};
        files.insert(name,
                     QString::fromLatin1(
                         QCryptographicHash::hash(data.out, QCryptographicHash::Sha256).toHex()));
    }
    return {{QStringLiteral("files"), files}};
}

inline bool haveZipTools()
{
    return haveProgram(QStringLiteral("zip")) && haveProgram(QStringLiteral("unzip")) &&
           haveProgram(QStringLiteral("zipinfo")) && haveProgram(QStringLiteral("python3"));
}

inline constexpr const char* NoZipTools =
    "SKIPPED: zip, unzip, zipinfo or python3 missing (scripts/install-deps.sh --test)";

} // namespace kit
