/*
 * Decides whether a name may become a path below a folder, and builds that path. Join first tests
 * the spelling through IsAcceptable and only then asks the file system whether the result stays
 * inside, so a badly formed name is not looked up.
 */
#include "engine/platform/files/VtSafePath.h"

#include "engine/platform/system/VtDebug.h"
#include "port/fs/FileSystem.h"

#include <cstring>

namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

bool IsAcceptableComponent(const char* begin, size_t length)
{
    if (length == 0 || (length == 1 && begin[0] == '.') || (length == 2 && begin[0] == '.' && begin[1] == '.'))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!IsNameCharacter(begin[i]))
            return false;
    return true;
}

} // namespace

bool VtSafePath::IsAcceptable(const char* name, bool allowFolders)
{
    if (!name || !*name)
        return false;
    const char* start = name;
    for (const char* p = name;; ++p) {
        if (*p != '/' && *p != '\0')
            continue;
        // Both a slash and the terminator close a component, so the last one is tested as well.
        // "/a", "a//b" and "a/" each give a component of length zero and are refused.
        if (!IsAcceptableComponent(start, static_cast<size_t>(p - start)))
            return false;
        if (*p == '\0')
            return true;
        if (!allowFolders)
            return false;
        start = p + 1;
    }
}

bool VtSafePath::Join(const char* folder, const char* name, bool allowFolders, std::string* path)
{
    if (!folder || !IsAcceptable(name, allowFolders)) {
        VtDebug_Log("VtSafePath : refused name [%s]", name ? name : "(null)");
        return false;
    }
    // The spelling alone cannot show where existing folders lead, for example through a symbolic
    // link, hence this second test. On refusal the output string is left untouched.
    if (!port::FileSystem::IsInside(folder, name)) {
        VtDebug_Log("VtSafePath : [%s] leaves its folder", name);
        return false;
    }
    *path = std::string(folder) + "/" + name;
    return true;
}
