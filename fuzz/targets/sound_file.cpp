// A sound file decoded whole for an effect buffer (any format, by content).
#include "engine/sound/MyGetOpenALAudioData.h"
#include "fuzz/FuzzEnvironment.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzEnvironment::Get().Bundle() + "/fuzz.snd";
    FuzzEnvironment::WriteFile(path, data, size);
    ALsizei bytes = 0;
    ALenum format = 0;
    ALsizei rate = 0;
    std::free(MyGetOpenALAudioData(path.c_str(), &bytes, &format, &rate));
    return 0;
}
