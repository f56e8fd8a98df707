#pragma once
// The application's user-defaults store: one dictionary kept in
// "<home>/Library/Preferences/<bundle identifier>.plist" (folder 0700, file 0600).
// The file is read on first use; changes stay in memory until Synchronize() writes the
// whole dictionary atomically. A damaged file is moved aside (".damaged" appended, an
// earlier copy never replaced), logged once and read as empty.
// Contract: any thread (one lock); values are JSON values, null meaning absent.

#include <json/value.h>

#include <optional>
#include <string>

namespace port {

class UserDefaults {
  public:
    static Json::Value Object(const std::string& key);
    // The value when it is a string.
    static std::optional<std::string> Text(const std::string& key);
    // Numbers, booleans and decimal texts as an integer; 0 otherwise.
    static long long Integer(const std::string& key);
    // Booleans, numbers (non-zero) and texts beginning with "Y", "y", "T", "t" or 1-9.
    static bool Flag(const std::string& key);

    // A null value removes the key.
    static void Set(const std::string& key, const Json::Value& value);
    static void Remove(const std::string& key);
    // Writes the dictionary; false (and the old file kept) when it cannot be written.
    static bool Synchronize();

    static std::string FilePath();
    // Drops the values held in memory, changes not synchronised included; the next use reads
    // the file again (after the home folder changed).
    static void Reload();
};

} // namespace port
