/*
 * Writes a sound list in which a few chosen ids have a tone file each and the rest have an empty
 * file name.
 */
#include "tests/support/sounds/ItemSoundList.h"

#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <vector>

namespace testsupport {
namespace {

// Must be at least the highest id in kSounds, since ids index the rows directly.
constexpr int kLastSound = 127;
constexpr int kSources = 2;
// Long enough to be still playing when a test looks.
constexpr double kToneSeconds = 5.0;

} // namespace

std::string ItemSoundList::FileName(int sound)
{
    return "sound_" + std::to_string(sound) + ".wav";
}

bool ItemSoundList::Write(const std::string& bundle)
{
    // Ids start at 0, so reaching 127 takes 128 rows.
    std::vector<SoundRow> rows(kLastSound + 1, SoundListWriter::Row("", SoundListWriter::kEffect));
    WavFixture tone;
    tone.seconds = kToneSeconds;
    for (int sound : kSounds) {
        rows[sound] = SoundListWriter::Row(FileName(sound), SoundListWriter::kEffect, kSources);
        if (!WavFixtureWriter::Write(bundle + "/" + FileName(sound), tone))
            return false;
    }
    return SoundListWriter::WriteToBundle(bundle, {{"ALL_SOUND", rows}});
}

} // namespace testsupport
