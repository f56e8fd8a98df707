#pragma once
// Reading the fake publisher services' requests: paths, JSON bodies and query strings.

#include <json/json.h>

#include <string>

namespace testsupport {

class RequestText {
  public:
    static bool StartsWith(const std::string& text, const std::string& prefix);
    // The strictly parsed body, or null when it is not JSON.
    static Json::Value ParseJson(const std::string& text);
    // The value of `name` in "a=1&b=2", or "" when absent.
    static std::string QueryValue(const std::string& query, const std::string& name);
};

} // namespace testsupport
