// The defence battle: built for a defence-type stage, a fixed unzoomed view, friendly waves
// only on defence-type stages with one notice, enemies dropping at random places within the
// map, the intro's single wave request, and the end: won once the waves are spent and no
// enemy is left, lost with the player's base, the base's hit points kept for the result.

#include "engine/platform/system/VtRand.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGameDefenceMode.h"
#include "game/battle/hud/InterfaceGameDefenceMode.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateDrop.h"
#include "game/units/states/StateMoveWalk.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>

#include <cmath>
#include <deque>
#include <ostream>

namespace {

using testsupport::MinimumGameData;

// Most tests here play the defence stage into the fight through the fixture's helper, then shape
// that running battle and step frames until a count or phase changes. The wave list, player data
// and random source are shared beyond one test, so the stage's own waves are cleared where they
// would disturb a count or an ending, and only after the battle has started. Triggers or units put
// in afterwards are then the sole cause of what is measured. Map and table changes go the other
// way: they come before the start.
constexpr const char* kDefenceJoinNotice = "Friends join the defence";

class DefenceBattleTest : public BattleSceneTest {
  protected:
    void TearDown() override
    {
        // The random source and the defence flag outlive the fixture, so both are put back here
        // for the next test, even when an assertion has ended this one early.
        VtRand_SetSource({});
        UserDataManager::GetInstance()->SetDefenceMode(false);
    }

