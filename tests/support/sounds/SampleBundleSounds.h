#pragma once
// The sample bundle's sounds: the sound list "soundresourcelist_iOS.xml" whose ALL_SOUND
// group lists every id the game plays: the logo, the button click, the lobby, title,
// battle and stage-select music, each with a tone of its own, and one short shared tone
// for every other effect; short WAV and Ogg files.

#include <string>

namespace testsupport {

class SampleBundleSounds {
  public:
    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& bundle, std::string* error);
};

} // namespace testsupport
