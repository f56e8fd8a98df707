#pragma once
// Writes a fixture file, creating its folders.

#include <string>

namespace testsupport {

class FixtureFileWriter {
  public:
    // False when the file cannot be written.
    static bool Write(const std::string& path, const std::string& bytes);
};

} // namespace testsupport
