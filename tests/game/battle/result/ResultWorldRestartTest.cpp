// The walkover battle fought against the local world, which restarts while the battle runs.
// The world keeps the game's log-in, so the result screen settles the stage and the item
// choices with it, its next button reaches the lobby, and nothing is refused. A world that
// lost its log-ins answers that the log-in ended: the result is settled on the device and
// the screen leaves for the start-up scene, which logs in again.

#include "game/battle/SceneGame.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/ui/ButtonObject.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/battle/BattleWorld.h"
#include "tools/local_world/server/LocalWorldServer.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::BattleWorld;

constexpr const char* kGuestId = "900000000000000042";
constexpr int kBattleFrames = 3000;
constexpr int kResultFrames = 900;

class ResultWorldRestartTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_world.Prepare(&error)) << error;
        m_folder = m_world.Home() + "/local_world";
        ASSERT_TRUE(StartLocalWorld(0));
        BattleWorld::UseServer(m_localWorld->BaseUrl() + "/gs/");
    }

    bool StartLocalWorld(int port)
    {
        localworld::LocalWorldDef def;
        def.port = port;
        def.tlsPort = 0;
        def.dataFolder = m_folder;
        def.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        };
        m_localWorld = std::make_unique<localworld::LocalWorldServer>(def);
        if (m_localWorld->Start())
            return true;
        ADD_FAILURE() << m_localWorld->Error();
        return false;
    }

    // The world stops and starts again on its folder and port; while it is down, `whileDown`
    // may change its database.
    void RestartLocalWorld(const std::function<void(localworld::WorldStore&)>& whileDown = {})
    {
        const int port = m_localWorld->Port();
        m_localWorld.reset();
        if (whileDown) {
            localworld::WorldStore store;
            std::string error;
            ASSERT_TRUE(store.Open(m_folder + "/world.sqlite", &error)) << error;
            store.InTransaction([&] { whileDown(store); });
        }
        ASSERT_TRUE(StartLocalWorld(port));
    }

    // The guest's log-in through the game's request layer, as the start-up scene sends it;
    // the game takes its number and e-mail from the reply.
    void LogIn()
    {
        RequestParams params;
        params.Set("szEmail", kGuestId).Set("szNickname", "Guest").SetInt("byGuest", 1);
        const std::string url = m_localWorld->BaseUrl() + "/gs/login_kakao.php";
        RXHttp::GetInstance()->Request(HP_LOGIN_KAKAO, url.c_str(), params);
        m_world.Host().AwaitTransfers();
        RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_LOGIN_KAKAO);
        ASSERT_NE(nullptr, reply);
        TiXmlDocument document;
        const TiXmlElement* server = reply->ServerElement(&document);
        ASSERT_EQ(1, XmlGetChildInt(server, "bySuccess"));
        m_seq = XmlGetChildInt(server, "nSeq");
        UserDataManager::GetInstance()->SetUserSeq(m_seq);
        UserDataManager::GetInstance()->SetEmail(XmlGetChildText(server, "szEmail"));
    }

    // Logs in, starts the walkover stage and restarts the world once the battle fights;
    // then runs until the result screen's buttons act. Null when it does not get there.
    SceneResult* FightThroughARestart(const std::function<void(localworld::WorldStore&)>& whileDown = {})
    {
        m_world.StartHost();
        // The publisher SDK starts, as before the game's own log-in.
        m_world.Host().RunMainThreadTasks();
        LogIn();
        EXPECT_TRUE(BattleWorld::LoadMap(1, 0));
        m_world.Start();
        SceneGame* battle = BattleWorld::Battle();
        if (!battle ||
            !m_world.RunUntil([battle] { return battle->GetBattlePhase() == SceneGame::kFighting; }, kBattleFrames))
            return nullptr;
        RestartLocalWorld(whileDown);
        const bool ready = m_world.RunUntil(
            [] {
                const SceneResult* result = BattleWorld::Result();
                return result && result->GetPresentState() == SceneResult::kInteractive && result->AreButtonsReady();
            },
            kBattleFrames);
        return ready ? BattleWorld::Result() : nullptr;
    }

    std::vector<std::string> LogLinesWith(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        std::vector<std::string> lines;
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(lines),
                     [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        return lines;
    }

    std::optional<localworld::StageRecord> StoredStage()
    {
        std::optional<localworld::StageRecord> stage;
        localworld::WorldStore store;
        std::string error;
        EXPECT_TRUE(store.Open(m_folder + "/world.sqlite", &error)) << error;
        store.InTransaction([&] { stage = store.FindStage(m_seq, 1, 0); });
        return stage;
    }

    // Before the world, which logs until it has stopped.
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    BattleWorld m_world{BattleWorld::Pixels::Unread};
    std::string m_folder;
    std::unique_ptr<localworld::LocalWorldServer> m_localWorld;
    int m_seq = 0;
};

TEST_F(ResultWorldRestartTest, AfterAWorldRestartMidBattleNextReachesTheLobby)
{
    SceneResult* result = FightThroughARestart();
    ASSERT_NE(nullptr, result);
    EXPECT_FALSE(result->IsSettledLocally()) << "the world settled the stage";
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(m_world.RunUntil([] { return BattleWorld::SceneIndex() == kLobbyScene; }, kResultFrames));
    EXPECT_EQ(1u, LogLinesWith("POST /gs/game_result_item.php 200").size());
    EXPECT_EQ(std::vector<std::string>{}, LogLinesWith("refused"));
    const std::optional<localworld::StageRecord> stage = StoredStage();
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ(1, stage->clearCount);
}

TEST_F(ResultWorldRestartTest, AWorldThatLostTheLogInHasTheResultSettledOnTheDeviceAndTheScreenLeavesToLogInAgain)
{
    SceneResult* result = FightThroughARestart([](localworld::WorldStore& store) {
        store.RemoveLoginsEndedBy(localworld::LoginKind::Game, std::numeric_limits<int64_t>::max());
    });
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->IsSettledLocally());
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetPendingBattleResultCount());
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetLeftTo() != -1; }, kResultFrames));
    EXPECT_EQ(SceneResult::kStartupScene, result->GetLeftTo());
    EXPECT_EQ(std::vector<std::string>{"POST /gs/game_result_info.php 200 refused: the log-in has ended"},
              LogLinesWith("refused"));
}

} // namespace
