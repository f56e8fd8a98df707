#include "tests/support/app/TestRoots.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

// Fresh roots made while no other fresh roots live. The file layer keeps the bundle, Documents
// and Caches folders of the first roots of a process for good, so later roots of the same
// process take the same (emptied) base and those folders stay the live ones when several tests
// run in one process.
int g_liveRoots = 0;

std::string MakeTemporaryBase()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made ? made : pattern;
}

const std::string& ProcessBase()
{
    static const std::string base = MakeTemporaryBase();
    return base;
}

} // namespace

TestRoots::TestRoots()
{
    static bool firstRoots = true;
    const bool reused = !firstRoots && g_liveRoots == 0;
    m_base = g_liveRoots == 0 ? ProcessBase() : MakeTemporaryBase();
    firstRoots = false;
    ++g_liveRoots;
    m_bundle = m_base + "/bundle";
    m_home = m_base + "/home";
    Use();
    // The file layer made these for the first roots only.
    if (reused) {
        std::filesystem::create_directories(port::Paths::Documents());
        std::filesystem::create_directories(port::Paths::Caches());
    }
}

TestRoots::TestRoots(const std::string& bundle, const std::string& home) : m_bundle(bundle), m_home(home) { Use(); }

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
    --g_liveRoots;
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
