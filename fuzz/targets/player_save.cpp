// The binary player save of a user, read back the way the player record reads it.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/saves/PlayerDataFile.h"
#include "game/foundation/saves/PlayerSaveRecord.h"
#include "tests/support/player/PlayerSaveWriter.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    FuzzEnvironment::WriteFile(testsupport::PlayerSaveWriter::PathFor(environment.SaveFolder(), "fuzzer"), data, size);
    auto record = std::make_unique<PlayerSaveRecord>();
    PlayerDataFile::Read("fuzzer", record.get());
    return 0;
}
