#pragma once
// Reading values of any shape safely: members of what may not be an object, and texts of
// what may not be a text. Stateless; any thread.

#include <json/value.h>

#include <optional>
#include <string>

namespace CVJson {

// A member of an object; null for anything else or a missing member.
const Json::Value& Member(const Json::Value& object, const char* key);
bool Holds(const Json::Value& object, const char* key);
// A text value; absent for anything else (a number is not read as text).
std::optional<std::string> TextOf(const Json::Value& value);
// A text, or a whole number in decimal (services send ids either way); absent for anything else.
std::optional<std::string> TextOrWholeNumber(const Json::Value& value);
// The text of an object's member; absent when the object, the member or the text is not there.
std::optional<std::string> MemberText(const Json::Value& object, const char* key);

} // namespace CVJson
