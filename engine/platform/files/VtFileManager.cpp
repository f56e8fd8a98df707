/*
 * Reads, writes, measures and deletes whole files or slices of them, with misuse stopped by fatal
 * checks instead of return codes. The overloads taking a folder and a name check both texts, join
 * them with a slash and hand over to the single-path overload, where the real work is done;
 * loading keeps the two parts apart until it opens the stream. Each call queries the file system
 * afresh, and no state is kept between calls.
 */
#include "engine/platform/files/VtFileManager.h"

#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"
#include "port/fs/AtomicFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kFileManagerClass = "VtFileManager";
constexpr const char* kLoadSliceMethod = "Load( const char* pPath, const char* pFileName, void*& pDestinationBuffer, "
                                         "unsigned long offsetInSourceBuffer, unsigned long sizeToLoad )";

std::string Joined(const char* pPath, const char* pFileName)
{
    return std::string(pPath) + "/" + pFileName;
}

bool IsRegularFile(const char* path)
{
    // The error_code overload turns a failed query into false instead of an exception. Folders and
    // missing paths are false too.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

void VtFileManager::Check_Arguments(const char* methodText, const char* pPath, const char* pFileName)
{
    // This check has to come first. Once it passes, at least one text is present, so whichever of
    // the next two checks fails has a non-null text to print.
    VtDebug_Check(pPath || pFileName, kFileManagerClass, methodText, "pPath and pFilename are null.");
    VtDebug_Check(pPath != nullptr, kFileManagerClass, methodText, "pPath is null.( filename is %s )", pFileName);
    VtDebug_Check(pFileName != nullptr, kFileManagerClass, methodText, "pFileName is null.( pPath is %s )", pPath);
}

bool VtFileManager::Exist(const char* pPath, const char* pFileName)
{
    Check_Arguments("Exist( const char* pPath, const char* pFileName )", pPath, pFileName);
    // The arguments must be checked before this line, because Joined builds a std::string from
    // pPath and a null there is undefined behaviour.
    return Exist(Joined(pPath, pFileName).c_str());
}

bool VtFileManager::Exist(const char* pPath)
{
    VtDebug_Check(pPath != nullptr, kFileManagerClass, "Exist( const char* pPath )", "pPath is null.");
    return IsRegularFile(pPath);
}

unsigned long VtFileManager::Size(const char* pPath, const char* pFileName)
{
    Check_Arguments("Size( const char* pPath, const char* pFileName )", pPath, pFileName);
    return Size(Joined(pPath, pFileName).c_str());
}

unsigned long VtFileManager::Size(const char* pPath)
{
    // A missing path is fatal here, so callers that are unsure must ask Exist first. The
    // conditional keeps a null from reaching the %s of the message.
    VtDebug_Check(pPath && IsRegularFile(pPath), kFileManagerClass, "Size( const char* pPath )", "%s is wrong path.",
                  pPath ? pPath : "(null)");
    std::error_code error;
    return static_cast<unsigned long>(std::filesystem::file_size(pPath, error));
}

int VtFileManager::Delete(const char* pPath, const char* pFileName)
{
    Check_Arguments("Delete( const char* pPath, const char* pFileName )", pPath, pFileName);
    return Delete(Joined(pPath, pFileName).c_str());
}

int VtFileManager::Delete(const char* pPath)
{
    // Requiring a regular file also protects folders: std::filesystem::remove would delete an
    // empty one.
    VtDebug_Check(pPath && IsRegularFile(pPath), kFileManagerClass, "Delete( const char* pPath )", "%s is wrong path.",
                  pPath ? pPath : "(null)");
    std::error_code error;
    // remove gives false both on an error and when nothing was there to remove, so a file that
    // vanishes after the check above is reported as 1.
    return std::filesystem::remove(pPath, error) ? 0 : 1;
}

int VtFileManager::Save(const char* pPath, const char* pFileName, const void* pSourceBuffer,
                        unsigned long sizeOfSourceBuffer)
{
    Check_Arguments("Save( const char* pPath, const char* pFileName, const void* pSourceBuffer, unsigned long "
                    "sizeOfSourceBuffer )",
                    pPath, pFileName);
    return Save(Joined(pPath, pFileName).c_str(), pSourceBuffer, sizeOfSourceBuffer);
}

int VtFileManager::Save(const char* pPath, const void* pSourceBuffer, unsigned long sizeOfSourceBuffer)
{
    VtDebug_Check(pPath != nullptr, kFileManagerClass,
                  "VtFileManager::Save( const char* pPath, const void* pSourceBuffer, unsigned long "
                  "sizeOfSourceBuffer )",
                  "pPath is null.");
    // The parent folder is checked before anything is written; this method does not create it. The
    // returned text belongs to this method and is freed once the check has used it.
    char* parent = VtDirectoryManager::Util_GetParentPath(pPath);
    VtDirectoryManager::Check_Exist("Save( const char* pPath, const void* pSourceBuffer, unsigned long "
                                    "sizeOfSourceBuffer )",
                                    parent);
    std::free(parent);
    VtDebug_Check(pSourceBuffer != nullptr, kFileManagerClass, "pMethodName", "buffer pointer is null.");
    // An empty file cannot be made through Save: a length of zero is as fatal as a null buffer.
    VtDebug_Check(sizeOfSourceBuffer != 0, kFileManagerClass, "pMethodName", "size of buffer is zero.");
    // Save does not replace a regular file. A caller that wants new contents under the same path
    // has to call Delete first.
    VtDebug_Check(!IsRegularFile(pPath), kFileManagerClass,
                  "Save( const char* pPath, const void* pSourceBuffer, unsigned long sizeOfSourceBuffer )",
                  "%s already exists.", pPath);
    // A failed write is the one failure reported by return value; the conditions above end in a
    // fatal check.
    if (!port::AtomicFile::WriteWhole(pPath, pSourceBuffer, sizeOfSourceBuffer)) {
        VtDebug_Log("VtFileManager : [%s] save failed", pPath);
        return 1;
    }
    return 0;
}

int VtFileManager::Load(const char* pPath, const char* pFileName, void*& pDestinationBuffer,
                        unsigned long& sizeOfDestinationBuffer)
{
    Check_Arguments("Load( const char* pPath, const char* pFileName, void*& pDestinationBuffer, unsigned long& "
                    "sizeOfDestinationBuffer )",
                    pPath, pFileName);
    sizeOfDestinationBuffer = Size(pPath, pFileName);
    // An empty file must return here, since the slice overload treats a sizeToLoad of zero as
    // fatal. It counts as success, so callers have to look at the size or the buffer, not just at
    // the result.
    if (sizeOfDestinationBuffer == 0) {
        pDestinationBuffer = nullptr;
        VtDebug_Log("VtFileManager : [%s/%s] is empty", pPath, pFileName);
        return 0;
    }
    return Load(pPath, pFileName, pDestinationBuffer, 0, sizeOfDestinationBuffer);
}

int VtFileManager::Load(const char* pPath, const char* pFileName, void*& pDestinationBuffer,
                        unsigned long offsetInSourceBuffer, unsigned long sizeToLoad)
{
    Check_Arguments(kLoadSliceMethod, pPath, pFileName);
    VtDebug_Check(Exist(pPath, pFileName), kFileManagerClass, kLoadSliceMethod, "%s/%s is wrong path.", pPath,
                  pFileName);
    VtDebug_Check(sizeToLoad != 0, kFileManagerClass, kLoadSliceMethod, "sizeToLoad is zero");
    const unsigned long size = Size(pPath, pFileName);
    // The offset must name an existing byte: in a 10-byte file 9 is the last one accepted and 10
    // is fatal.
    VtDebug_Check(offsetInSourceBuffer <= size - 1, kFileManagerClass, kLoadSliceMethod,
                  "VtFileManager::Load Error ... %s/%s, offsetInSourceBuffer overflow", pPath, pFileName);
    // The slice may end exactly at the end of the file: with 10 bytes and offset 6, a sizeToLoad
    // of 4 passes and 5 is fatal.
    VtDebug_Check(offsetInSourceBuffer + sizeToLoad <= size, kFileManagerClass, kLoadSliceMethod,
                  "VtFileManager::Load Error ... %s/%s, sizeToLoad overflow", pPath, pFileName);
    std::ifstream in(Joined(pPath, pFileName), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offsetInSourceBuffer));
    // The buffer is allocated only after the checks and passes to the caller. It holds exactly
    // sizeToLoad bytes with no terminator added, so text needs its own ending.
    pDestinationBuffer = VtMemory_Alloc(sizeToLoad);
    in.read(static_cast<char*>(pDestinationBuffer), static_cast<std::streamsize>(sizeToLoad));
    return 0;
}
