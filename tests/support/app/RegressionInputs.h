#pragma once
// Damaged files from outside that once broke a reader, kept under tests/data/regressions;
// a large one is kept packed (".gz") and read unpacked.

#include <string>

namespace testsupport {

class RegressionInputs {
  public:
    static std::string Path(const std::string& name);
    // The file's bytes; a test fails at once when the file is missing.
    static std::string Bytes(const std::string& name);
    // The bytes of the file at `path`, unpacked when its name ends in ".gz"; false when it
    // cannot be read.
    static bool Read(const std::string& path, std::string* bytes);
};

} // namespace testsupport
