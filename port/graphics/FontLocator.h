#pragma once
// Finds an installed font file through fontconfig, e.g. "DejaVu Sans:style=Bold".
// Contract: any thread; an empty path when the family asked for is not installed.

#include <string>

namespace port {

class FontLocator {
  public:
    static std::string FileOf(const char* family, const char* style);
};

} // namespace port