    // The defence stage played into the fight.
    SceneGameDefenceMode* Defend()
    {
        SceneGame* battle = PlayStage(MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. Callers must check for null, which also stands for a battle that did not reach
        // the fight or is not a defence scene.
        EXPECT_NE(nullptr, battle);
        if (!battle || !RunToFighting())
            return nullptr;
        return dynamic_cast<SceneGameDefenceMode*>(battle);
    }

    // A timed trigger of that id firing from `start` seconds of play on, `times` times 0.2 s apart.
    static void AddTrigger(int id, int times, double start = 0.0)
    {
        // Id and count are narrowed to 16 bits below, so both must fit that range. Three firings
        // from 0 s fall at 0, 0.2 and 0.4 s.
        StageWaveRecord wave;
        wave.startTime = start;
        wave.enemyCharacter = static_cast<int16_t>(id);
        wave.strengthCode = 101010;
        wave.repeatLimit = static_cast<int16_t>(times);
        wave.interval = 0.2;
        StageMapData::GetInstance()->AddWave(wave);
    }

    // Puts an enemy straight into the layer without a wave, so it counts as an enemy left while
    // the wave list stays empty. Its zero speed keeps it from walking off during the wait.
    static UnitCharacter* PlaceEnemy(SceneGame* battle, double x)
    {
        SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
        auto* unit = new UnitCharacter(battle, sprite, kFirstEnemy, static_cast<float>(x), 370.0f, 1, 1, 0);
        unit->SetMoveSpeed(0.0, 0.0);
        battle->AddObject(kEnemyLayer, unit);
        return unit;
    }

    static int Notices()
    {
        int notices = 0;
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
            notices += popup.text == kDefenceJoinNotice && popup.type == kPopupAutoText ? 1 : 0;
        return notices;
    }

    // A fraction of a frame is cut off, so the run can be slightly shorter than asked.
    void RunSeconds(double seconds) { m_world.Frames(static_cast<int>(seconds * kFramesPerSecond)); }
};

TEST_F(DefenceBattleTest, ADefenceStageIsFoughtWithAFixedUnzoomedView)
{
    SceneGameDefenceMode* battle = Defend();
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ(1, battle->GetBattleMode());
    ASSERT_NE(nullptr, dynamic_cast<InterfaceGameDefenceMode*>(battle->GetHud()));
    GameCamera* camera = GameCamera::GetInstance();
    m_world.Frame();
    EXPECT_EQ(SceneGameDefenceMode::kViewOffsetX, battle->GetDrawOffsetX());
    EXPECT_FLOAT_EQ(1.0f, camera->GetZoom());

    // A skill that zooms out still runs its zoom, from 1 to 1, and the view stays.
    battle->UseHeroSkill(0);
    // Checked on every frame, because a zoom that went out and came back within the two seconds
    // would pass a single check at the end.
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
        m_world.Frame();
        ASSERT_FLOAT_EQ(1.0f, camera->GetZoom()) << frame;
        ASSERT_EQ(SceneGameDefenceMode::kViewOffsetX, battle->GetDrawOffsetX()) << frame;
    }
}

struct FriendWaveCase {
    const char* name;
    bool defenceStage;
    // The rise over the count taken before the trigger, not a total.
    int summons;
    int notices;
};

// gtest finds this by argument-dependent lookup and shows the name in its output; without it the
// struct would be printed as raw bytes.
void PrintTo(const FriendWaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefenceFriendWaveTest : public DefenceBattleTest, public ::testing::WithParamInterface<FriendWaveCase> {};

TEST_P(DefenceFriendWaveTest, ArmyWavesComeOnlyOnADefenceStageWithOneNotice)
{
    m_world.OverrideText("letgo_friends", kDefenceJoinNotice);
    if (!GetParam().defenceStage) {
        // The lobby's defence mode on a stage of another type.
        AddStage(1, 9);
        // Set before the battle is created, so that this stage too gets the defence scene. Both
        // cases then differ in stage type alone.
        UserDataManager::GetInstance()->SetDefenceMode(true);
    }
    SceneGame* battle = GetParam().defenceStage ? Defend() : PlayStage(1, 9);
    ASSERT_NE(nullptr, dynamic_cast<SceneGameDefenceMode*>(battle));
    ASSERT_TRUE(RunToFighting());
    StageMapData::GetInstance()->ClearWaves();
    // Read after the stage's own waves are gone and before the trigger, which has all three
    // firings behind it when the 1.5 s end.
    const int summons = battle->GetSummonCount();
    AddTrigger(0, 3);
    RunSeconds(1.5);
    EXPECT_EQ(summons + GetParam().summons, battle->GetSummonCount());
    EXPECT_EQ(GetParam().notices, Notices());
}

INSTANTIATE_TEST_SUITE_P(DefenceBattle, DefenceFriendWaveTest,
                         ::testing::Values(FriendWaveCase{"defence-type stage", true, 3, 1},
                                           FriendWaveCase{"other stage", false, 0, 0}));

TEST_F(DefenceBattleTest, EnemiesDropWithinTheMapDrawingAgainWhenPastItsEnd)
{
    struct DropCase {
        int width;
        std::deque<int> draws;
        int x;
    };
    // On a map 800 wide, a draw of 100 gives 300 + 100 = 400. A draw of 600 gives 900, past the
    // end, so 700 is drawn and wrapped into the 500 of room: 300 + 200 = 500.
    const DropCase cases[] = {
        {800, {100}, 400},
        {800, {600, 700}, 300 + 700 % 500},
        {1200, {658}, 958},
        // No room past the first drop x.
        {300, {600}, 300},
        {200, {600}, 300},
    };
    for (const DropCase& c : cases) {
        // Shared, because the source holds its own copy of the lambda while the test still has to
        // see which draws are left. The case's list stays whole for the failure text.
        auto draws = std::make_shared<std::deque<int>>(c.draws);
        VtRand_SetSource([draws] {
            const int r = draws->front();
            draws->pop_front();
            return r;
        });
        EXPECT_EQ(c.x, SceneGameDefenceMode::DropX(c.width)) << c.width << " first " << c.draws.front();
        // Proves the number of draws as well as the result: with no room, one draw is taken and no
        // second, whose remainder by a width of 0 would be undefined.
        EXPECT_TRUE(draws->empty()) << c.width << " first " << c.draws.front();
    }
    // The last script is used up, and a draw by the battle below would read the front of an empty
    // deque.
    VtRand_SetSource({});

    SceneGameDefenceMode* battle = Defend();
    ASSERT_NE(nullptr, battle);
    StageMapData::GetInstance()->ClearWaves();
    const int enemies = battle->GetObjectCount(kEnemyLayer);
    AddTrigger(kFirstEnemy, 1);
    ASSERT_TRUE(m_world.RunUntil([&] { return battle->GetObjectCount(kEnemyLayer) > enemies; }, kFramesPerSecond));
    // The count before the drop is the index of the newcomer, as it joins at the end of the layer.
    // Stopping on the first frame it appears catches it still dropping.
    auto* dropped = static_cast<UnitCharacter*>(battle->GetObject(kEnemyLayer, enemies));
    EXPECT_EQ(kFirstEnemy, dropped->GetId());
    EXPECT_GE(dropped->GetPosition().x, SceneGameDefenceMode::kFirstDropX);
    EXPECT_LE(dropped->GetPosition().x, StageMapData::GetInstance()->GetMapWidth());
    EXPECT_EQ(StateDrop::Instance(), dropped->GetFSM()->GetCurrentState());
}

TEST_F(DefenceBattleTest, SpentWavesWinOnlyOnceTheLastEnemyIsGone)
{
    SceneGameDefenceMode* battle = Defend();
    ASSERT_NE(nullptr, battle);
    StageMapData::GetInstance()->ClearWaves();
    // No frame may run between clearing the waves and this, or the battle would have neither waves
    // nor enemies and could be won already.
    UnitCharacter* enemy = PlaceEnemy(battle, 1100);
    RunSeconds(3.0);
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase()) << "one enemy is left";
    enemy->SetAlive(false);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetBattlePhase() == SceneGame::kEnding; }, 30));
    const BattleRecord* record = UserDataManager::GetInstance()->GetBattle();
    EXPECT_EQ(battle->GetDefenceHud()->GetBaseMaxHp(), record->defenceMaxHp);
    EXPECT_EQ(battle->GetDefenceHud()->GetBaseHp(), record->defenceHp);
    // Keeps the two comparisons above from passing on values that are all zero.
    EXPECT_GT(record->defenceMaxHp, 0);
}

