/*
 * Tunes glibc's malloc: setting the mmap threshold also stops its automatic growth, and a trim pad
 * of 0 keeps no spare top.
 */
#include "port/core/HeapMemory.h"

#include <malloc.h>

namespace port {
namespace {

constexpr int kLargeBlockBytes = 256 * 1024;

} // namespace

void HeapMemory::MapLargeBlocksApart()
{
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void HeapMemory::GiveBackFreePages()
{
    malloc_trim(0);
}

} // namespace port
