#pragma once
// The process heap as the C library keeps it. Freed memory stays with the allocator for
// reuse, in the arena of the thread that allocated it; the engine runs every frame on a new
// thread, so the pages a scene freed lie spread over many arenas and the process keeps them.

namespace port {

class HeapMemory {
  public:
    // Hands the whole free pages of every arena back to the system; what is allocated stays.
    // Costs milliseconds: for the moments that have just freed much, such as a scene switch.
    static void GiveBackFreePages();
};

} // namespace port
