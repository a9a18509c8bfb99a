#include "app/consolemodes.h"

#include "archive/commentencoder.h"
#include "editor/commentdocument.h"
#include "files/commentfiles.h"
#include "platform/codepage.h"
#include "platform/consoleio.h"
#include "platform/interruptwatch.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/prompts.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace app
{

namespace
{

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString message(const QString& text)
{
    return QStringLiteral("tintnote: %1\n").arg(text);
}

QString charsetName(int codePage)
{
    return codePage == 65001 ? QStringLiteral("UTF-8") : QStringLiteral("CP%1").arg(codePage);
}

// Reads the comment file named on the command line; on failure the message is
// printed and false given.
bool loadComment(const QString& path, QTextDocument& document, Console& console)
{
    QString error;
    QString notice;
    if (!files::LoadCommentFile(document, path, &error, &notice)) {
        console.Error(message(QStringLiteral("не удалось открыть файл комментария «%1»: %2")
                                  .arg(shown(path), error)));
        return false;
    }
    if (!notice.isEmpty())
        console.Error(message(notice));
    return true;
}

// Writes `bytes` to the file at `path` in one step: an existing file is
// replaced only when the new content is complete.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool StandardConsole::Out(QByteArrayView bytes)
{
    return platform::WriteBytes(platform::StdStream::Out, bytes);
}

bool StandardConsole::OutText(const QString& text)
{
    return platform::WriteText(platform::StdStream::Out, text);
}

void StandardConsole::Error(const QString& text)
{
    platform::WriteText(platform::StdStream::Err, text);
}

bool StandardConsole::OutIsTerminal() const
{
    return platform::IsTerminal(platform::StdStream::Out);
}

bool ConsoleModeNeedsGui(RunMode mode)
{
    // The comment document is a QTextDocument; --show reads an archive's
    // comment without one.
    return mode == RunMode::Encode || mode == RunMode::Attach || mode == RunMode::Extract;
}

int RunConsoleMode(const CommandLine& commandLine, Console& console)
{
    switch (commandLine.mode) {
    case RunMode::Encode:
        return RunEncode(commandLine, console);
    case RunMode::Attach:
        return RunAttach(commandLine, console);
    case RunMode::Show:
        return RunShow(commandLine, console);
    case RunMode::Extract:
        return RunExtract(commandLine, console);
    case RunMode::Window:
    case RunMode::Help:
    case RunMode::Version:
    case RunMode::Usage:
        break;
    }
    return ExitUsage;
}

int RunEncode(const CommandLine& commandLine, Console& console)
{
    QTextDocument document;
    if (!loadComment(commandLine.commentFile, document, console))
        return ExitFailure;
    const editor::CommentDocument comment(&document);
    const QString encoded = archive::EncodeComment(comment);

    // By default exactly what the archiver receives on this system.
    const int target = platform::codepage::CommentCodePage();
    const int codePage = commandLine.codePage != 0 ? commandLine.codePage : target;
    bool lossless = true;
    QByteArray bytes = platform::codepage::FromUnicode(codePage, encoded, &lossless);
    if (codePage == target)
        bytes = archive::ConvertToOem(encoded);
    if (!lossless)
        console.Error(message(QStringLiteral("в кодировке %1 нет некоторых символов "
                                             "комментария: они записаны как «?»")
                                  .arg(charsetName(codePage))));

    if (commandLine.output.isEmpty()) {
        if (!console.Out(bytes)) {
            console.Error(message(QStringLiteral("не удалось вывести комментарий")));
            return ExitFailure;
        }
        return ExitSuccess;
    }
    QString error;
    if (!writeFileAtomically(commandLine.output, bytes, &error)) {
        console.Error(message(
            QStringLiteral("не удалось записать «%1»: %2").arg(shown(commandLine.output), error)));
        return ExitFailure;
    }
    return ExitSuccess;
}

// Not built yet: these modes need the archiver run with its outcome.
namespace
{
int notYet(const CommandLine&, Console& console)
{
    console.Error(message(QStringLiteral("этот режим еще не готов")));
    return ExitFailure;
}
} // namespace

int RunAttach(const CommandLine& commandLine, Console& console)
{
    return notYet(commandLine, console);
}
int RunShow(const CommandLine& commandLine, Console& console)
{
    return notYet(commandLine, console);
}
int RunExtract(const CommandLine& commandLine, Console& console)
{
    return notYet(commandLine, console);
}

} // namespace app
