#pragma once

namespace platform {
class Prompts;
class Shell;
} // namespace platform

namespace archive {
class ArchiverLocator;
} // namespace archive

namespace app {

// The platform services the main window works through. The program passes
// the real ones; tests pass scripted ones.
struct Services {
    platform::Prompts* prompts = nullptr;
    platform::Shell* shell = nullptr;
    archive::ArchiverLocator* archiverLocator = nullptr;
};

} // namespace app
