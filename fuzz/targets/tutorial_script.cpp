// The downloaded tutorial script ("bin/tutorial.xml" in the save folder), read again from
// scratch, then asked and completed the way screens do.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/managers/TutorialManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/bin/tutorial.xml", data, size);
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/tutorial.sav", nullptr, 0);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->Release();
    tutorial->Initialize();
    for (int category = -1; category <= TutorialManager::kCategoryCount; ++category) {
        tutorial->SetCategory(category);
        tutorial->IsStepActive(0);
        tutorial->GetCategoryStage(category);
        tutorial->IsStepStageCleared(1, category);
        tutorial->CompleteStep();
    }
    return 0;
}
