#pragma once
// Builds a "Data.dat" pack: an entry count, then per entry its name and a sized copy of
// one binary sprite file.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class SpritePackWriter {
  public:
    using Entry = std::pair<std::string, std::string>;

    static std::string Encode(const std::vector<Entry>& entries);
    // Like Encode, but the last entry claims `extra` more bytes than it holds.
    static std::string EncodeOverlong(const std::vector<Entry>& entries, int extra);
};

} // namespace testsupport
