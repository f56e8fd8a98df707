/*
 * Prepares the data a game screen benchmark needs, in dependency order: renderer, player data,
 * sprite sheets, tables, then sprite registration. The first step that fails ends the sequence
 * with false.
 */
#include "bench/BenchGameTables.h"

#include "bench/BenchEnvironment.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"

#include <cstdio>
#include <string>

namespace bench {

bool LoadMinimumGameTables(const char* program)
{
    std::string error;
    if (!testsupport::MinimumGameData().WriteInto(UserDataManager::GetInstance()->GetSaveFolderPath(), &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    GameTableLoader loader;
    int result = -1;
    // A negative result means more tables remain; zero ends the loop as success and a positive
    // value as failure.
    while (result < 0)
        result = loader.LoadNextTable();
    return result == 0;
}

bool StartGameScreen(const char* program, const std::function<bool(const std::string& bundle)>& writeScreenSheets)
{
    const std::string& bundle = BenchEnvironment::Get().Bundle();
    if (!BenchEnvironment::Get().StartRenderer())
        return false;
    UserDataManager::Initialize();
    // The || chain runs left to right, so the screen's own sheets are written last and can
    // overwrite common ones.
    if (!testsupport::SpriteFixtureBundle::Write(bundle) || !testsupport::PopupSheet::Write(bundle) ||
        !testsupport::UiSpriteFixtures::Write(bundle) || !writeScreenSheets(bundle))
        return false;
    if (!LoadMinimumGameTables(program))
        return false;
    // Follows loading because it works on the game data table.
    GameDataTable::GetInstance()->RegisterSpriteFiles();
    return true;
}

} // namespace bench
