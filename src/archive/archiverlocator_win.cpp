// The archiver on Windows: its uninstall entry in the registry names its
// folder; the version is the executable's version resource.
#include "archive/archiverlocator.h"

#include "platform/filesystem.h"
#include "platform/settings.h"

namespace archive
{

ArchiverInfo SystemArchiverLocator::Locate()
{
    ArchiverInfo info;
    settings::RegistryStore registry;
    const QString uninstaller = registry.ReadString(settings::MachineScope, settings::ArchiverKey(),
                                                    settings::ArchiverUninstallValue());
    if (uninstaller == settings::StringFailure())
        return info;
    const QString folder = StripLastComponent(uninstaller, QLatin1Char('\\'));
    info.found = true;
    info.executable = folder + QStringLiteral("\\winrar.exe");
    if (const std::unique_ptr<platform::FileSystem> files =
            platform::CreateSystemFileSystem(nullptr))
        info.version = files->GetFileVersion(info.executable).value_or(QString());
    return info;
}

} // namespace archive
