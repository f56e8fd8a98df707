#pragma once
// A fresh bundle and home folder per test, removed afterwards. Sets port::Paths and
// clears the settings so nothing of the developer's home leaks into a test.

#include <string>

namespace testsupport {

class TestRoots {
public:
    TestRoots();
    ~TestRoots();
    TestRoots(const TestRoots&) = delete;
    TestRoots& operator=(const TestRoots&) = delete;

    const std::string& Base() const { return m_base; }
    std::string Bundle() const { return m_base + "/bundle"; }
    std::string Home() const { return m_base + "/home"; }

    // Writes a file (creating its folders) below `root`.
    static void WriteFile(const std::string& path, const std::string& bytes);
    static bool ReadFile(const std::string& path, std::string* bytes);

private:
    std::string m_base;
};

} // namespace testsupport
