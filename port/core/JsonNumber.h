#pragma once
// Numbers read from outside JSON (server replies, saved files, property lists, settings)
// without jsoncpp's conversions, which throw on a number their type cannot hold. A value
// that is not a number gives nothing, as a missing one does; a number outside the range
// asked for gives nothing too, with one log line naming it (never its value).
// Contract: stateless; any thread; never throws.

#include <json/value.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace port {

class JsonNumber {
  public:
    static constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    static constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();

    // An integer, or a real truncated toward zero (the platform's integer reading of a
    // number), within [lowest, highest]. Flags are not numbers here.
    static std::optional<int64_t> Integer(const Json::Value& value, const char* name, int64_t lowest = kLowest,
                                          int64_t highest = kHighest);
    // The same for whole numbers only: a real with a fraction gives nothing, silently.
    static std::optional<int64_t> WholeInteger(const Json::Value& value, const char* name, int64_t lowest = kLowest,
                                               int64_t highest = kHighest);
    static std::optional<int32_t> Int32(const Json::Value& value, const char* name);
    // Any number, as jsoncpp holds it in a double.
    static std::optional<double> Real(const Json::Value& value);
    // An integer value (signed or unsigned 64-bit) in decimal; nothing for anything else.
    static std::optional<std::string> IntegerText(const Json::Value& value);
};

} // namespace port
