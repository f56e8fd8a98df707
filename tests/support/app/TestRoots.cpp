#include "tests/support/app/TestRoots.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

TestRoots::TestRoots()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    m_base = made ? made : pattern;
    std::filesystem::create_directories(Bundle());
    std::filesystem::create_directories(Home());
    port::Paths::SetBundle(Bundle());
    port::Paths::SetHome(Home());
    port::Settings::Reset();
}

TestRoots::~TestRoots()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_base, ignored);
}

void TestRoots::WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TestRoots::ReadFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    *bytes = content.str();
    return true;
}

} // namespace testsupport
