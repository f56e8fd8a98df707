/*
 * Resolves a relative file name against the Documents and bundle folders that the VtFile singleton
 * supplies. Existence checks run first and their order fixes the result: VtFile_FindFullPath
 * builds a path only for the place VtFile_FindLocation reports. The two path builders can be
 * called alone and make no existence check here.
 */
#include "engine/platform/files/VtFileLookup.h"

#include "engine/platform/files/VtFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool IsReadableFile(const char* folder, const char* name)
{
    if (!folder || !name)
        return false;
    const std::string path = std::string(folder) + "/" + name;
    std::error_code error;
    // The open attempt makes a file that exists but cannot be read count as absent, so the search
    // moves on to the next place. The error argument keeps a failed status query from throwing.
    return std::filesystem::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).good();
}

} // namespace

bool VtFile_ExistInDocuments(const char* name)
{
    return IsReadableFile(VtFile::GetInstance()->GetDocumentsPath(), name);
}

bool VtFile_ExistInBundle(const char* name)
{
    return IsReadableFile(VtFile::GetInstance()->GetBundlePath(), name);
}

int VtFile_FindLocation(const char* name)
{
    if (VtFile_ExistInDocuments(name))
        return 2;
    return VtFile_ExistInBundle(name) ? 1 : 0;
}

char* VtFile_FindFullPath(const char* name)
{
    switch (VtFile_FindLocation(name)) {
    case 2:
        return VtFile_DocumentsFullPath(name);
    case 1:
        return VtFile_BundleFullPath(name);
    default:
        return nullptr;
    }
}

char* VtFile_DocumentsFullPath(const char* name)
{
    VtFile* file = VtFile::GetInstance();
    return file->File_GetFullPath(file->GetDocumentsPath(), name);
}

char* VtFile_BundleFullPath(const char* name)
{
    VtFile* file = VtFile::GetInstance();
    return file->File_GetFullPath(file->GetBundlePath(), name);
}

char* VtFile_CopyDocumentsPath()
{
    const char* documents = VtFile::GetInstance()->GetDocumentsPath();
    return documents ? strdup(documents) : nullptr;
}
