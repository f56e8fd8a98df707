#pragma once
// Reads what the sound layers are doing, for assertions: the sources of a loaded OpenAL
// unit, and the player of an audio-player unit.

#include <vector>

class VtOpenALUnit;
class VtAudioPlayerUnit;

namespace testsupport {

struct SourceState {
    int state; // AL_INITIAL, AL_PLAYING, AL_PAUSED or AL_STOPPED
    float gain;
};

struct PlayerState {
    bool hasPlayer = false;
    bool playing = false;
    int loops = 0;
    double time = 0.0;
};

class SoundStateReader {
  public:
    static std::vector<SourceState> Sources(const VtOpenALUnit& unit);
    static int PlayingCount(const VtOpenALUnit& unit);
    // Playing sources of the unit loaded under `name` in the OpenAL table; 0 when none.
    static int PlayingCount(const char* name);
    // Bytes of PCM in the buffer of the unit loaded under `name`; -1 when none is loaded.
    static int BufferBytes(const char* name);
    static PlayerState Player(const VtAudioPlayerUnit& unit);
};

} // namespace testsupport
