/*
 * Reads playback state straight from OpenAL and from the audio player, without changing either.
 * The lookups by name go through the VtOpenAL table and then use the unit's sources. The al calls
 * need a current OpenAL context.
 */
#include "tests/support/app/recorders/SoundStateReader.h"

#include "engine/sound/VtAudioPlayerUnit.h"
#include "engine/sound/VtOpenAL.h"
#include "engine/sound/VtOpenALUnit.h"
#include "port/audio/AudioPlayer.h"

namespace testsupport {

std::vector<SourceState> SoundStateReader::Sources(const VtOpenALUnit& unit)
{
    std::vector<SourceState> sources;
    for (int i = 0; i < unit.SourceCount_Get(); ++i) {
        // Values that stay in place if OpenAL rejects a query.
        SourceState s{AL_INITIAL, 0.0f};
        alGetSourcei(unit.Source_Get(i), AL_SOURCE_STATE, &s.state);
        alGetSourcef(unit.Source_Get(i), AL_GAIN, &s.gain);
        sources.push_back(s);
    }
    return sources;
}

int SoundStateReader::PlayingCount(const VtOpenALUnit& unit)
{
    int playing = 0;
    for (const SourceState& s : Sources(unit))
        playing += s.state == AL_PLAYING ? 1 : 0;
    // One unit can have several sources playing at once, so the result can be above 1.
    return playing;
}

int SoundStateReader::PlayingCount(const char* name)
{
    const VtOpenALUnit* unit = VtOpenAL::GetInstance()->Find(name);
    return unit ? PlayingCount(*unit) : 0;
}

int SoundStateReader::BufferBytes(const char* name)
{
    const VtOpenALUnit* unit = VtOpenAL::GetInstance()->Find(name);
    // A unit without sources has nothing to read a buffer from and answers -1 like a missing unit.
    if (!unit || unit->SourceCount_Get() < 1)
        return -1;
    ALint buffer = 0;
    ALint size = 0;
    // Only the first source is asked: it gives the buffer's name, and the buffer gives its size in
    // bytes.
    alGetSourcei(unit->Source_Get(0), AL_BUFFER, &buffer);
    alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
    return size;
}

PlayerState SoundStateReader::Player(const VtAudioPlayerUnit& unit)
{
    PlayerState state;
    const port::AudioPlayer* player = unit.Player_Get();
    // Without a player the defaults stand: not playing, 0 loops, time 0.
    if (!player)
        return state;
    state.hasPlayer = true;
    state.playing = player->IsPlaying();
    state.loops = player->NumberOfLoops();
    state.time = player->CurrentTime();
    return state;
}

} // namespace testsupport
