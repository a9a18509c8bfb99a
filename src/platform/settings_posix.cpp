// The settings store on POSIX systems: settings files.
#include "platform/settings.h"

namespace settings
{

std::unique_ptr<Store> CreateSystemStore()
{
    return std::make_unique<FileStore>();
}

} // namespace settings
