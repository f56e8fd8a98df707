#pragma once
// A fresh private folder under the system's temporary folder, made when constructed
// (throws std::runtime_error when it cannot be) and removed with everything in it when
// destroyed.

#include <string>

namespace testsupport {

class TemporaryFolder {
  public:
    // The folder's name starts with `prefix`.
    explicit TemporaryFolder(const std::string& prefix = "glimmerfolk-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

} // namespace testsupport
