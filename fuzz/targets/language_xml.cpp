// The downloaded "language.xml" applied to the game tables.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/text/GameTextLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().SaveFolder() + "/bin/language.xml", data, size);
    GameTextLoader().LoadLanguageXml(0);
    return 0;
}
