#pragma once
// The bytes the process's allocator has handed out and not yet got back, by its own
// counters: glibc's, or the sanitizer allocator's in an address or thread sanitizer build
// (glibc's counters do not see that allocator).

#include <cstddef>
#include <optional>

namespace testsupport {

class LiveHeap {
  public:
    static size_t Bytes();
    // The free bytes at the top of the main heap, which the allocator could hand back to the
    // system (glibc's keepcost); none under a sanitizer allocator, whose counters do not say.
    // After an ordinary free glibc keeps up to 128 KiB there; a give-back leaves under a page.
    static std::optional<size_t> ReturnableTopBytes();
};

} // namespace testsupport
