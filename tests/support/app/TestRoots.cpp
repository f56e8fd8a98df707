/*
 * Points the process-wide paths at a bundle and a home folder, and offers whole-file reading and
 * writing for tests. Both constructors end in Use, so temporary and given folders are set up
 * alike.
 */
#include "tests/support/app/TestRoots.h"

#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "tests/support/app/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

// The initialisers build on one another, so the members must stay declared in this order: folder,
// base, bundle, home.
TestRoots::TestRoots()
    : m_temporary(std::make_unique<TemporaryFolder>()), m_base(m_temporary->Path()), m_bundle(m_base + "/bundle"),
      m_home(m_base + "/home")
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

// Defined here because unique_ptr needs the complete TemporaryFolder to delete it, and the header
// only declares that class.
TestRoots::~TestRoots() = default;

void TestRoots::WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TestRoots::ReadFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves *bytes untouched; an empty one gives an empty string and
    // true.
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    *bytes = content.str();
    return true;
}

} // namespace testsupport
