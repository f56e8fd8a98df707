#pragma once
// Fixture files written once per build of a test program, then copied into each test's
// folder: painting and encoding the sprite sheets is a large part of a test's set-up, and
// ctest runs every test in a process of its own. Entries sit beside the program in a folder
// of its own, keyed by its build time and size, so a rebuilt program writes them afresh
// (and drops the old ones).

#include <functional>
#include <string>

namespace testsupport {

class FixtureCache {
  public:
    using Writer = std::function<bool(const std::string& folder)>;

    // Fills `folder` with the files `write` writes; `name` tells apart what different writers
    // write. A writer that fails writes straight into `folder` instead, so its errors show.
    static bool Fill(const std::string& folder, const std::string& name, const Writer& write);
};

} // namespace testsupport
