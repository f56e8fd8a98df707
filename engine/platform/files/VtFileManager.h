#pragma once
// File operations whose argument and state checks are fatal: a null path or name, a
// missing file, a save onto an existing file. Saves are atomic and report a failed write
// with 1. Buffers it returns are the caller's to free().

class VtFileManager {
  public:
    static bool Exist(const char* pPath, const char* pFileName);
    // True only for an existing regular file.
    static bool Exist(const char* pPath);
    static unsigned long Size(const char* pPath, const char* pFileName);
    static unsigned long Size(const char* pPath);
    // 0 removed, 1 refused by the system.
    static int Delete(const char* pPath, const char* pFileName);
    static int Delete(const char* pPath);
    // 0 saved, 1 the write failed (the path is left as it was).
    static int Save(const char* pPath, const char* pFileName, const void* pSourceBuffer,
                    unsigned long sizeOfSourceBuffer);
    static int Save(const char* pPath, const void* pSourceBuffer, unsigned long sizeOfSourceBuffer);
    // The whole file; an empty file gives a null buffer and size 0.
    static int Load(const char* pPath, const char* pFileName, void*& pDestinationBuffer,
                    unsigned long& sizeOfDestinationBuffer);
    static int Load(const char* pPath, const char* pFileName, void*& pDestinationBuffer,
                    unsigned long offsetInSourceBuffer, unsigned long sizeToLoad);
    static void Check_Arguments(const char* methodText, const char* pPath, const char* pFileName);
};
