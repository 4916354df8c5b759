#pragma once

namespace pinwell::platform {

// Gives the memory that was freed back to the system, where the allocator keeps it for later
// (after a large file was read and its scratch memory released, say). What is in use stays.
void returnFreedMemory();

} // namespace pinwell::platform
