/*
 * Gives sprite tests a player record with known speed and language, and writes files into the
 * test's bundle or save folder.
 */
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"

#include "game/foundation/player/UserDataManager.h"

namespace testsupport {

SpriteTestEnvironment::SpriteTestEnvironment(Pixels pixels) : m_gl(pixels)
{
    // The record is initialised before the speed and language are set on it, and SaveFolder also
    // asks it for the path.
    UserDataManager::Initialize();
    // Without a soft-data file the speed of an earlier test in the process would stay.
    UserDataManager::GetInstance()->SetGameSpeed(1.0f);
    SetLanguageIndex(0);
}

std::string SpriteTestEnvironment::SaveFolder() const
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

void SpriteTestEnvironment::WriteBundleFile(const std::string& name, const std::string& bytes) const
{
    TestRoots::WriteFile(Bundle() + "/" + name, bytes);
}

void SpriteTestEnvironment::WriteSaveFile(const std::string& name, const std::string& bytes) const
{
    // The name is appended to the save folder, so "map/a" ends up in its "map" subfolder.
    TestRoots::WriteFile(SaveFolder() + "/" + name, bytes);
}

void SpriteTestEnvironment::SetLanguageIndex(int index) const
{
    UserDataManager::GetInstance()->GetOptions()->languageIndex = index;
}

} // namespace testsupport
