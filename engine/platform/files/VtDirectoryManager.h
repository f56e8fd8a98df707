#pragma once
// Folder operations whose argument and state checks are fatal (a null path, a missing
// parent, an existing folder). Folders are created 0700. Returned texts are the caller's
// to free().

class VtDirectoryManager {
  public:
    static bool Exist(const char* pPath, const char* pDirectoryName);
    // True only for an existing folder.
    static bool Exist(const char* pPath);
    // Fatal "%s is wrong path" unless the path is an existing folder.
    static void Check_Exist(const char* methodText, const char* pPath);
    // 0 created, 1 refused by the system.
    static int Create(const char* pPath, const char* pDirectoryName);
    static int Create(const char* pPath);
    // The path before its last "/" ("a/b/" gives "a/b"); fatal when that would be empty.
    static char* Util_GetParentPath(const char* pPath);
    static char* Util_JoinPath(const char* pPath, const char* pName);
};
