#include "tests/support/app/LiveHeap.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GLIMMERFOLK_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLIMMERFOLK_SANITIZER_ALLOCATOR 1
#endif

#ifdef GLIMMERFOLK_SANITIZER_ALLOCATOR
// Declared by <sanitizer/allocator_interface.h>, which not every compiler installs.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

size_t LiveHeap::Bytes()
{
#ifdef GLIMMERFOLK_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    // Chunks in use in every arena, and the chunks mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::optional<size_t> LiveHeap::ReturnableTopBytes()
{
#ifdef GLIMMERFOLK_SANITIZER_ALLOCATOR
    return std::nullopt;
#else
    return mallinfo2().keepcost;
#endif
}

} // namespace testsupport
