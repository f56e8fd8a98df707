// The downloaded sprite pack ("vt/Data_en.dat" in the save folder), searched for an entry
// while the pack switch is on; the entry's sheets become textures.
#include "engine/sprite/VtSpriteNData.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().SaveFolder() + "/vt/Data_en.dat", data, size);
    VtSpriteNData::ReleasePackedFile();
    VtSpriteNData::SetPackSwitch(true);
    if (!FuzzEnvironment::StartRenderer())
        return 0;
    VtSpriteNData set;
    set.Load("hero.vt");
    return 0;
}
