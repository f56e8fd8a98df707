/*
 * Wraps calloc and realloc; bytes that VtMemory_Realloc adds are not zeroed.
 */
#include "engine/platform/system/VtMemory.h"

#include <cstdlib>

void* VtMemory_Alloc(size_t size)
{
    return std::calloc(1, size);
}

void* VtMemory_Realloc(void* block, size_t size)
{
    return std::realloc(block, size);
}
