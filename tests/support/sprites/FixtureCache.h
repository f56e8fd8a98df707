#pragma once
// Fixture files written once per build of a test program, then copied into each test's
// folder: painting and encoding the sprite sheets (or running the sample-bundle generator)
// is a large part of a test's set-up, and ctest runs a program's tests in several
// processes. Entries sit beside the program in a folder of its own, keyed by its build time
// and size (and those of the program that writes them), so a rebuilt program writes them
// afresh (and drops the old ones).

#include <functional>
#include <string>

namespace testsupport {

class FixtureCache {
  public:
    using Writer = std::function<bool(const std::string& folder)>;

    // Fills `folder` with the files `write` writes; `name` tells apart what different writers
    // write. A writer that fails writes straight into `folder` instead, so its errors show.
    // Files a program of the build writes (`madeBy`, its path) are also written afresh when
    // that program is rebuilt.
    static bool Fill(const std::string& folder, const std::string& name, const Writer& write,
                     const std::string& madeBy = std::string());
};

} // namespace testsupport
