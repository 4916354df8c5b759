#include "Platform/FileBookmarks.h"

#include "Platform/linux/LinuxFileBookmarks.h"

namespace pinwell::platform {

const FileBookmarks& FileBookmarks::system()
{
    static const LinuxFileBookmarks backend;
    return backend;
}

} // namespace pinwell::platform
