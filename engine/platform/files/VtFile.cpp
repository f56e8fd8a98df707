/*
 * Gives access to files by folder and name, and keeps the paths of the bundle, documents and
 * caches folders. GetInstance refreshes these paths before returning the shared object, so callers
 * should fetch it anew rather than keep old path pointers. Loading goes through the existence and
 * size queries, saving through AtomicFile, and unzipping through an archive object that lives for
 * one call.
 */
#include "engine/platform/files/VtFile.h"

#include "engine/ios/VtZipArchive.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/platform/system/VtMemoryText.h"
#include "port/core/Paths.h"
#include "port/fs/AtomicFile.h"
#include "port/fs/FileSystem.h"

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void ReadSlice(const std::string& path, long offset, char* buffer, long count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    in.read(buffer, count);
}

} // namespace

VtFile* VtFile::GetInstance()
{
    static VtFile* instance = new VtFile();
    // Runs on each call, not just the first, so that a change of the bundle or home path is picked
    // up.
    instance->FollowRoots();
    return instance;
}

void VtFile::FollowRoots()
{
    // The flag forces the first pass even if both roots are empty and so equal the initial
    // members. Documents and caches are not compared; they are refreshed only when bundle or home
    // differs.
    if (m_followed && m_bundlePath == port::Paths::Bundle() && m_homePath == port::Paths::Home())
        return;
    m_followed = true;
    m_bundlePath = port::Paths::Bundle();
    m_homePath = port::Paths::Home();
    m_documentsPath = port::Paths::Documents();
    m_cachesPath = port::Paths::Caches();
    // Both folders are created here so that later saves into them find a place to write.
    port::FileSystem::CreateFolders(m_documentsPath);
    port::FileSystem::CreateFolders(m_cachesPath);
}

VtFile* VtFile::Instance()
{
    return GetInstance();
}

const char* VtFile::GetPath(unsigned kind) const
{
    switch (kind) {
    case 1:
    case 3:
        // The pointer belongs to the member string and may become invalid when FollowRoots assigns
        // a new root.
        return m_bundlePath.c_str();
    case 2:
    case 4:
        return m_documentsPath.c_str();
    case 5:
        return m_cachesPath.c_str();
    default:
        return nullptr;
    }
}

std::string VtFile::File_GetFullPathAsNSString(const char* folder, const char* name) const
{
    if (!folder || !name) {
        VtDebug_Log("File_GetFullPathAsNSString ERROR!!! ... pAbsolutePath or pFileName is null ");
        return std::string();
    }
    return std::string(folder) + "/" + name;
}

char* VtFile::File_GetFullPath(const char* folder, const char* name) const
{
    if (!folder || !name)
        return nullptr;
    return VtMemory_CopyText(std::string(folder) + "/" + name);
}

int VtFile::File_Exist(const char* folder, const char* name) const
{
    if (!folder || !name)
        return 0;
    return File_ExistAtPath((std::string(folder) + "/" + name).c_str());
}

int VtFile::File_ExistAtPath(const char* path) const
{
    std::error_code error;
    // Folders count as existing too, and a path that cannot be examined counts as missing.
    return path && std::filesystem::exists(path, error) ? 1 : 0;
}

long VtFile::File_GetSize(const char* folder, const char* name) const
{
    if (!folder || !name)
        return 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(std::string(folder) + "/" + name, error);
    // A size that cannot be read also gives 0, so a caller that must tell a missing file from an
    // empty one checks existence first, as File_Load does.
    return error ? 0 : static_cast<long>(size);
}

void* VtFile::File_Load(const char* folder, const char* name, long offset, long size) const
{
    if (!File_Exist(folder, name))
        return nullptr;
    const std::string path = std::string(folder) + "/" + name;
    const long length = File_GetSize(folder, name);
    // A size of 0 or less asks for the whole file, and a larger one is cut to the file's length.
    if (size <= 0 || size > length)
        size = length;
    // One spare byte keeps an empty file's buffer valid.
    char* buffer = static_cast<char*>(VtMemory_Alloc(static_cast<size_t>(size) + 1));
    if (!buffer) {
        VtDebug_Log("VtFile::File_Load ... %s/%s failed... not enough memory", folder, name);
        return nullptr;
    }
    // For a 100-byte file, offset 80 and size 40, only 20 bytes are read, though the buffer still
    // has room for 41. An offset outside the file reads nothing and still returns a buffer, so a
    // non-null result does not tell how many bytes were filled.
    const long available = offset >= 0 && offset < length ? std::min(size, length - offset) : 0;
    if (available > 0)
        ReadSlice(path, offset, buffer, available);
    return buffer;
}

int VtFile::File_Save(const char* folder, const char* name, const void* bytes, long length) const
{
    const std::string path = File_GetFullPathAsNSString(folder, name);
    // An empty path means the folder or name was null. Null bytes are accepted with length 0,
    // which saves an empty file.
    if (path.empty() || (!bytes && length > 0) || length < 0)
        return kBadArguments;
    if (!port::AtomicFile::WriteWhole(path, bytes, static_cast<size_t>(length))) {
        VtDebug_Log("VtFile : [%s] save failed", path.c_str());
        return kFailed;
    }
    return kDone;
}

int VtFile::File_Delete(const char* folder, const char* name) const
{
    const std::string path = File_GetFullPathAsNSString(folder, name);
    if (path.empty())
        return kBadArguments;
    std::error_code error;
    // Removing a file that does not exist returns false without an error, so it is reported as
    // kFailed as well.
    return std::filesystem::remove(path, error) ? kDone : kFailed;
}

int VtFile::File_Unzip(const char* folder, const char* zipName, const char* targetFolder)
{
    return File_UnzipWithPassword(folder, zipName, targetFolder, nullptr);
}

int VtFile::File_UnzipWithPassword(const char* folder, const char* zipName, const char* targetFolder,
                                   const char* password)
{
    // The archive is held in a member of the shared instance, so unzips must not overlap: a second
    // call would replace the pointer that the first still uses.
    m_zipArchive = new VtZipArchive();
    int result = kFailed;
    if (!folder || !targetFolder || !zipName) {
        result = kBadArguments;
    } else {
        const std::string zipPath = std::string(folder) + "/" + zipName;
        // Only a null password selects the plain open; an empty one is still passed on as a
        // password.
        const bool opened = password ? m_zipArchive->UnzipOpenFile(zipPath.c_str(), password)
                                     : m_zipArchive->UnzipOpenFile(zipPath.c_str());
        // The steps run in order and stop at the first that fails, so closing is tried only after
        // a full extraction, and a failed close also makes the result kFailed.
        if (opened && m_zipArchive->UnzipFileTo(targetFolder, true) && m_zipArchive->UnzipCloseFile())
            result = kDone;
    }
    delete m_zipArchive;
    m_zipArchive = nullptr;
    return result;
}
