#pragma once
// Whole-file access below the application's three base folders (bundle, Documents,
// Caches), addressed by a folder plus a relative name joined as "%s/%s". Failures are
// soft: null, 0 or a result code (0 done, 3 bad arguments, 4 failed). Writes are atomic:
// a failed save leaves the old file. Buffers it returns are the caller's to free().

#include <string>

class VtZipArchive;

class VtFile {
  public:
    enum Result { kDone = 0, kBadArguments = 3, kFailed = 4 };

    // Created on the first call. The base folders follow port::Paths: the first call, and the
    // first after the roots changed, creates the Documents and Caches folders if missing.
    static VtFile* GetInstance();
    static VtFile* Instance();

    const char* GetBundlePath() const { return m_bundlePath.c_str(); }
    const char* GetDocumentsPath() const { return m_documentsPath.c_str(); }
    const char* GetCachesPath() const { return m_cachesPath.c_str(); }
    // 1, 3 bundle; 2, 4 Documents; 5 Caches; anything else null.
    const char* GetPath(unsigned kind) const;

    // Folder and name joined by "/"; empty (and logged) when either is null.
    std::string File_GetFullPathAsNSString(const char* folder, const char* name) const;
    char* File_GetFullPath(const char* folder, const char* name) const;
    int File_Exist(const char* folder, const char* name) const;
    int File_ExistAtPath(const char* path) const;
    long File_GetSize(const char* folder, const char* name) const;
    // `size` bytes from `offset` in a zero-filled buffer; a size of 0 or less, or beyond
    // the file, means the file's length. Null when the file is missing.
    void* File_Load(const char* folder, const char* name, long offset, long size) const;
    int File_Save(const char* folder, const char* name, const void* bytes, long length) const;
    // Removes a file or an empty folder.
    int File_Delete(const char* folder, const char* name) const;
    int File_Unzip(const char* folder, const char* zipName, const char* targetFolder);
    int File_UnzipWithPassword(const char* folder, const char* zipName, const char* targetFolder, const char* password);

    // The archive of the unzip in progress, or null.
    VtZipArchive* ZipArchive_Get() const { return m_zipArchive; }

  private:
    VtFile() = default;
    void FollowRoots();

    bool m_followed = false;
    std::string m_homePath;
    std::string m_documentsPath;
    std::string m_bundlePath;
    std::string m_cachesPath;
    VtZipArchive* m_zipArchive = nullptr;
};
