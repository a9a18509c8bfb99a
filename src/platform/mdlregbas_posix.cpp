// The settings store on POSIX systems: settings files.
#include "platform/mdlregbas.h"

namespace mdlRegBas
{

std::unique_ptr<Store> CreateSystemStore()
{
    return std::make_unique<FileStore>();
}

} // namespace mdlRegBas
