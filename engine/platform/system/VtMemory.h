#pragma once
// The engine's allocation helpers: zero-filled blocks, released with free().

#include <cstddef>

void* VtMemory_Alloc(size_t size);
void* VtMemory_Realloc(void* block, size_t size);
