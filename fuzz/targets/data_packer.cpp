// A packed data image restored by VtDataPacker.
#include "engine/platform/files/VtDataPacker.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    VtDataPacker packer;
    packer.Unpack(data, size);
    return 0;
}
