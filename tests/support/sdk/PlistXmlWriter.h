#pragma once
// Writes XML property lists from JSON values by hand (dictionaries, arrays, strings,
// integers, reals, booleans), so fixtures do not depend on the library the product reads
// them with.

#include <json/value.h>

#include <string>

namespace testsupport {

class PlistXmlWriter {
  public:
    static std::string Document(const Json::Value& root);
};

} // namespace testsupport
