#pragma once
// The byte layout of the binary player save: little-endian, unpadded, every field at an
// explicit position. Decoding checks every read and bounds every count by the bytes that
// remain, and fills the record only from a file that passed as a whole.

#include <cstdint>
#include <vector>

struct PlayerSaveRecord;

class PlayerSaveCodec {
  public:
    enum class Result { kDone, kBadCheckValue, kMalformed };

    static std::vector<uint8_t> Encode(const PlayerSaveRecord& record);
    static Result Decode(const uint8_t* bytes, int32_t size, PlayerSaveRecord* record);

    // The wrapping 32-bit sum of the seven values at the start of the file.
    static int32_t CheckValue(const PlayerSaveRecord& record);
};
