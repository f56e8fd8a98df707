#include "tests/support/app/TestRoots.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

std::string MakeTemporaryBase()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made ? made : pattern;
}

} // namespace

TestRoots::TestRoots() : m_base(MakeTemporaryBase()), m_bundle(m_base + "/bundle"), m_home(m_base + "/home")
{
    Use();
}

TestRoots::TestRoots(const std::string& bundle, const std::string& home) : m_bundle(bundle), m_home(home)
{
    Use();
}

void TestRoots::Use() const
{
    std::filesystem::create_directories(m_bundle);
    std::filesystem::create_directories(m_home);
    port::Paths::SetBundle(m_bundle);
    port::Paths::SetHome(m_home);
    port::Settings::Reset();
}

TestRoots::~TestRoots()
{
    if (m_base.empty())
        return;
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
