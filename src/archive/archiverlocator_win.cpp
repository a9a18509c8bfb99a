// The archiver on Windows: its uninstall entry in the registry names its
// folder; the version is the executable's version resource.
#include "archive/archiverlocator.h"

#include "platform/filesystem.h"
#include "platform/mdlregbas.h"

namespace archive
{

ArchiverInfo SystemArchiverLocator::Locate()
{
    ArchiverInfo info;
    mdlRegBas::RegistryStore registry;
    const QString uninstaller = registry.RegReadString(
        mdlRegBas::RootLocalMachine, mdlRegBas::ArchiverKey(), mdlRegBas::ArchiverUninstallValue());
    if (uninstaller == mdlRegBas::FixErr())
        return info;
    const QString folder = StripLastComponent(uninstaller, QLatin1Char('\\'));
    info.found = true;
    info.executable = folder + QStringLiteral("\\winrar.exe");
    if (const std::unique_ptr<mdlFileSystemObjects::FileSystem> files =
            mdlFileSystemObjects::CreateSystemFileSystem(nullptr))
        info.version = files->GetFileVersion(info.executable).value_or(QString());
    return info;
}

} // namespace archive
