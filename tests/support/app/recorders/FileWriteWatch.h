#pragma once
// Counts how often a file of a folder is written in place or moved into place (an atomic
// save), through inotify, for tests that must tell one save from several.

#include <string>

namespace testsupport {

class FileWriteWatch {
  public:
    // Watches the folder, which must exist.
    FileWriteWatch(const std::string& folder, const std::string& fileName);
    ~FileWriteWatch();
    FileWriteWatch(const FileWriteWatch&) = delete;
    FileWriteWatch& operator=(const FileWriteWatch&) = delete;

    // The writes so far (events already delivered to the watch).
    int Writes();

  private:
    std::string m_fileName;
    int m_descriptor = -1;
    int m_writes = 0;
};

} // namespace testsupport
