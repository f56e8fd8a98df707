#pragma once
// A fresh bundle and home folder per test, removed afterwards (or given ones, kept). Sets port::Paths and
// clears the settings so nothing of the developer's home leaks into a test.

#include <memory>
#include <string>

namespace testsupport {

class TemporaryFolder;

class TestRoots {
  public:
    TestRoots();
    // Given folders (created when missing), kept afterwards.
    TestRoots(const std::string& bundle, const std::string& home);
    ~TestRoots();
    TestRoots(const TestRoots&) = delete;
    TestRoots& operator=(const TestRoots&) = delete;

    const std::string& Base() const { return m_base; }
    const std::string& Bundle() const { return m_bundle; }
    const std::string& Home() const { return m_home; }

    // Writes a file (creating its folders) below `root`.
    static void WriteFile(const std::string& path, const std::string& bytes);
    static bool ReadFile(const std::string& path, std::string* bytes);

  private:
    void Use() const;

    // None for given folders, whose base is empty.
    std::unique_ptr<TemporaryFolder> m_temporary;
    std::string m_base;
    std::string m_bundle;
    std::string m_home;
};

} // namespace testsupport
