#pragma once

#include "platform/services.h"

namespace archive
{
class ArchiverLocator;
} // namespace archive

namespace app
{

// The services the main window works through, every one of them required:
// the platform's (handed on to the other folders' commands as they are) and
// the archiver lookup. The program passes the real ones; tests pass the test
// kit's. They outlive the window.
struct Services : platform::Services {
    archive::ArchiverLocator& archiverLocator;
};

} // namespace app
