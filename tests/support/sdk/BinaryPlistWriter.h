#pragma once
// Writes binary property lists ("bplist00") from JSON values by hand: dictionaries,
// arrays, ASCII strings, integers, reals and booleans; up to 255 objects.

#include <json/value.h>

#include <string>

namespace testsupport {

class BinaryPlistWriter {
  public:
    static std::string Document(const Json::Value& root);
};

} // namespace testsupport
