#pragma once
// Reads the record layout shared by the battle maps and the world maps: the title, the map
// size and the records in file order. Every read is checked against the bytes left and
// every count bounded by them; a damaged file yields a short reason and no records, and
// the caller logs it under its own name.

#include "game/foundation/maps/StageMapFile.h"

#include <string>

class MapRecordReader {
  public:
    // Fills title, size and objects of `file`; false with `reason` set when the bytes do not fit.
    static bool Read(const void* bytes, int length, StageMapFile* file, std::string* reason);
};
