// A text sprite file (".qlm") loaded from the bundle; its sheets become textures.
#include "engine/sprite/VtSpriteNData.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().Bundle() + "/fuzz.qlm", data, size);
    if (!FuzzEnvironment::StartRenderer())
        return 0;
    VtSpriteNData set;
    set.Load("fuzz.qlm");
    return 0;
}
