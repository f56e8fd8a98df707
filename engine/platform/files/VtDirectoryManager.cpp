/*
 * Tests and creates folders, and cuts or joins their paths. The two-argument forms join the path
 * and name, pass the result to the one-argument forms and free it. Create checks through
 * Util_GetParentPath that the parent folder is there before asking the system for the new one.
 */
#include "engine/platform/files/VtDirectoryManager.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"
#include "port/fs/FileSystem.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kClassName = "VtDirectoryManager";

char* CopyPrefix(const char* text, size_t length)
{
    // The extra byte is for the terminating zero, which memcpy does not write; the text relies on
    // that byte arriving as zero.
    char* copy = static_cast<char*>(VtMemory_Alloc(length + 1));
    std::memcpy(copy, text, length);
    return copy;
}

bool IsFolder(const char* path)
{
    std::error_code error;
    // With the error_code form a path that cannot be examined counts as no folder instead of
    // throwing.
    return std::filesystem::is_directory(path, error);
}

} // namespace

bool VtDirectoryManager::Exist(const char* pPath, const char* pDirectoryName)
{
    // Nulls must be caught before joining, because Util_JoinPath would turn them into empty text.
    VtDebug_Check(pPath && pDirectoryName, kClassName, "Exist( const char* pPath, const char* pDirectoryName )",
                  "pPath or pDirectoryName is null");
    char* joined = Util_JoinPath(pPath, pDirectoryName);
    const bool exists = Exist(joined);
    std::free(joined);
    return exists;
}

bool VtDirectoryManager::Exist(const char* pPath)
{
    VtDebug_Check(pPath != nullptr, kClassName, "Exist( const char* pPath )", "pPath is null");
    return IsFolder(pPath);
}

void VtDirectoryManager::Check_Exist(const char* methodText, const char* pPath)
{
    VtDebug_Check(pPath && IsFolder(pPath), kClassName, methodText, "%s is wrong path", pPath ? pPath : "(null)");
}

int VtDirectoryManager::Create(const char* pPath, const char* pDirectoryName)
{
    VtDebug_Check(pPath && pDirectoryName, kClassName, "Create( const char* pPath, const char* pDirectoryName )",
                  "pPath or pDirectoryName is null");
    char* joined = Util_JoinPath(pPath, pDirectoryName);
    const int result = Create(joined);
    std::free(joined);
    return result;
}

int VtDirectoryManager::Create(const char* pPath)
{
    const char* method = "Create( const char* pPath )";
    VtDebug_Check(pPath != nullptr, kClassName, method, "pPath is null");
    char* parent = Util_GetParentPath(pPath);
    Check_Exist(method, parent);
    std::free(parent);
    // Only an existing folder is stopped here; a plain file of that name goes on to CreateFolder.
    VtDebug_Check(!IsFolder(pPath), kClassName, method, "pPath already exists.");
    return port::FileSystem::CreateFolder(pPath) ? 0 : 1;
}

char* VtDirectoryManager::Util_GetParentPath(const char* pPath)
{
    VtDebug_Check(pPath != nullptr, kClassName, "Util_GetParentPath( const char* pFath )", "pPath is null");
    size_t position = std::strlen(pPath);
    // The search starts on the last character: "a/b" gives "a", and a trailing slash is itself the
    // cut. Empty text stays at 0 instead of wrapping round.
    position = position > 0 ? position - 1 : 0;
    while (position > 0 && pPath[position] != '/')
        --position;
    // Position 0 means no slash was found or the only one leads the path, as in "/a".
    VtDebug_Check(position != 0, kClassName, "Util_GetParentPath( const char* pPath)",
                  "pPath is rootPath or invalid string : %s", pPath);
    return CopyPrefix(pPath, position);
}

char* VtDirectoryManager::Util_JoinPath(const char* pPath, const char* pName)
{
    // A slash is added even if the path ends with one, so "a/" and "b" give "a//b".
    const std::string joined = std::string(pPath ? pPath : "") + "/" + (pName ? pName : "");
    return CopyPrefix(joined.c_str(), joined.size());
}
