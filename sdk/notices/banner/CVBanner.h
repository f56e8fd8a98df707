#pragma once
// The SDK's banner module. For now only its version, which the dispatcher's version
// table reports.

#include <string>

class CVBanner {
  public:
    static constexpr const char* kVersion = "1.3.0_r1";

    static std::string getVersion();
};
