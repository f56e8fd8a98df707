// A binary sprite file (".vt") loaded from the bundle; its sheets become textures.
#include "engine/sprite/VtSpriteNData.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().Bundle() + "/fuzz.vt", data, size);
    if (!FuzzEnvironment::StartRenderer())
        return 0;
    VtSpriteNData set;
    set.Load("fuzz.vt");
    return 0;
}
