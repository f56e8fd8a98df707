/*
 * Fills a bundle with tone files and the sound list that names them. Every row starts as the
 * shared effect, and the table's entries then replace the rows at their ids. Each tone is written
 * along the way and the list last, so a failed tone leaves the list unwritten. The first failure
 * stops the work and sets the error text, which is left alone on success.
 */
#include "tests/support/sounds/SampleBundleSounds.h"

#include "tests/support/sounds/OggFixtureWriter.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <vector>

namespace testsupport {
namespace {

// Has to match or exceed the highest id in kSounds, because the rows are indexed by id.
constexpr int kLastId = 137;

struct SampleSound {
    int id;
    const char* fileName;
    int type;
    int multi;
    double seconds;
};

// Ids 75 and 97 name the same file, as do 82 and 105, so those files are written twice. Keep the
// lengths equal within a pair, or the later entry decides the length for both.
const SampleSound kSounds[] = {
    {1, "snd_logo.wav", SoundListWriter::kEffect, 1, 0.3},   {75, "bgm_lobby.ogg", SoundListWriter::kMusic, 1, 2.0},
    {82, "bgm_battle.ogg", SoundListWriter::kMusic, 1, 2.0}, {87, "snd_click.wav", SoundListWriter::kEffect, 2, 0.08},
    {97, "bgm_lobby.ogg", SoundListWriter::kMusic, 1, 2.0},  {105, "bgm_battle.ogg", SoundListWriter::kMusic, 1, 2.0},
    {137, "bgm_stage.ogg", SoundListWriter::kMusic, 1, 2.0},
};
// Every other id from 0, the battle's and the popups' effects among them, shares one short tone.
const SampleSound kEffect = {0, "snd_effect.wav", SoundListWriter::kEffect, 1, 0.06};

SoundRow RowOf(const SampleSound& sound)
{
    return SoundListWriter::Row(sound.fileName, sound.type, sound.multi,
                                sound.type == SoundListWriter::kMusic ? "bgm" : "effect_lobby");
}

bool WriteTone(const std::string& path, const SampleSound& sound)
{
    // The type picks the format, not the file name, so a music entry needs an ".ogg" name and an
    // effect a ".wav" one.
    if (sound.type == SoundListWriter::kMusic)
        return OggFixtureWriter::Write(path, 2, 44100, sound.seconds);
    WavFixture tone;
    tone.seconds = sound.seconds;
    return WavFixtureWriter::Write(path, tone);
}

bool WriteToneFile(const std::string& bundle, const SampleSound& sound, std::string* error)
{
    const std::string path = bundle + "/" + sound.fileName;
    if (WriteTone(path, sound))
        return true;
    *error = path + " not written";
    return false;
}

} // namespace

bool SampleBundleSounds::Write(const std::string& bundle, std::string* error)
{
    // Gives ids 0 to 137 a row each; id 2, absent from the table, keeps "snd_effect.wav".
    std::vector<SoundRow> rows(kLastId + 1, RowOf(kEffect));
    if (!WriteToneFile(bundle, kEffect, error))
        return false;
    for (const SampleSound& sound : kSounds) {
        rows[sound.id] = RowOf(sound);
        if (!WriteToneFile(bundle, sound, error))
            return false;
    }
    if (!SoundListWriter::WriteToBundle(bundle, {{"ALL_SOUND", rows}})) {
        *error = bundle + "/soundresourcelist_iOS.xml not written";
        return false;
    }
    return true;
}

} // namespace testsupport
