#pragma once
// Deployment values and secrets that the game would otherwise hard-code.
// Lookup order: a value set by Set(), then GLIMMERFOLK_<NAME> from the environment,
// then "settings.json" in the home folder, then the caller's default.
// Values are never logged. What is not used says so in one platform log line, naming the
// file or variable and the member: a settings.json that does not parse or is no JSON
// object, a member that is no text, number or true/false (the other members still
// apply), and a value that does not read as the number or switch asked for.

#include <string>

namespace port {

class Settings {
  public:
    static std::string GetString(const char* name, const char* fallback);
    static long long GetInt(const char* name, long long fallback);
    static bool GetBool(const char* name, bool fallback);

    // Overrides a value (tests, command-line options).
    static void Set(const char* name, const std::string& value);
    // Forgets overrides and the loaded file, so the next lookup reads them again.
    static void Reset();
};

} // namespace port
