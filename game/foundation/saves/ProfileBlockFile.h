#pragma once
// The byte layout of rx_private_data.dat: a version word and the profile block at fixed
// little-endian offsets. Older versions carry shorter files and restore fewer parts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct ProfileBlock;

class ProfileBlockFile {
  public:
    static constexpr int32_t kVersion = 103;
    static constexpr size_t kFileBytes = 1016;

    // Writes version 103 and the block into `file` (kFileBytes, zeroed first).
    static void Write(const ProfileBlock& profile, uint8_t* file);
    // The bytes a file of that version needs, or 0 for a version that is not read.
    static size_t RequiredBytes(int32_t version);
    static int32_t ReadVersion(const uint8_t* file, size_t length);
    // Restores what the file's version carries; the file must hold RequiredBytes(version).
    static void Read(const uint8_t* file, ProfileBlock* profile);

    // What a file the record cannot take (too short, or of a version not read) still holds
    // at the offsets every version shares; none when the file ends before the field.
    struct Remains {
        std::optional<std::string> email;
        std::optional<int32_t> loginType;
        std::optional<int32_t> languageIndex;
    };
    static Remains ReadRemains(const uint8_t* file, size_t length);
};
