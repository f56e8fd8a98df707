// The downloaded sound list ("bin/soundresourcelist_iOS.xml" in the save folder).
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/resources/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().SaveFolder() + "/bin/soundresourcelist_iOS.xml", data, size);
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    return 0;
}
