#include "port/core/Settings.h"

#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/Paths.h"

#include <json/json.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace port {
namespace {

struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> overrides;
    std::map<std::string, std::string> file;
    bool fileLoaded = false;
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

std::string EnvironmentName(const char* name)
{
    std::string env = "GLIMMERFOLK_";
    for (const char* p = name; *p; ++p)
        env.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
    return env;
}

void LoadFile(SettingsState& state)
{
    state.fileLoaded = true;
    std::ifstream in(Paths::Home() + "/settings.json");
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value root;
    if (!JsonText::Parse(text.str(), &root) || !root.isObject())
        return;
    for (const auto& key : root.getMemberNames()) {
        const Json::Value& v = root[key];
        if (v.isString())
            state.file[key] = v.asString();
        else if (v.isBool())
            state.file[key] = v.asBool() ? "true" : "false";
        else if (std::optional<std::string> whole = JsonNumber::IntegerText(v))
            state.file[key] = *whole;
        else if (std::optional<double> real = JsonNumber::Real(v))
            state.file[key] = std::to_string(*real);
    }
}

std::optional<std::string> Lookup(const char* name)
{
    SettingsState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto o = state.overrides.find(name);
    if (o != state.overrides.end())
        return o->second;
    if (const char* env = std::getenv(EnvironmentName(name).c_str()))
        return std::string(env);
    if (!state.fileLoaded)
        LoadFile(state);
    auto f = state.file.find(name);
    if (f != state.file.end())
        return f->second;
    return std::nullopt;
}

} // namespace

std::string Settings::GetString(const char* name, const char* fallback)
{
    auto value = Lookup(name);
    return value ? *value : std::string(fallback ? fallback : "");
}

long long Settings::GetInt(const char* name, long long fallback)
{
    auto value = Lookup(name);
    if (!value)
        return fallback;
    char* end = nullptr;
    long long parsed = std::strtoll(value->c_str(), &end, 10);
    return (end && end != value->c_str() && *end == '\0') ? parsed : fallback;
}

bool Settings::GetBool(const char* name, bool fallback)
{
    auto value = Lookup(name);
    if (!value)
        return fallback;
    if (*value == "1" || *value == "true" || *value == "on" || *value == "yes")
        return true;
    if (*value == "0" || *value == "false" || *value == "off" || *value == "no")
        return false;
    return fallback;
}

void Settings::Set(const char* name, const std::string& value)
{
    SettingsState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.overrides[name] = value;
}

void Settings::Reset()
{
    SettingsState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.overrides.clear();
    state.file.clear();
    state.fileLoaded = false;
}

} // namespace port
