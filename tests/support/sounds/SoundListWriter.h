#pragma once
// Writes the sound list "soundresourcelist_iOS.xml": RESOURCES with named groups of
// SOUND_RESOURCE rows, each attribute optional, into a save folder's "bin/" or a bundle root.

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct SoundRow {
    std::optional<std::string> finder;
    std::optional<std::string> fileName;
    std::optional<int> type;
    std::optional<int> multi;
};

struct SoundGroup {
    std::string name;
    std::vector<SoundRow> rows;
};

class SoundListWriter {
  public:
    // A row's "type": streamed music or a loaded effect.
    static constexpr int kMusic = 0;
    static constexpr int kEffect = 1;

    // A row with every attribute.
    static SoundRow Row(const std::string& fileName, int type, int multi = 1,
                        const std::string& finder = "effect_game");
    static std::string Xml(const std::vector<SoundGroup>& groups);
    // False when the file cannot be written.
    static bool WriteToSaveFolder(const std::string& saveFolder, const std::vector<SoundGroup>& groups);
    static bool WriteToBundle(const std::string& bundleRoot, const std::vector<SoundGroup>& groups);
};

} // namespace testsupport
