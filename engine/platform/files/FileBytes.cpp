/*
 * Loads a file through VtFile into a vector, first clearing the vector so that a failure leaves no
 * old bytes.
 */
#include "engine/platform/files/FileBytes.h"

#include "engine/platform/files/VtFile.h"

#include <cstdlib>

bool FileBytes::Read(const char* folder, const char* name, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    VtFile* files = VtFile::GetInstance();
    if (!files->File_Exist(folder, name))
        return false;
    const long size = files->File_GetSize(folder, name);
    if (size <= 0)
        return size == 0;
    void* loaded = files->File_Load(folder, name, 0, size);
    if (!loaded)
        return false;
    const uint8_t* begin = static_cast<const uint8_t*>(loaded);
    // The vector takes its own copy, so the loaded buffer is freed at once.
    bytes->assign(begin, begin + size);
    std::free(loaded);
    return true;
}
