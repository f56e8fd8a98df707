#pragma once
// Reads the binary sprite layout ("VT", two reserved bytes, then the image, symbol,
// costume, frame and animation sections) into a set. Every count is bounded by the bytes
// left; a negative count, an index outside its list or a short buffer fails the read.

#include <cstddef>
#include <cstdint>
#include <string>

class VtSpriteNByteReader;
class VtSpriteNData;
struct VtSpriteNImage;
struct VtSpriteNLayer;

class VtSpriteNBinaryReader {
  public:
    // With `sectionsMayEnd` (pack entries) the sections after the end of the bytes are
    // left empty instead of failing the read.
    static bool Read(VtSpriteNData& set, const uint8_t* bytes, size_t length, bool sectionsMayEnd);

  private:
    VtSpriteNBinaryReader(VtSpriteNData& set, VtSpriteNByteReader& reader) : m_set(set), m_reader(reader) {}

    bool ReadImages();
    bool ReadSymbols();
    bool ReadCostumeParts();
    bool ReadFrames();
    bool ReadLayer(VtSpriteNLayer& layer);
    bool ReadAnimations();
    // The first of the sheet's places that holds it; a sheet in none is logged as missing.
    static void LoadSheet(VtSpriteNImage& image, const std::string& name);

    VtSpriteNData& m_set;
    VtSpriteNByteReader& m_reader;
};
