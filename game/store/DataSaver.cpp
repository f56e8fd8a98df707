/*
 * Saving wraps the array in a new root dictionary and rewrites the whole file; loading unwraps it
 * again. A missing, a damaged and an empty file all load as none, so a caller cannot tell them
 * apart. Damage is noticed on loading, which frees the path before a later save writes there.
 */
#include "game/store/DataSaver.h"

#include "engine/platform/system/VtDebug.h"
#include "port/core/Paths.h"
#include "port/fs/FileSystem.h"
#include "port/plist/PropertyList.h"

#include <sys/stat.h>

namespace {

constexpr const char* kRequests = "requests";

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

void MoveAside(const std::string& path)
{
    const std::string aside = port::FileSystem::SetAside(path, ".damaged");
    if (!aside.empty())
        VtDebug_Log("DataSaver : [%s] is damaged; kept as %s", DataSaver::kFileName,
                    aside.substr(aside.rfind('/') + 1).c_str());
    else
        VtDebug_Log("DataSaver : [%s] is damaged and cannot be moved aside", DataSaver::kFileName);
}

} // namespace

std::string DataSaver::Path()
{
    return port::Paths::Documents() + "/" + kFileName;
}

bool DataSaver::saveFile(const Json::Value& requests)
{
    Json::Value root(Json::objectValue);
    // Anything but an array is saved as an empty list, which replaces what the file held.
    root[kRequests] = requests.isArray() ? requests : Json::Value(Json::arrayValue);
    port::FileSystem::CreateFolders(port::Paths::Documents());
    if (port::PropertyList::WriteFile(Path(), root))
        return true;
    VtDebug_Log("DataSaver : [%s] write failed", kFileName);
    return false;
}

std::optional<Json::Value> DataSaver::loadFile()
{
    const std::string path = Path();
    // Checked before reading, so that a missing file is not treated as a damaged one.
    if (!Exists(path))
        return std::nullopt;
    const std::optional<Json::Value> root = port::PropertyList::ReadFile(path);
    const bool readable = root && root->isObject();
    // The 8 is the length of "requests" and must change with the key.
    const Json::Value* requests = readable ? root->find(kRequests, kRequests + 8) : nullptr;
    if (!readable || (requests && !requests->isArray())) {
        MoveAside(path);
        return std::nullopt;
    }
    if (!requests || requests->empty())
        return std::nullopt;
    return *requests;
}
