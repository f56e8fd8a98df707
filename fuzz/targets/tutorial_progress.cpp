// The tutorial progress file "tutorial.sav" of the save folder, applied to a script with
// steps in three categories.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/managers/TutorialManager.h"
#include "tests/support/scripts/TutorialScriptWriter.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzEnvironment& environment = FuzzEnvironment::Get();
    static const std::string script =
        testsupport::TutorialScriptWriter().Step(1, 0, 0).Step(1, 1, 0).Step(4, 31, 0).Step(15, 2, 1).Document();
    // The script is written before each input's progress file, and both must be on disk before
    // Initialize, so that the progress is applied to these same four steps whatever earlier calls
    // left in the folder.
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/bin/tutorial.xml",
                               reinterpret_cast<const uint8_t*>(script.data()), script.size());
    FuzzEnvironment::WriteFile(environment.SaveFolder() + "/tutorial.sav", data, size);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // The manager outlives the call; without this Release, state from the previous input would
    // remain.
    tutorial->Release();
    tutorial->Initialize();
    tutorial->SetCategory(1);
    tutorial->IsStepActive(1);
    return 0;
}
