/*
 * Serves save files from m_loadData first and from disk second. saveComponent_value_key is a load,
 * a change of one key and a save of the whole dictionary. Names are checked in loadFile and
 * saveFile_data before they become part of a path.
 */
#include "sdk/core/CVDataManager.h"

#include "engine/platform/files/VtSafePath.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/fs/FileSystem.h"
#include "port/plist/PropertyList.h"
#include "sdk/core/log/CVDebugLog.h"

#include <mutex>
#include <sys/stat.h>

namespace {

// Guards only the g_shared pointer; m_loadData has no lock of its own.
std::mutex g_sharedMutex;
std::shared_ptr<CVDataManager> g_shared;

bool AcceptName(const std::string& name)
{
    if (VtSafePath::IsAcceptable(name.c_str(), false))
        return true;
    port::PlatformLog::Write(("CVDataManager : refused save name [" + name + "]").c_str());
    return false;
}

std::string SavePath(const std::string& name)
{
    return port::Paths::Caches() + "/" + name + ".save";
}

bool FileExists(const std::string& path)
{
    // Whatever makes stat fail counts as a missing file, which loadFile answers with null without
    // setting anything aside.
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A save file that holds no dictionary is moved out of the way, so the next save of the name
// does not replace it.
void SetAside(const std::string& name, const std::string& path)
{
    const std::string aside = port::FileSystem::SetAside(path, ".damaged");
    // An empty result means the move failed. Otherwise only the part after the last "/" is logged:
    // "/c/a.save.damaged" gives "a.save.damaged".
    const std::string line =
        aside.empty()
            ? "CVDataManager : [" + name + ".save] is not a dictionary and cannot be moved aside"
            : "CVDataManager : [" + name + ".save] is not a dictionary; kept as " + aside.substr(aside.rfind('/') + 1);
    port::PlatformLog::Write(line.c_str());
}

} // namespace

std::shared_ptr<CVDataManager> CVDataManager::get()
{
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    if (!g_shared)
        g_shared.reset(new CVDataManager());
    return g_shared;
}

std::shared_ptr<CVDataManager> CVDataManager::init()
{
    // Whoever still holds the former manager keeps using its separate m_loadData, so contents
    // saved through one are not seen in the other's memory.
    std::shared_ptr<CVDataManager> manager(new CVDataManager());
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    g_shared = manager;
    return manager;
}

Json::Value CVDataManager::loadFile(const std::string& name)
{
    if (!AcceptName(name))
        return Json::Value();
    if (m_loadData.isMember(name))
        return m_loadData[name];
    const std::string path = SavePath(name);
    // Nothing is remembered for a missing file, so the next call looks on disk again.
    if (!FileExists(path))
        return Json::Value();
    std::optional<Json::Value> contents = port::PropertyList::ReadFile(path);
    // A file that cannot be read as a property list is treated like one holding another type: both
    // are set aside.
    if (!contents || !contents->isObject()) {
        SetAside(name, path);
        return Json::Value();
    }
    m_loadData[name] = *contents;
    return *contents;
}

void CVDataManager::saveFile_data(const std::string& name, const Json::Value& data)
{
    if (!AcceptName(name))
        return;
    // Memory is updated before the write, so after a failed write loadFile still returns the new
    // data for this run, though the disk lacks it.
    m_loadData[name] = data;
    const std::string folder = port::Paths::Caches();
    if (!port::FileSystem::CreateFolders(folder) || !port::PropertyList::WriteFile(SavePath(name), data))
        CVDebugLog("CVDataManager", __LINE__, "Error! Can't write save file");
}

void CVDataManager::saveComponent_value_key(const std::string& name, const Json::Value& value, const std::string& key)
{
    Json::Value contents = loadFile(name);
    // loadFile gives null for a missing, damaged or refused name. The first two start from an
    // empty dictionary; a refused name is refused again by saveFile_data, so nothing is kept.
    if (!contents.isObject())
        contents = Json::Value(Json::objectValue);
    if (value.isNull())
        contents.removeMember(key);
    else
        contents[key] = value;
    saveFile_data(name, contents);
}
