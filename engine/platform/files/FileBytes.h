#pragma once
// A whole file of a folder read into memory through VtFile.

#include <cstdint>
#include <vector>

class FileBytes {
  public:
    // The file's bytes, none for an empty file; false when it is missing or cannot be read.
    static bool Read(const char* folder, const char* name, std::vector<uint8_t>* bytes);
};
