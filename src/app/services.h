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

// The platform services the main window works through, every one of them
// required. The program passes the real ones; tests pass the test kit's.
// They outlive the window.
struct Services {
    platform::Prompts& prompts;
    platform::Shell& shell;
    archive::ArchiverLocator& archiverLocator;
    mdlFileSystemObjects::FileSystemObjects& fso;
    mdlRegBas::Store& settings;
    mdlDlgBox::DlgBox& dialogs;
};

} // namespace app
