#pragma once
// The process heap as the C library keeps it. Freed memory stays with the allocator for
// reuse, in the arena of the thread that allocated it; the engine runs every frame on a new
// thread, so the pages a scene freed lie spread over many arenas and the process keeps them.

namespace port {

class HeapMemory {
  public:
    // From now on blocks of 256 KiB and more (pictures, textures, archives) get pages of their
    // own, which go back to the system when freed. glibc otherwise raises that size to the
    // largest block freed so far (up to 32 MiB) and serves such blocks from the arenas, where
    // their pages stay after the free. Called once at start, before other threads exist.
    static void MapLargeBlocksApart();
    // Hands the whole free pages of every arena back to the system; what is allocated stays.
    // Costs milliseconds: for the moments that have just freed much, such as a scene switch.
    static void GiveBackFreePages();
};

} // namespace port
