// The game's own start-up scene against the local world: patching from its archives, the
// guest sign-in and the player data that hands over to the lobby with its prices.

#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "port/core/Settings.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/net/PatchArchives.h"
#include "tests/support/tables/SampleGameData.h"
#include "tools/local_world/server/LocalWorldServer.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kManyFrames = 1500;

class LocalWorldStartup : public ::testing::Test {
  protected:
    void SetUp() override
    {
        localworld::LocalWorldDef def;
        def.port = 0;
        def.tlsPort = 0;
        def.dataFolder = driver.Roots().Base() + "/world";
        def.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        };
        world = std::make_unique<localworld::LocalWorldServer>(def);
        ASSERT_TRUE(world->Start()) << world->Error();
        port::Settings::Set("content_server_url", world->BaseUrl());
        driver.UseTexts({});
    }

    int Logged(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), line));
    }

    testsupport::StartupDriver driver;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::unique_ptr<localworld::LocalWorldServer> world;
};

// A new guest has played no stage: start-up hands over to the opening, which leads to the
// first lesson.
TEST_F(LocalWorldStartup, AFirstLaunchPatchesSignsTheGuestInAndPlaysTheOpening)
{
    ASSERT_TRUE(driver.FirstLaunchAsGuest(kManyFrames));

    EXPECT_EQ(kMovieScene, driver.SceneIndex());
    for (const char* line : {"GET /qzat/ios/v106/connection.txt 200", "GET /qzat/patch/client_notices.txt 200",
                             "POST /gs/patch_information_real.php 200", "POST /gs/login_kakao.php 200",
                             "POST /gs/player_data_req.php 200"})
        EXPECT_EQ(1, Logged(line)) << line;
    for (int n = 1; n <= testsupport::PatchArchives::kTableArchives; ++n)
        EXPECT_EQ(1, Logged("GET /patch/table_" + std::to_string(n) + ".zip 200")) << n;
    for (const testsupport::SampleDataFile& file : testsupport::SampleGameData::Files())
        EXPECT_TRUE(std::filesystem::exists(driver.SaveFolder() + "/" + file.relativePath)) << file.relativePath;
    EXPECT_EQ(1000, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    // The bag's next expansion has a price the new player can pay.
    const InventoryRecord* bag = UserDataManager::GetInstance()->GetInventory(0);
    ASSERT_NE(nullptr, bag);
    ASSERT_GE(bag->capacity, 10);
    const int32_t nextExpansion = UserDataManager::GetInstance()->GetInventoryOpenPrices()[(bag->capacity - 10) / 5];
    EXPECT_GT(nextExpansion, 0);
    EXPECT_LE(nextExpansion, 1000) << "in blue, within the new player's 1,000";
    // Hard mode is open from the first world; there is no chaos mode to announce or open.
    EXPECT_EQ(0, UserDataManager::GetInstance()->GetHardModeMaxWorld());
    EXPECT_EQ(-1, UserDataManager::GetInstance()->GetChaosModeMaxWorld());
}

} // namespace
