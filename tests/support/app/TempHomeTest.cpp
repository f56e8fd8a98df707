/*
 * Builds every save path from the fixture's own home folder, then leaves writing to TestRoots and
 * the existence check to std::filesystem.
 */
#include "tests/support/app/TempHomeTest.h"

#include <filesystem>

namespace testsupport {

std::string TempHomeTest::SaveFolder() const
{
    return m_roots.Home() + "/Library/Caches/glimmerfolk";
}

void TempHomeTest::PlantSaveFile(const std::string& name, const std::string& bytes) const
{
    TestRoots::WriteFile(SaveFile(name), bytes);
}

bool TempHomeTest::SaveFileExists(const std::string& name) const
{
    return std::filesystem::exists(SaveFile(name));
}

} // namespace testsupport
