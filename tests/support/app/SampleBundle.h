#pragma once
// The sample bundle the program runs against, as the sample-bundle generator writes it: run
// once per build of the test program and of the generator (kept as a fixture cache entry),
// then copied into a test's bundle folder with its SDK configuration list naming the
// configuration service the test gives. No GoogleTest here.

#include <string>

namespace testsupport {

class SampleBundle {
  public:
    // Fills `folder` with the bundle the generator at `generator` writes; its list names
    // `publisherUrl`, or the generator's default when that is empty. False when the generator
    // failed (its errors are on standard error) or the list could not be written.
    static bool Write(const std::string& generator, const std::string& folder,
                      const std::string& publisherUrl = std::string());

  private:
    // Runs the generator on `folder` without a shell; true when it ended with status 0.
    static bool Generate(const std::string& generator, const std::string& folder);
};

} // namespace testsupport
