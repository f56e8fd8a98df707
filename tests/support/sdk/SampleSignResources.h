#pragma once
// The sample bundle's "CVSignResources.bundle" for the account screens: a text of our own in
// English (the base table), French, German and Italian for every key they look up, and an eight-frame spinner of our
// own (a ring of dots, one brighter each frame).

#include <string>

namespace testsupport {

class SampleSignResources {
  public:
    static constexpr int kFrameSide = 37;

    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& applicationBundle, std::string* error);
};

} // namespace testsupport
