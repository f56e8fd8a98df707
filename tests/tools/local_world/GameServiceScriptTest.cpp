// The game service's script the world writes for scripts/run: on it the game's own bridge
// signs the local player in and finds every leaderboard and sample achievement it reports to.

#include "tools/local_world/publisher/GameServiceScript.h"

#include "engine/ios/GameCenterController.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class GameServiceScript : public testsupport::TempHomeTest {};

TEST_F(GameServiceScript, SignsTheLocalPlayerInWithEveryLeaderboardAndSampleAchievement)
{
    testsupport::GameCenterScript restores;
    restores.Available();
    port::GameCenterClient::SetScript(localworld::GameServiceScript::Make());
    auto controller = std::make_shared<GameCenterController>();
    controller->LoginGameCenter(false);
    testsupport::GameCenterScript::RunTurns();
    ASSERT_TRUE(controller->IsGameCenterLogin());
    for (int leaderboard : {0, 1, 2})
        EXPECT_TRUE(controller->FindTitle(GameCenterController::kLeaderboardTitle, leaderboard, nullptr))
            << leaderboard;
    for (const testsupport::AchievementFileRow& row : testsupport::MinimumGameData::AchievementRows())
        EXPECT_TRUE(controller->FindTitle(GameCenterController::kAchievementTitle, row.id, nullptr)) << row.id;
}

} // namespace
