// A text sprite file (".qlm") loaded from the bundle; its sheets become textures, so the
// renderer runs on an offscreen context.
#include "engine/sprite/VtSpriteNData.h"
#include "fuzz/FuzzEnvironment.h"
#include "tests/support/render/GlTestContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::WriteFile(FuzzEnvironment::Get().Bundle() + "/fuzz.qlm", data, size);
    // Kept to the end of the process, as the program keeps its context.
    static const testsupport::GlTestContext* renderer = new testsupport::GlTestContext();
    if (!renderer->IsValid())
        return 0;
    VtSpriteNData set;
    set.Load("fuzz.qlm");
    return 0;
}
