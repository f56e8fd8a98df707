/*
 * Keeps the preferences as one JSON dictionary in memory, shared by all callers under one mutex.
 * The first access loads it from the file; changes stay in memory until Synchronize writes the
 * whole dictionary back. Reload drops the memory copy, unsaved changes included, so that the next
 * access reads the file again.
 */
#include "port/plist/UserDefaults.h"

#include "port/core/DeviceInfo.h"
#include "port/core/JsonNumber.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/fs/FileSystem.h"
#include "port/plist/PropertyList.h"

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace port {
namespace {

struct Store {
    std::mutex mutex;
    bool loaded = false;
    Json::Value values{Json::objectValue};
};

Store& TheStore()
{
    static Store store;
    return store;
}

std::string Folder()
{
    return Paths::Home() + "/Library/Preferences";
}

// Caller holds the lock.
Json::Value& Values(Store& store)
{
    if (store.loaded)
        return store.values;
    // Set before reading, so a missing or damaged file is tried once and not at every access,
    // until Reload clears it.
    store.loaded = true;
    const std::string path = UserDefaults::FilePath();
    struct stat info;
    // No file is the normal first start and is not logged.
    if (stat(path.c_str(), &info) != 0)
        return store.values;
    std::optional<Json::Value> read = PropertyList::ReadFile(path);
    if (read && read->isObject()) {
        store.values = *read;
        return store.values;
    }
    // Moved away so that the next Synchronize does not overwrite it. A list that parses but is not
    // a dictionary is treated the same way.
    const std::string aside = FileSystem::SetAside(path, ".damaged");
    const std::string line =
        aside.empty() ? "UserDefaults : the preferences file does not parse and cannot be moved aside; starting empty"
                      : "UserDefaults : the preferences file does not parse; kept as " +
                            aside.substr(aside.rfind('/') + 1) + ", starting empty";
    PlatformLog::Write(line.c_str());
    return store.values;
}

Json::Value Lookup(const std::string& key)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Json::Value& values = Values(store);
    // Returned as a copy, so the caller can use it after the lock is released.
    return values.isMember(key) ? values[key] : Json::Value();
}

} // namespace

Json::Value UserDefaults::Object(const std::string& key)
{
    return Lookup(key);
}

std::optional<std::string> UserDefaults::Text(const std::string& key)
{
    Json::Value value = Lookup(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

long long UserDefaults::Integer(const std::string& key)
{
    Json::Value value = Lookup(key);
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    // Reads the leading number of a text: "12px" gives 12, "abc" gives 0.
    if (value.isString())
        return std::strtoll(value.asCString(), nullptr, 10);
    return JsonNumber::Integer(value, key.c_str()).value_or(0);
}

bool UserDefaults::Flag(const std::string& key)
{
    return PropertyList::IsTrue(Lookup(key));
}

void UserDefaults::Set(const std::string& key, const Json::Value& value)
{
    Store& store = TheStore();
    // Values loads the file before the change is made, so an early Set does not hide the stored
    // entries.
    std::lock_guard<std::mutex> lock(store.mutex);
    if (value.isNull())
        Values(store).removeMember(key);
    else
        Values(store)[key] = value;
}

void UserDefaults::Remove(const std::string& key)
{
    // Takes no lock itself: Set does, and the mutex is not recursive.
    Set(key, Json::Value());
}

bool UserDefaults::Synchronize()
{
    Store& store = TheStore();
    // Held through the write, so the file gets one consistent state and two calls cannot
    // interleave.
    std::lock_guard<std::mutex> lock(store.mutex);
    const Json::Value& values = Values(store);
    if (!FileSystem::CreateFolders(Folder()) || !PropertyList::WriteFile(FilePath(), values)) {
        PlatformLog::Write("UserDefaults : the preferences file could not be written");
        return false;
    }
    return true;
}

std::string UserDefaults::FilePath()
{
    return Folder() + "/" + DeviceInfo::BundleIdentifier() + ".plist";
}

void UserDefaults::Reload()
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.loaded = false;
    // Cleared as well as marked unloaded, because Values returns this dictionary as it stands when
    // there is no file.
    store.values = Json::Value(Json::objectValue);
}

} // namespace port
