// The battle's soul payment: the request's parameters on a loopback fake, and the payment
// on the local data when the server cannot be reached.

#include "game/battle/SceneGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "tests/support/battle/BattleWorld.h"
#include "tests/support/net/GameServerFake.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::BattleWorld;
using testsupport::FakeRequestRecord;

constexpr int kResultScene = 6;
constexpr int kLoadingFrames = 60;
const char* const kNoServer = "http://127.0.0.1:9/gs/";

class BattleRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_world.Prepare(&error)) << error;
    }

    void StartWalkover()
    {
        ASSERT_TRUE(BattleWorld::LoadMap(1, 0));
        m_world.Start();
        ASSERT_NE(nullptr, BattleWorld::Battle());
    }

    BattleWorld m_world;
};

TEST_F(BattleRequestsTest, UseSoulCarriesThePlayerAndStageAndTakesTheRepliedSouls)
{
    testsupport::GameServerFake fake;
    fake.AnswerBattle(1, 0);
    BattleWorld::UseServer(fake.Server().GameBase());
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetUserSeq(42);
    user->SetEmail("a&b=c#%@x");
    StartWalkover();
    ASSERT_TRUE(m_world.RunUntil([] { return BattleWorld::SceneIndex() == kResultScene; }, 3000));

    const std::vector<FakeRequestRecord> requests = fake.Server().Requests();
    ASSERT_FALSE(requests.empty());
    const FakeRequestRecord& useSoul = requests.front();
    EXPECT_EQ("use_soul_for_game", useSoul.script);
    EXPECT_EQ("42", useSoul.params.at("seq"));
    EXPECT_EQ("a&b=c#%@x", useSoul.params.at("email"));
    EXPECT_EQ("1", useSoul.params.at("world"));
    EXPECT_EQ("0", useSoul.params.at("stage"));
    EXPECT_EQ(BattleWorld::kSoul - 1, user->GetPlayerValues()->soul);
}

struct OfflineSoulCase {
    int price;
    int soul;
    int bonus;
    int soulAfter;
    int bonusAfter;
    bool starts;
};

void PrintTo(const OfflineSoulCase& c, std::ostream* out)
{
    *out << "price " << c.price << ", soul " << c.soul << " + bonus " << c.bonus;
}

class OfflineSoulTest : public BattleRequestsTest, public ::testing::WithParamInterface<OfflineSoulCase> {};

TEST_P(OfflineSoulTest, BonusSoulsArePaidFirstAndAShortfallSpendsNothing)
{
    const OfflineSoulCase& c = GetParam();
    BattleWorld::UseServer(kNoServer);
    StageTable::GetInstance()->FindStage(1, 0)->soulCost = static_cast<uint8_t>(c.price);
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetSoul(c.soul, c.bonus, 5, -1);
    StartWalkover();
    m_world.Frames(kLoadingFrames);
    EXPECT_EQ(c.soulAfter, user->GetPlayerValues()->soul);
    EXPECT_EQ(c.bonusAfter, user->GetPlayerValues()->bonusSoul);
    ASSERT_NE(nullptr, BattleWorld::Battle());
    EXPECT_EQ(c.starts ? SceneGame::kPlaying : SceneGame::kLoading, BattleWorld::Battle()->GetState());
}

INSTANTIATE_TEST_SUITE_P(BattleRequests, OfflineSoulTest,
                         ::testing::Values(OfflineSoulCase{3, 2, 2, 1, 0, true}, OfflineSoulCase{3, 2, 5, 2, 2, true},
                                           OfflineSoulCase{3, 2, 0, 2, 0, false},
                                           OfflineSoulCase{1, 5, 0, 4, 0, true}));

} // namespace
