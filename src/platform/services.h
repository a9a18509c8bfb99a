#pragma once

namespace settings
{
class Store;
}
namespace platform
{
class FileSystemService;
class Dialogs;
} // namespace platform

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
    platform::FileSystemService& fso;
    settings::Store& settings;
    platform::Dialogs& dialogs;
};

} // namespace platform
