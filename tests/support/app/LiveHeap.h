#pragma once
// The bytes the process's allocator has handed out and not yet got back, by its own
// counters: glibc's, or the sanitizer allocator's in an address or thread sanitizer build
// (glibc's counters do not see that allocator).

#include <cstddef>

namespace testsupport {

class LiveHeap {
  public:
    static size_t Bytes();
};

} // namespace testsupport
