/*
 * Keeps one file-system service made by the factory and wraps some of its operations so that a
 * failure shows an error box through the prompts. CreateFileSystem must succeed before the wrapped
 * operations do anything; before it, or after ReleaseFileSystem, each of them finds no service and
 * reports kNoService. CreateEmptyTextFile and GetSpecialFolderPath show the box themselves, while
 * GetFileVersionText only fills the caller's error.
 */
#include "platform/filesystemservice.h"

#include "platform/prompts.h"
#include "platform/showerror.h"

#include <QCoreApplication>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::Fso".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::Fso)
};

// Reported when an operation is asked for while there is no service.
constexpr qint32 kNoService = -1;

} // namespace

QString FsoErrorText(qint32 number)
{
    // For example, number -1 gives "FSO Error -1".
    return QStringLiteral("FSO Error ") + QString::number(number);
}

FileSystemService::FileSystemService(platform::Prompts& prompts, Factory factory)
    : m_prompts(prompts), m_factory(std::move(factory))
{
}

bool FileSystemService::CreateFileSystem()
{
    FsoError error;
    // A null factory counts as a failed creation, with the error left unfilled.
    std::unique_ptr<FileSystem> service = m_factory ? m_factory(&error) : nullptr;
    if (!service) {
        // A factory that fails without filling the error leaves number 0 and an empty description,
        // so the box gets kNoService and a text of its own instead.
        if (error.number == 0 && error.description.isEmpty())
            error = {kNoService, Text::tr("Не удалось создать службу файловой системы.")};
        ReportError(error);
        return false;
    }
    // Reached only on success, so a failed call leaves any earlier service in place.
    m_fso = std::move(service);
    return true;
}

void FileSystemService::ReleaseFileSystem()
{
    m_fso.reset();
}

bool FileSystemService::CreateEmptyTextFile(const QString& path, bool overwrite, bool unicode)
{
    FsoError error;
    if (!EnsureService(&error)) {
        ReportError(error);
        return false;
    }
    std::unique_ptr<TextStream> stream = m_fso->CreateTextFile(path, overwrite, unicode, &error);
    // The file is closed at once, and a failed Close is reported with the error it filled.
    if (!stream || !stream->Close(&error)) {
        ReportError(error);
        return false;
    }
    return true;
}

QString FileSystemService::GetSpecialFolderPath(int folder)
{
    FsoError error;
    if (!EnsureService(&error)) {
        ReportError(error);
        return QString();
    }
    const std::optional<QString> path = m_fso->GetSpecialFolder(folder, &error);
    if (!path) {
        ReportError(error);
        return QString();
    }
    return *path;
}

std::optional<QString> FileSystemService::GetFileVersionText(const QString& path, FsoError* error)
{
    // With a null error, a missing service only gives nullopt and nothing is reported.
    if (!EnsureService(error))
        return std::nullopt;
    return m_fso->GetFileVersion(path, error);
}

void FileSystemService::ReportError(const FsoError& error)
{
    app::ShowError(m_prompts, error.description, platform::MsgError, FsoErrorText(error.number));
}

bool FileSystemService::EnsureService(FsoError* error) const
{
    if (m_fso)
        return true;
    if (error)
        *error = {kNoService, Text::tr("Служба файловой системы не создана.")};
    return false;
}

} // namespace platform
