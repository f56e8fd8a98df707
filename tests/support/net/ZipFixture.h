#pragma once
// Zip archives for tests, written with minizip: entries with any raw name (slashes,
// backslashes, folder entries, hostile paths, invalid UTF-8), a date, stored or deflated,
// optionally enciphered; a corrupter that flips one byte inside an entry's stored body, and
// one that makes an entry lie about its size.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ZipFixtureEntry {
    std::string name;
    std::string body;
    bool deflated = true;
    // Calendar date of the entry, month 1-12.
    int year = 2020, month = 6, day = 15, hour = 12, minute = 30, second = 10;
};

class ZipFixture {
  public:
    static bool Write(const std::string& path, const std::vector<ZipFixtureEntry>& entries,
                      const char* password = nullptr);
    // Flips a byte in the middle of the named entry's body as stored in the archive.
    static bool CorruptBody(const std::string& path, const std::string& entryName);
    // Makes the named entry's headers declare `size` uncompressed bytes, whatever it holds.
    static bool DeclareSize(const std::string& path, const std::string& entryName, uint32_t size);
};

} // namespace testsupport
