// The downloaded opening script ("bin/opening_en.xml" in the save folder) read into a
// cut-scene's flow queue, and its first items run.
#include "fuzz/FuzzEnvironment.h"
#include "game/startup/CutScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/bin/opening_en.xml", data, size);
    CutScene::RequestedScene = CutScene::kOpening;
    CutScene scene;
    for (int update = 0; update < 4; ++update)
        scene.Update();
    return 0;
}