TEST_F(DefenceBattleTest, TheBaseDestroyedLosesAtOnceWhileTheHeroLives)
{
    SceneGameDefenceMode* battle = Defend();
    ASSERT_NE(nullptr, battle);
    UnitBox2dObject* base = battle->GetTerrain()->GetPlayerBaseUnit();
    ASSERT_NE(nullptr, base);
    base->TakeDamage(base->GetHp(), false, nullptr, true);
    // The terrain is asked anew each frame; the pointer taken earlier must not be used once the
    // base is gone.
    ASSERT_TRUE(
        m_world.RunUntil([battle] { return !battle->GetTerrain()->GetPlayerBaseUnit(); }, 5 * kFramesPerSecond));
    // Leans on the order of the phases: one later than the loss passes too, and the next check
    // rules out a win.
    EXPECT_GE(battle->GetBattlePhase(), SceneGame::kLost);
    EXPECT_NE(SceneGame::kWon, battle->GetBattlePhase());
    UnitCharacter* hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    m_world.Frame();
    EXPECT_EQ(0, UserDataManager::GetInstance()->GetBattle()->defenceHp);

    // Without the base to hold them near, walkers are pushed as in a stage battle.
    b2Body* body = hero->GetPhysicsBody();
    // Starting from rest, any speed found afterwards comes from the walk call. Its direction is
    // left open.
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    StateMoveWalk::Walk(hero, 1.0f);
    EXPECT_GT(std::fabs(body->GetLinearVelocity().x), 0.0f);
}

// The first wave row brings one enemy here; the intro asks for it once, at the enemy base's
// spawn point, on ground wide enough to hold it.
TEST_F(DefenceBattleTest, TheIntroAsksForTheFirstWaveRowOnce)
{
    testsupport::MapFileWriter wide;
    // The enemy is expected at x 3050, so the ground has to reach beyond that.
    wide.SetSize(3200, 480);
    wide.Add(testsupport::MapFileWriter::GroundPiece(0, 400, 3200, 0))
        .Add(testsupport::MapFileWriter::PlayerBase(150, 380))
        .Add(testsupport::MapFileWriter::EnemyBase(1050, 380));
    WriteMap(
        wide,
        StageTable::GetInstance()->FindStage(MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage)->mapName);
    InfiniteWaveEntry row;
    row.a = 1;
    row.values[0] = 1;
    // Replaces the table's rows before the battle starts, leaving this one for the intro to ask
    // for.
    GameDataTable::GetInstance()->GetInfiniteModeTable()->SetWaveEntries({row});
    SceneGameDefenceMode* battle = Defend();
    ASSERT_NE(nullptr, battle);
    StageMapData::GetInstance()->ClearWaves();
    // A wave far ahead keeps the battle open.
    AddTrigger(kFirstEnemy, 1, 600.0);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetWavesFired() == 1; }, 3 * kFramesPerSecond));
    EXPECT_EQ(0, battle->GetWaveCounter());
    ASSERT_EQ(1, battle->GetObjectCount(kEnemyLayer));
    EXPECT_NEAR(3000 + 50, battle->GetObject(kEnemyLayer, 0)->GetPosition().x, 1.0);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetDefenceHud()->IsIntroDone(); }, 3 * kFramesPerSecond));
    // Time for a second request to show itself after the intro has ended; the count must still be
    // 1.
    RunSeconds(3.0);
    EXPECT_EQ(1, battle->GetWavesFired());
}

} // namespace
