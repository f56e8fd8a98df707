#pragma once
// The sample bundle's "CVSignResources.bundle": English texts of our own for every key the
// account screens use, and an eight-frame spinner of our own (a ring of dots, one
// brighter each frame).

#include <string>

class SignResourcesSample {
  public:
    static constexpr int kFrameSide = 37;

    // False when a file cannot be written.
    static bool Write(const std::string& bundleFolder);
};
