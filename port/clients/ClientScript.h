#pragma once
// The scripts of the client stand-ins: a JSON object read from the file that a setting
// names (none when the setting is empty), and forgiving reads of hand-written members.
// Any thread.

#include <json/value.h>

#include <optional>
#include <string>
#include <vector>

namespace port {

class ClientScript {
  public:
    // The error code of a call the script has no answer for.
    static constexpr int kNoAnswerCode = 1;

    // The object in the file named by the setting; an empty object, logged as
    // "<clientName> : the script file cannot be read; nothing is scripted", when the file
    // cannot be read or holds something else.
    static Json::Value Load(const char* settingName, const char* clientName);
    // The member of an object; null for anything else.
    static const Json::Value& Member(const Json::Value& value, const char* key);
    static std::string TextOf(const Json::Value& value);
    // An entry's "title" as the device's preferred language reads it: its text in the entry's
    // "localizedTitles" ({"fr": "Étapes"}) where that has one, else "title".
    static std::string LocalizedTitle(const Json::Value& entry);
    static std::optional<std::string> OptionalText(const Json::Value& value);
    // The text as a JSON string; null when there is none.
    static Json::Value TextOrNull(const std::optional<std::string>& text);
    // The texts joined with "," for a recorded argument.
    static std::string Joined(const std::vector<std::string>& texts);
    // Flags as they are, numbers by non-zero; false for anything else.
    static bool Flag(const Json::Value& value);
    // A whole number in 32 bits (an error code); `fallback` for anything else.
    static int Code(const Json::Value& value, int fallback);
    // Whether the URL's scheme (the text before its first ":") is `scheme`, in any case.
    static bool HasScheme(const std::string& url, const std::string& scheme);
};

} // namespace port
