#include "port/core/HeapMemory.h"

#include <malloc.h>

namespace port {

void HeapMemory::GiveBackFreePages()
{
    malloc_trim(0);
}

} // namespace port
