#include "Platform/FreedMemory.h"

#include <malloc.h>

namespace pinwell::platform {

void returnFreedMemory()
{
    malloc_trim(0);
}

} // namespace pinwell::platform
