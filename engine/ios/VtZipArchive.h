#pragma once
// Reads and writes zip archives through minizip. Unpacking is guarded: the sizes the
// archive declares must fit the "zip_max_total_bytes" budget before anything is written
// (and the bytes really written are counted against it too, for archives that lie); every
// entry name must be a safe relative path that does not turn a file of the same archive
// into a folder or back; folders are made 0700 without following links; each file is
// written to a temporary beside it that passed the CRC check, and the temporaries are
// flushed to disk together and renamed into place, so a damaged or hostile archive changes
// nothing outside its target and never leaves a half-written file. Unpacking stops at the
// first failure; the files completed before it are kept.

#include <cstddef>
#include <cstdint>
#include <string>

class VtZipArchiveDelegate;
namespace port {
class AtomicFile;
class AtomicFileBatch;
} // namespace port

class VtZipArchive {
  public:
    VtZipArchive();
    ~VtZipArchive();
    VtZipArchive(const VtZipArchive&) = delete;
    VtZipArchive& operator=(const VtZipArchive&) = delete;

    void SetDelegate(VtZipArchiveDelegate* delegate) { m_delegate = delegate; }

    bool CreateZipFile2(const char* path);
    bool CreateZipFile2(const char* path, const char* password);
    bool addFileToZip(const char* sourcePath, const char* newName);
    bool CloseZipFile2();

    bool UnzipOpenFile(const char* path);
    bool UnzipOpenFile(const char* path, const char* password);
    // True when every entry was written (or kept by choice).
    bool UnzipFileTo(const char* targetFolder, bool overWrite);
    bool UnzipCloseFile();

    void OutputErrorMessage(const char* text);
    // The delegate's answer, or true without a delegate.
    bool OverWrite(const char* path);
    // 1 January 1980, local time, in seconds since the epoch.
    static int64_t Date1980();

  private:
    struct Unpacking;
    // False with a log line when the entries declare more bytes than the budget.
    bool DeclaredSizeFits();
    // Unpacks the entry under the reader's cursor.
    bool UnzipCurrentEntry(const std::string& target, bool overWrite, Unpacking& unpacking);
    // False with a log line naming the entry when it is a file where the archive or the
    // target has a folder of that name, or the reverse.
    static bool CheckKind(const std::string& name, const std::string& path, bool isFolder, Unpacking& unpacking);
    struct EntryFacts;
    bool CopyCurrentEntryTo(const std::string& path, const EntryFacts& entry, int64_t time,
                            port::AtomicFileBatch& files);
    bool CopyPlain(const std::string& path, port::AtomicFile* file);
    bool CopyEnciphered(const std::string& path, const EntryFacts& entry, port::AtomicFile* file);
    // Counts the bytes against the archive's limit, then writes them.
    bool Emit(const std::string& path, const void* bytes, size_t length, port::AtomicFile* file);

    void* m_zipFile = nullptr;
    void* m_unzFile = nullptr;
    std::string m_password;
    VtZipArchiveDelegate* m_delegate = nullptr;
    int64_t m_bytesWritten = 0;
    int64_t m_byteLimit = 0;
};
