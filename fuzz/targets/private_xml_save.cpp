// The private XML save ("rx_private.xml" in the save folder).
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/player/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().SaveFolder() + "/rx_private.xml", data, size);
    UserDataManager::GetInstance()->LoadPrivateXml();
    return 0;
}
