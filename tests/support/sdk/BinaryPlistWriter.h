#pragma once
// Writes binary property lists ("bplist00") from JSON values by hand: dictionaries,
// arrays, ASCII strings, integers, reals and booleans; up to 255 objects. Lists of any
// shape (shared objects, loops, depth) are made from hand-made objects.

#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

class BinaryPlistWriter {
  public:
    static std::string Document(const Json::Value& root);
    // A list of the objects as given (each its marker and contents), the first the top one,
    // object references `referenceSize` bytes wide.
    static std::string FromObjects(const std::vector<std::string>& objects, int referenceSize = 1);
    // An array object naming the objects at `items`.
    static std::string ArrayObject(const std::vector<size_t>& items, int referenceSize = 1);
};

} // namespace testsupport
