// gen_sample_sounds: writes the sample bundle's sounds into a bundle folder: the sound
// list "soundresourcelist_iOS.xml" whose ALL_SOUND group covers the ids the engine
// scenes play (1 logo, 75 lobby music, 87 button click, 137 stage-select music), and
// short WAV and Ogg tones for them.
//   gen_sample_sounds BUNDLE_DIR

#include "tests/support/sounds/OggFixtureWriter.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::SoundListWriter;
using testsupport::SoundRow;

constexpr int kLastId = 137;

struct SampleSound {
    int id;
    const char* fileName;
    int type;
    int multi;
};

const SampleSound kSounds[] = {
    {1, "snd_logo.wav", 1, 1},
    {75, "bgm_lobby.ogg", 0, 1},
    {87, "snd_click.wav", 1, 2},
    {137, "bgm_stage.ogg", 0, 1},
};

bool WriteTone(const std::string& bundle, const SampleSound& sound)
{
    const std::string path = bundle + "/" + sound.fileName;
    if (sound.type == 0)
        return testsupport::OggFixtureWriter::Write(path, 2, 44100, 2.0);
    testsupport::WavFixture tone;
    tone.seconds = sound.id == 87 ? 0.08 : 0.3;
    return testsupport::WavFixtureWriter::Write(path, tone);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sample_sounds BUNDLE_DIR\n");
        return 2;
    }
    const std::string bundle = argv[1];
    std::vector<SoundRow> rows(kLastId + 1, SoundListWriter::Row("", 0, 0, ""));
    for (const SampleSound& sound : kSounds) {
        rows[sound.id] = SoundListWriter::Row(sound.fileName, sound.type, sound.multi,
                                              sound.type == 0 ? "bgm" : "effect_lobby");
        if (!WriteTone(bundle, sound)) {
            std::fprintf(stderr, "gen_sample_sounds : %s/%s not written\n", bundle.c_str(), sound.fileName);
            return 1;
        }
        std::printf("%s id %d\n", sound.fileName, sound.id);
    }
    if (!SoundListWriter::WriteToBundle(bundle, {{"ALL_SOUND", rows}})) {
        std::fprintf(stderr, "gen_sample_sounds : %s/soundresourcelist_iOS.xml not written\n", bundle.c_str());
        return 1;
    }
    std::printf("soundresourcelist_iOS.xml ids 0-%d\n", kLastId);
    return 0;
}
