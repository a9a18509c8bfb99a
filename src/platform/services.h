#pragma once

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

namespace platform
{

class Prompts;
class Shell;

// The platform services a command works through, every one of them
// required, handed to every command's context as one bundle: message boxes,
// the desktop shell, the file system, the settings store and the file
// dialogs. The program passes its own, tests the test kit's; they outlive
// every command.
struct Services {
    Prompts& prompts;
    Shell& shell;
    mdlFileSystemObjects::FileSystemObjects& fso;
    mdlRegBas::Store& settings;
    mdlDlgBox::DlgBox& dialogs;
};

} // namespace platform
