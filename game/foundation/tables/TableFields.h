#pragma once
// Helpers shared by the table readers: thousandths to float, texts copied into fixed
// character members (at most width - 2 bytes and a terminating zero), little-endian loads.

#include <cstddef>
#include <cstdint>
#include <string>

class TableFieldSource;

class TableFields {
  public:
    static float Thousandths(int32_t value) { return static_cast<float>(value) / 1000.0f; }
    static float ReadInt32Thousandths(TableFieldSource& source);
    static float ReadUInt16Thousandths(TableFieldSource& source);
    // Zero-fills `destination` and copies at most width - 2 bytes of `text`.
    static void CopyText(char* destination, size_t width, const std::string& text);
    // Reads a text field of `fieldWidth` bytes into a character member of `memberWidth`.
    static void ReadText(TableFieldSource& source, int fieldWidth, char* destination, size_t memberWidth);

    static uint16_t LoadUInt16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
    static uint32_t LoadUInt32(const uint8_t* bytes);
    // Reads a whole file ("rb"); false when it cannot be opened.
    static bool ReadFile(const std::string& path, std::string* bytes);
};
