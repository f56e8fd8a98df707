#pragma once
// One sound of the sound list: its file, how it plays, and its loaded unit while loaded.

#include <cstdint>
#include <string>

class VtOpenALUnit;
class VtAudioPlayerUnit;

struct SoundResource {
    // The loaded effect (OpenAL) or music and long sound (audio player); both null while
    // not loaded.
    VtOpenALUnit* effect = nullptr;
    VtAudioPlayerUnit* player = nullptr;
    std::string fileName;
    // 0 music, 1 overlapping effect, 2 looping effect, 3 long one-shot, else effect.
    uint8_t type = 0;
    // Sources of a type 1 effect.
    uint8_t multi = 0;
    // Types 0 and 3 play through the audio player.
    bool streamed = false;
    bool gameEffect = false;
    bool lobbyEffect = false;

    bool IsLoaded() const { return effect || player; }
};
