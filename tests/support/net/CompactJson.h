#pragma once
// JSON text without indentation or line breaks, as the loopback fakes send it.

#include <json/value.h>

#include <string>

namespace testsupport {

class CompactJson {
  public:
    static std::string Write(const Json::Value& value);
};

} // namespace testsupport
