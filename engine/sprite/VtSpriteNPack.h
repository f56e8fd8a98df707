#pragma once
// The process-wide "Data.dat" pack of binary sprite files: read whole on first use and
// kept until released. An entry whose size passes the end, or whose name is longer than
// 255 bytes, makes the whole pack unusable until it is released and read again.

#include <cstddef>
#include <cstdint>

class VtSpriteNPack {
  public:
    // The entry's bytes and size, or null when the pack has no usable entry of that name.
    static const uint8_t* Find(const char* name, size_t* size);
    static void Release();
    static void SetSwitch(bool on);
    static bool GetSwitch();
};
