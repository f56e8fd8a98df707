#pragma once
// The sample bundle's sounds: the sound list "soundresourcelist_iOS.xml" whose ALL_SOUND
// group covers the ids the engine scenes play (1 logo, 75 lobby music, 87 button click,
// 137 stage-select music), with short WAV and Ogg tones for them.

#include <string>

namespace testsupport {

class SampleBundleSounds {
  public:
    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& bundle, std::string* error);
};

} // namespace testsupport
