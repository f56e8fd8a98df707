#pragma once
// The popup-view and notice-view calls that reached the SDK's public interface, read from
// the debug line it writes for each while the configuration's log switch is on: the view
// ("createPopupView", "createNoticeView"), the configuration name and the parameters.

#include "tests/support/app/recorders/LogCapture.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace testsupport {

struct SdkViewCall {
    std::string view;
    std::string configuration;
    Json::Value parameters;
};

class SdkViewCalls {
  public:
    // The calls of that view among the captured lines, oldest first.
    static std::vector<SdkViewCall> Read(const LogCapture& log, const std::string& view);
};

} // namespace testsupport
