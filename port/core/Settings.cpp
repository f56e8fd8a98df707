/*
 * Answers setting lookups from three layers of text and converts the text to the type asked for.
 * Each getter calls Lookup, which returns a copy of the value with its origin, so conversion
 * happens outside the lock. The file is loaded lazily, by the first lookup that neither an
 * override nor the environment answers. A value that does not convert is reported by its origin,
 * and the caller's default is returned.
 */
#include "port/core/Settings.h"

#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"

#include <json/json.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace port {
namespace {

constexpr const char* kFileName = "settings.json";

// The mutex guards every other member.
struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> overrides;
    std::map<std::string, std::string> file;
    bool fileLoaded = false;
    // Names whose unreadable value was reported already.
    std::set<std::string> reported;
};

// A value and where it came from, for the line that says it is not used.
struct Found {
    enum class Origin { Override, Environment, File };
    std::string value;
    Origin origin;
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

// Gives the prefix followed by the name in upper case: "debug" becomes GLIMMERFOLK_DEBUG. The cast
// to unsigned char is needed because toupper is undefined for negative values.
std::string EnvironmentName(const char* name)
{
    std::string env = "GLIMMERFOLK_";
    for (const char* p = name; *p; ++p)
        env.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
    return env;
}

std::string FilePath()
{
    return Paths::Home() + "/" + kFileName;
}

void Report(const std::string& line)
{
    PlatformLog::Write(("Settings : " + line).c_str());
}

// Whole numbers are tried before reals because Real accepts integers as well and would give
// "3.000000", which GetInt cannot read. So 3.0 becomes "3", while 2.5 becomes "2.500000". Null,
// arrays and objects give nothing.
std::optional<std::string> ScalarText(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return std::string(value.asBool() ? "true" : "false");
    if (std::optional<std::string> whole = JsonNumber::IntegerText(value))
        return whole;
    if (std::optional<double> real = JsonNumber::Real(value))
        return std::to_string(*real);
    return std::nullopt;
}

// The caller holds the state's mutex, also while Report runs, so a log sink must not call back
// into Settings.
void LoadFile(SettingsState& state)
{
    // Set before anything can fail, so a missing or broken file is tried once and not at every
    // lookup.
    state.fileLoaded = true;
    const std::string path = FilePath();
    std::ifstream in(path);
    // A file that cannot be opened is passed over without a log line.
    if (!in)
        return;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Json::Value root;
    if (!JsonText::Parse(bytes.str(), &root)) {
        Report("[" + path + "] does not parse; none of its values is used");
        return;
    }
    if (!root.isObject()) {
        Report("[" + path + "] is no JSON object; none of its values is used");
        return;
    }
    for (const auto& key : root.getMemberNames()) {
        if (std::optional<std::string> text = ScalarText(root[key]))
            state.file[key] = *text;
        else
            Report("member \"" + key + "\" of [" + path + "] is no text, number or true/false; it is not used");
    }
}

std::optional<Found> Lookup(const char* name)
{
    SettingsState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto o = state.overrides.find(name);
    if (o != state.overrides.end())
        return Found{o->second, Found::Origin::Override};
    // The environment is read afresh at each lookup. A variable that is set but empty still counts
    // as found and hides the file's member.
    if (const char* env = std::getenv(EnvironmentName(name).c_str()))
        return Found{env, Found::Origin::Environment};
    if (!state.fileLoaded)
        LoadFile(state);
    auto f = state.file.find(name);
    if (f != state.file.end())
        return Found{f->second, Found::Origin::File};
    return std::nullopt;
}

std::string OriginText(const char* name, Found::Origin origin)
{
    switch (origin) {
    case Found::Origin::Override:
        return std::string("the value set for \"") + name + "\"";
    case Found::Origin::Environment:
        return "the environment variable " + EnvironmentName(name);
    case Found::Origin::File:
        break;
    }
    return "member \"" + std::string(name) + "\" of [" + FilePath() + "]";
}

// Once per name until the next Reset.
void ReportUnreadable(const char* name, const Found& found, const char* wanted)
{
    SettingsState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Insertion and test are one step under the lock, so two threads cannot both report a
        // name. The lock is released before the line is logged.
        if (!state.reported.insert(name).second)
            return;
    }
    Report(OriginText(name, found.origin) + " is no " + wanted + "; the default is used");
}

} // namespace

std::string Settings::GetString(const char* name, const char* fallback)
{
    auto found = Lookup(name);
    return found ? found->value : std::string(fallback ? fallback : "");
}

long long Settings::GetInt(const char* name, long long fallback)
{
    auto found = Lookup(name);
    if (!found)
        return fallback;
    const std::string& value = found->value;
    char* end = nullptr;
    long long parsed = std::strtoll(value.c_str(), &end, 10);
    // At least one digit must be read and nothing may follow it: "12" passes, "12x" and an empty
    // value do not. Leading spaces are accepted, as strtoll skips them.
    if (end && end != value.c_str() && *end == '\0')
        return parsed;
    ReportUnreadable(name, *found, "whole number");
    return fallback;
}

bool Settings::GetBool(const char* name, bool fallback)
{
    auto found = Lookup(name);
    if (!found)
        return fallback;
    const std::string& value = found->value;
    // The comparison is exact and case-sensitive, so "True" is reported as unreadable.
    if (value == "1" || value == "true" || value == "on" || value == "yes")
        return true;
    if (value == "0" || value == "false" || value == "off" || value == "no")
        return false;
    ReportUnreadable(name, *found, "switch (true or false)");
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
    // The file's values must go together with the flag: LoadFile only adds or replaces members, so
    // those since removed from the file would otherwise survive a reload.
    state.overrides.clear();
    state.file.clear();
    state.fileLoaded = false;
    state.reported.clear();
}

} // namespace port
