// The downloaded text table of the player's language ("bin/string_<code>.xml" in the save
// folder).
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/TextScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    const std::string name = UserDataManager::GetInstance()->GetLocalizedFileName("string.xml", true);
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/bin/" + name, data, size);
    TextScript::GetInstance()->Load(0);
    return 0;
}
