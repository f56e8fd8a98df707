/*
 * Load turns a file named by a setting into a JSON object, and the small readers take values from
 * it without failing on a wrong type. Member gives null for a non-object, so lookups can be
 * chained through absent levels without checks. Nothing is cached here: each Load reads the
 * setting and the file again.
 */
#include "port/clients/ClientScript.h"

#include "port/core/DeviceInfo.h"
#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <strings.h>

namespace port {
namespace {

constexpr size_t kMaxScriptBytes = 1024 * 1024;

} // namespace

Json::Value ClientScript::Load(const char* settingName, const char* clientName)
{
    const std::string path = Settings::GetString(settingName, "");
    // An unset path is a normal case, so it gives an empty script without a log line.
    if (path.empty())
        return Json::Value(Json::objectValue);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    const std::string text = bytes.str();
    Json::Value script;
    if (!in || text.size() > kMaxScriptBytes || !JsonText::Parse(text, &script) || !script.isObject()) {
        PlatformLog::Write(
            (std::string(clientName) + " : the script file cannot be read; nothing is scripted").c_str());
        return Json::Value(Json::objectValue);
    }
    return script;
}

const Json::Value& ClientScript::Member(const Json::Value& value, const char* key)
{
    // Static, so the returned reference outlives the call; a reference to a found member lasts
    // only as long as `value` does.
    static const Json::Value null;
    return value.isObject() ? value[key] : null;
}

std::string ClientScript::TextOf(const Json::Value& value)
{
    return value.isString() ? value.asString() : std::string();
}

std::string ClientScript::LocalizedTitle(const Json::Value& entry)
{
    const Json::Value& localized = Member(Member(entry, "localizedTitles"), DeviceInfo::PreferredLanguage().c_str());
    // An empty localized title is still a string and is kept; only an absent or non-string one
    // falls back to "title".
    return localized.isString() ? localized.asString() : TextOf(Member(entry, "title"));
}

std::optional<std::string> ClientScript::OptionalText(const Json::Value& value)
{
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

Json::Value ClientScript::TextOrNull(const std::optional<std::string>& text)
{
    return text ? Json::Value(*text) : Json::Value();
}

std::string ClientScript::Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    // The comma depends on the text so far: "a" and "" give "a,", but "" and "a" give just "a".
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ",") + text;
    return joined;
}

bool ClientScript::Flag(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    return JsonNumber::Real(value).value_or(0) != 0;
}

int ClientScript::Code(const Json::Value& value, int fallback)
{
    return JsonNumber::Int32(value, "code").value_or(fallback);
}

bool ClientScript::HasScheme(const std::string& url, const std::string& scheme)
{
    const size_t colon = url.find(':');
    // Comparing lengths first stops a prefix from matching: in "fb12:" the colon is at 4, while
    // "fb1" has size 3.
    return colon != std::string::npos && colon == scheme.size() &&
           strncasecmp(url.c_str(), scheme.c_str(), scheme.size()) == 0;
}

} // namespace port
