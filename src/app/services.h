#pragma once

namespace platform
{
class Prompts;
class Shell;
} // namespace platform

namespace archive
{
class ArchiverLocator;
} // namespace archive

namespace mdlRegBas
{
class Store;
}
namespace mdlFileSystemObjects
{
class FileSystemObjects;
}
namespace mdlDlgBox
{
class DlgBox;
}

namespace app
{

// The platform services the main window works through. The program passes
// the real ones; tests pass scripted ones.
struct Services {
    platform::Prompts* prompts = nullptr;
    platform::Shell* shell = nullptr;
    archive::ArchiverLocator* archiverLocator = nullptr;
    mdlFileSystemObjects::FileSystemObjects* fso = nullptr;
    mdlRegBas::Store* settings = nullptr;
    mdlDlgBox::DlgBox* dialogs = nullptr;
};

} // namespace app
