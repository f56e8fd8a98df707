// The special-offer table "/bin/spcl.bin" of the pet shop.
#include "fuzz/FuzzEnvironment.h"
#include "game/store/SpecialOfferFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    int32_t declared = 0;
    SpecialOfferFile::Read(data, size, &declared);
    return 0;
}
