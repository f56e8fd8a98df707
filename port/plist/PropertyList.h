#pragma once
// Property lists through libplist, mapped to JSON values: dictionaries, arrays, strings,
// integers, reals and booleans as themselves; data as Base64 text and dates as ISO-8601
// text ("2001-01-01T00:00:00Z"). Reads XML or binary lists; writes XML. A JSON null inside
// a container is left out when writing (a property list has no null). A list nested deeper
// than JsonText::kMaxDepth (PropertyListNesting) is refused with one log line before
// libplist reads it.
// Contract: any thread; damaged or hostile input gives std::nullopt, never an exception.

#include <json/value.h>

#include <optional>
#include <string>

namespace port {

class PropertyList {
  public:
    // Longest file ReadFile accepts.
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

    static std::optional<Json::Value> Parse(const std::string& bytes);
    // std::nullopt when the file is missing, too large or does not parse.
    static std::optional<Json::Value> ReadFile(const std::string& path);
    static std::string ToXml(const Json::Value& value);
    // Writes the XML form atomically (0600); false leaves the old file in place.
    static bool WriteFile(const std::string& path, const Json::Value& value);

    // The platform's truth value of a list entry: booleans, non-zero numbers, and texts
    // that begin (after blanks, and a sign) with "Y", "y", "T", "t" or a digit 1-9.
    static bool IsTrue(const Json::Value& value);
};

} // namespace port
