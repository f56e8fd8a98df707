// The defence battle's interface: full mana at the start, the base's face class by its share
// of hit points and the live score it multiplies, the wave marks ahead on the defence-time bar,
// and the intro banner, which on a defence-type stage ends without waiting for its darkening.

#include "game/battle/SceneGameDefenceMode.h"
#include "game/battle/hud/InterfaceGameDefenceMode.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitBox2dObject.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/tables/MinimumGameData.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace {

using testsupport::MinimumGameData;

constexpr int kWarningTrigger = 1;
constexpr int kDefenceStageType = 2;
constexpr int kMarkedStage = 8;

class DefenceHudTest : public BattleSceneTest {
  protected:
    void TearDown() override { UserDataManager::GetInstance()->SetDefenceMode(false); }

    // The defence battle of a stage, played into the fight.
    SceneGameDefenceMode* Defend(int stage)
    {
        SceneGame* battle = PlayStage(MinimumGameData::kDefenceWorld, stage);
        if (!battle || !RunToFighting())
            return nullptr;
        return dynamic_cast<SceneGameDefenceMode*>(battle);
    }

    // A defence-type stage whose warning waves come at these seconds.
    static void AddMarkedStage(const std::vector<double>& warnings)
    {
        AddStage(MinimumGameData::kDefenceWorld, kMarkedStage)->stageType = kDefenceStageType;
        for (double seconds : warnings)
            AddWave(kMarkedStage, kWarningTrigger, seconds);
    }

    static void AddWave(int stage, int kind, double seconds)
    {
        StageWaveRecord wave;
        wave.world = MinimumGameData::kDefenceWorld;
        wave.stage = static_cast<uint8_t>(stage);
        wave.enemyCharacter = 12;
        wave.triggerKind = static_cast<uint8_t>(kind);
        wave.repeatLimit = 1;
        wave.startTime = seconds;
        StageTable::GetInstance()->AddWave(&wave);
    }
};

TEST_F(DefenceHudTest, TheBattleStartsWithFullMana)
{
    SceneGameDefenceMode* battle = Defend(MinimumGameData::kDefenceStage);
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    EXPECT_EQ(hud->GetMaxMana(), hud->GetMana());
}

struct FaceCase {
    double share;
    int face;
};

std::ostream& operator<<(std::ostream& out, const FaceCase& c)
{
    return out << c.share;
}

TEST_F(DefenceHudTest, TheBasesShareOfHitPointsPicksItsFaceWhichMultipliesTheLiveScore)
{
    SceneGameDefenceMode* battle = Defend(MinimumGameData::kDefenceStage);
    ASSERT_NE(nullptr, battle);
    InterfaceGameDefenceMode* hud = battle->GetDefenceHud();
    UnitBox2dObject* base = battle->GetTerrain()->GetPlayerBaseUnit();
    ASSERT_NE(nullptr, base);
    const int maximum = base->GetMaxHp();
    ASSERT_EQ(maximum, hud->GetBaseMaxHp());
    ASSERT_EQ(0, maximum % 100);
    UserDataManager::GetInstance()->AddBattleDamage(1000 - UserDataManager::GetInstance()->GetBattleDamage());
    // Stage 3: 1000 damage weighs 1000 / 1000 x (3 x 5 + 5) = 20.
    const int weighted = 20;
    for (const FaceCase c :
         {FaceCase{1.0, 3}, FaceCase{0.7, 3}, FaceCase{0.69, 2}, FaceCase{0.3, 2}, FaceCase{0.29, 1}}) {
        base->SetHp(maximum, static_cast<int32_t>(std::lround(maximum * c.share)));
        hud->UpdateRival();
        EXPECT_EQ(static_cast<int>(std::lround(maximum * c.share)), hud->GetBaseHp()) << c;
        EXPECT_EQ(c.face, hud->GetFaceClass()) << c;
        EXPECT_EQ(weighted * c.face, hud->GetLiveScore()) << c;
    }
}

TEST_F(DefenceHudTest, WaveMarksStayUntilThePlayTimePassesThem)
{
    // The defence lasts 3 s, the time of its last warning wave.
    AddMarkedStage({1.0, 2.0, 3.0});
    SceneGameDefenceMode* battle = Defend(kMarkedStage);
    ASSERT_NE(nullptr, battle);
    InterfaceGameDefenceMode* hud = battle->GetDefenceHud();
    const auto marks = [hud] { return hud->GetWaveMarksAhead().size(); };
    EXPECT_EQ(3u, marks());
    const StageMapData* map = StageMapData::GetInstance();
    ASSERT_TRUE(m_world.RunUntil([map] { return map->GetPlayTime() > 1.05; }, 200));
    EXPECT_EQ(2u, marks());
    EXPECT_NEAR(map->GetPlayTime() / 3.0, hud->GetDefenceShare(), 0.02);
    ASSERT_TRUE(m_world.RunUntil([map] { return map->GetPlayTime() > 2.05; }, 200));
    EXPECT_EQ(1u, marks()) << "the last wave's mark at the end of the bar";
}

TEST_F(DefenceHudTest, ADefenceWithoutWaveTimesCountsAsPlayedThrough)
{
    AddMarkedStage({});
    SceneGameDefenceMode* battle = Defend(kMarkedStage);
    ASSERT_NE(nullptr, battle);
    EXPECT_DOUBLE_EQ(1.0, battle->GetDefenceHud()->GetDefenceShare());
    EXPECT_TRUE(battle->GetDefenceHud()->GetWaveMarksAhead().empty());
}

struct IntroCase {
    const char* name;
    bool defenceStage;
    double shortest;
    double longest;
};

void PrintTo(const IntroCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefenceIntroTest : public DefenceHudTest, public ::testing::WithParamInterface<IntroCase> {};

// The banner starts with the interface and slides in during the opening; its label is gone
// 1.65 s into the fight, its darkening 2.7 s in.
TEST_P(DefenceIntroTest, OnADefenceStageTheIntroEndsWithItsLabel)
{
    if (!GetParam().defenceStage) {
        // A stage of another type, kept open by a wave far ahead.
        AddStage(MinimumGameData::kDefenceWorld, 9);
        AddWave(9, 0, 600.0);
        UserDataManager::GetInstance()->SetDefenceMode(true);
    }
    SceneGameDefenceMode* battle = Defend(GetParam().defenceStage ? MinimumGameData::kDefenceStage : 9);
    ASSERT_NE(nullptr, battle);
    TimeManager* clock = TimeManager::GetInstance();
    const double start = clock->GetTotalTime();
    InterfaceGameDefenceMode* hud = battle->GetDefenceHud();
    ASSERT_FALSE(hud->IsIntroDone());
    ASSERT_TRUE(m_world.RunUntil([hud] { return hud->IsIntroDone(); }, 400));
    const double took = clock->GetTotalTime() - start;
    EXPECT_GE(took, GetParam().shortest);
    EXPECT_LE(took, GetParam().longest);
    EXPECT_FALSE(hud->IsWaveBannerRunning());
}

INSTANTIATE_TEST_SUITE_P(DefenceHud, DefenceIntroTest,
                         ::testing::Values(IntroCase{"defence-type stage", true, 1.6, 2.0},
                                           IntroCase{"lobby defence", false, 2.6, 3.1}));

} // namespace
