/*
 * Holds one file-system service built by the factory and wraps a few of its operations; a failure
 * shows an error box through mdlGlobal::ShowError, titled by FsoErrorText. CreateFileSystem has to
 * succeed first: until then, and after ReleaseFileSystem, EnsureService fills kNoService and each
 * wrapper stops there. CreateEmptyTextFile and GetSpecialFolderPath report failures themselves and
 * give false or an empty string. GetFileVersionText shows nothing and leaves the error to its
 * caller.
 */
#include "platform/mdlfilesystemobjects.h"

#include "platform/prompts.h"
#include "platform/showerror.h"

#include <QCoreApplication>

namespace mdlFileSystemObjects
{

namespace
{

// The texts of this file, in the translation context "mdlFileSystemObjects::Fso".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(mdlFileSystemObjects::Fso)
};

// Reported when an operation is asked for while there is no service.
constexpr qint32 kNoService = -1;

} // namespace

QString FsoErrorText(qint32 number)
{
    return QStringLiteral("FSO Error ") + QString::number(number);
}

FileSystemObjects::FileSystemObjects(platform::Prompts& prompts, Factory factory)
    : m_prompts(prompts), m_factory(std::move(factory))
{
}

bool FileSystemObjects::CreateFileSystem()
{
    FsoError error;
    // Without a factory no service is made, and the error stays unfilled.
    std::unique_ptr<FileSystem> service = m_factory ? m_factory(&error) : nullptr;
    if (!service) {
        // An unfilled error (number 0, empty description) is replaced so that the box still says
        // what failed.
        if (error.number == 0 && error.description.isEmpty())
            error = {kNoService, Text::tr("Не удалось создать службу файловой системы.")};
        ReportError(error);
        return false;
    }
    // Only a created service replaces m_fso, so a failed call keeps the one already held.
    m_fso = std::move(service);
    return true;
}

void FileSystemObjects::ReleaseFileSystem()
{
    m_fso.reset();
}

bool FileSystemObjects::CreateEmptyTextFile(const QString& path, bool overwrite, bool unicode)
{
    FsoError error;
    if (!EnsureService(&error)) {
        ReportError(error);
        return false;
    }
    std::unique_ptr<TextStream> stream = m_fso->CreateTextFile(path, overwrite, unicode, &error);
    // Close runs only when a stream came back; its own failure fills the error and is reported as
    // well.
    if (!stream || !stream->Close(&error)) {
        ReportError(error);
        return false;
    }
    return true;
}

QString FileSystemObjects::GetSpecialFolderPath(int folder)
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

std::optional<QString> FileSystemObjects::GetFileVersionText(const QString& path, FsoError* error)
{
    // The error may be null here; EnsureService then fills nothing.
    if (!EnsureService(error))
        return std::nullopt;
    return m_fso->GetFileVersion(path, error);
}

void FileSystemObjects::ReportError(const FsoError& error)
{
    mdlGlobal::ShowError(m_prompts, error.description, platform::MsgError,
                         FsoErrorText(error.number));
}

bool FileSystemObjects::EnsureService(FsoError* error) const
{
    if (m_fso)
        return true;
    if (error)
        *error = {kNoService, Text::tr("Служба файловой системы не создана.")};
    return false;
}

} // namespace mdlFileSystemObjects
