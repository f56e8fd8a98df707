#pragma once
// Damaged files from outside that once broke a reader, kept under tests/data/regressions.

#include <string>

namespace testsupport {

class RegressionInputs {
  public:
    static std::string Path(const std::string& name);
    // The file's bytes; a test fails at once when the file is missing.
    static std::string Bytes(const std::string& name);
};

} // namespace testsupport
