#pragma once
// A sound list for the item screens' tests: group "ALL_SOUND" with a tone of its own for
// each of the sounds 63 (purchase or sale), 65 (wheel tick), 73 (automatic equipping),
// 87 (button), 98 and 99 (wheel stops), 101 (refusal) and 127
// (confirming button), so a test tells by file name which one played.

#include <string>

namespace testsupport {

class ItemSoundList {
  public:
    static constexpr int kSounds[] = {63, 65, 73, 87, 98, 99, 101, 127};

    // The tone's file name, which is also the name the sound table loads it under.
    static std::string FileName(int sound);
    // Writes the list and the tones into the bundle; false when a file cannot be written.
    static bool Write(const std::string& bundle);
};

} // namespace testsupport
