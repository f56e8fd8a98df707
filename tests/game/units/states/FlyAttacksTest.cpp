/*
 * Tests the attack states of flyers and the rewards that an enemy leaves. The attack tests put a
 * flyer above an enemy walker, enter the state directly and then watch hit points, animations,
 * shots or removed units as frames run. The reward tests skip the attack: they prepare the drop
 * parameters and an enemy, call the static DropRewards and read the piles that appear in layer 0.
 * Drop parameters and play time sit in shared singletons, so a test sets what it depends on before
 * the rewards are dropped.
 */
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitItem.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/attacks/StateAttackDive.h"
#include "game/units/states/attacks/StateAttackDrop.h"
#include "game/units/states/attacks/StateAttackEat.h"
#include "game/units/states/attacks/StateAttackFlyThrow.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFlyerId = 8;

class FlyAttacksTest : public testing::Test {
  protected:
    void SetUp() override { m_bed.AddGround(0, kGroundY, 2000, kGroundY); }

    // An allied flyer of `attackType` past its entrance, above an enemy walker.
    UnitCharacter* Flyer(int attackType, UnitCharacter** target)
    {
        *target = m_bed.Add(12, 420, kGroundY, true);
        UnitCharacter* flyer = m_bed.Add(kFlyerId, 400, kGroundY - 150, false);
        // The type is overridden for this unit before the entrance frames run, so the same flyer
        // id can serve for diving (2) and eating (5).
        flyer->GetStats()->attackType = static_cast<int16_t>(attackType);
        m_bed.Frames(70);
        return flyer;
    }

    template <class T> int Count(int layer)
    {
        int count = 0;
        for (int i = 0; i < m_bed.Scene().GetObjectCount(layer); ++i)
            count += dynamic_cast<T*>(m_bed.Scene().GetObject(layer, i)) ? 1 : 0;
        return count;
    }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(FlyAttacksTest, ADiverHitsEachUnitOncePerDiveAndRisesBackAfterTheDive)
{
    UnitCharacter* target = nullptr;
    UnitCharacter* diver = Flyer(2, &target);
    target->SetHp(100000, 100000);
    // A static body is not moved by forces or hits, so the target stays in place; its 100000 hit
    // points keep it alive through the dive.
    target->GetPhysicsBody()->SetType(b2_staticBody);
    diver->AddTouchingUnit(target);
    diver->GetFSM()->ChangeState(StateAttackDive::Instance());
    int hpBeforeDive = -1;
    int frames = 0;
    // Both loops share one budget of 300 frames: whatever the wait for the dive uses is missing
    // for the dive itself.
    while (frames++ < 300 && !diver->IsDiving())
        m_bed.Frame();
    ASSERT_TRUE(diver->IsDiving());
    hpBeforeDive = target->GetHp();
    while (frames++ < 300 && diver->IsDiving())
        m_bed.Frame();
    const int lost = hpBeforeDive - target->GetHp();
    EXPECT_GT(lost, 0) << "the dive reaches its target";
    EXPECT_LE(lost, 10) << "one hit (at most 10) however many frames the diver touches it";
    ASSERT_EQ(1, diver->GetAnimation()) << "rising";
    double rise = 0.0;
    while (diver->GetAnimation() == 1 && rise < 2.0) {
        m_bed.Frame();
        rise += testsupport::CharacterTestBed::kFrame;
    }
    EXPECT_NEAR(0.35, rise, 0.05);
}

TEST_F(FlyAttacksTest, ADiverWithoutATargetAfterItsRiseFliesOn)
{
    UnitCharacter* target = nullptr;
    UnitCharacter* diver = Flyer(2, &target);
    diver->GetFSM()->ChangeState(StateAttackDive::Instance());
    target->SetAlive(false);
    m_bed.Frames(120);
    EXPECT_EQ(StateMoveFly::Instance(), diver->GetFSM()->GetCurrentState());
    EXPECT_FALSE(diver->IsDiving());
}

TEST_F(FlyAttacksTest, DropAndFlyThrowMakeTheSameShotsAtTheSameTimes)
{
    std::vector<int> shotsAt[2];
    State<UnitCharacter>* states[2] = {StateAttackFlyThrow::Instance(), StateAttackDrop::Instance()};
    for (int s = 0; s < 2; ++s) {
        // A fresh bed for each state gives both throwers the same start, so the frame numbers of
        // the two runs can be compared directly.
        testsupport::CharacterTestBed bed;
        bed.AddGround(0, kGroundY, 2000, kGroundY);
        UnitCharacter* target = bed.Add(12, 420, kGroundY, true);
        UnitCharacter* thrower = bed.Add(kFlyerId, 400, kGroundY - 150, false);
        bed.Frames(70);
        thrower->AddTouchingUnit(target);
        thrower->GetFSM()->ChangeState(states[s]);
        int before = 0;
        for (int frame = 0; frame < 240; ++frame) {
            bed.Frame();
            int shots = 0;
            for (int i = 0; i < bed.Scene().GetObjectCount(0); ++i)
                shots += dynamic_cast<UnitBullet*>(bed.Scene().GetObject(0, i)) ? 1 : 0;
            // Only a rise in the count marks a shot. Bullets that leave the scene lower it, and
            // the lower count then becomes the base for the next comparison.
            if (shots > before)
                shotsAt[s].push_back(frame);
            before = shots;
        }
    }
    // Two runs without any shot would compare equal, so at least one shot is required first.
    EXPECT_FALSE(shotsAt[0].empty());
    EXPECT_EQ(shotsAt[0], shotsAt[1]);
}

TEST_F(FlyAttacksTest, ASwallowedEnemyVanishesWithoutDeathAndDropsItsRewards)
{
    CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(12);
    record->blueDropChance = 1000;
    record->itemDropChance = 0;
    StageRecord stage;
    stage.blueMinimum = 30;
    stage.blueMaximum = 30;
    StageMapData::GetInstance()->SetDropParameters(stage);
    UnitCharacter* target = nullptr;
    UnitCharacter* eater = Flyer(5, &target);
    eater->AddTouchingUnit(target);
    eater->GetFSM()->ChangeState(StateAttackEat::Instance());
    for (int frame = 0; frame < 240 && m_bed.Scene().Holds(target); ++frame)
        m_bed.Frame();
    // The swallowed target is swept; the pile stays.
    EXPECT_EQ(1, Count<UnitItem>(0));
    EXPECT_EQ(0, Count<UnitCharacter>(1)) << "removed at once, no death state";
}

class DropRewardsTest : public FlyAttacksTest {
  protected:
    // Enemy 12 with that drop bonus code, whose drops are `blue` and, with `item`, an item.
    UnitCharacter* Dropper(int bonusCode, int blue, bool item)
    {
        CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(12);
        record->blueDropChance = 1000;
        record->itemDropChance = item ? 1000 : 0;
        StageRecord stage;
        stage.blueMinimum = blue;
        stage.blueMaximum = blue;
        stage.dropWeight1 = 1;
        StageMapData::GetInstance()->SetDropParameters(stage);
        UnitCharacter* enemy = m_bed.Add(12, 600, kGroundY, true);
        StageWaveRecord entry;
        entry.strengthCode = 101010;
        entry.dropBonusCode = bonusCode;
        enemy->ApplyStatScale(entry);
        return enemy;
    }

    // The blue piles of layer 0 from `first` on.
    std::vector<int> Piles(int first = 0)
    {
        std::vector<int> piles;
        for (int i = first; i < m_bed.Scene().GetObjectCount(0); ++i) {
            auto* item = dynamic_cast<UnitItem*>(m_bed.Scene().GetObject(0, i));
            // A pile is a UnitItem without an item in it, so dropped items are left out of the
            // list.
            if (item && !item->GetItem())
                piles.push_back(item->GetSouls());
        }
        return piles;
    }
};

TEST_F(DropRewardsTest, BlueComesInPiecesByMultiplierOrAmount)
{
    struct Case {
        int bonusCode;
        int roll;
        std::vector<int> piles;
    };
    // Code 20000 turns a roll of 30 into ten piles of 6, 60 together, twice the roll. With code 0
    // the amount decides: 310 gives three pieces, 450 four and 149 one, matching the full
    // hundreds. Whole-number division drops the rest: 310 / 3 = 103 with 1 lost, 450 / 4 = 112
    // with 2 lost.
    const Case cases[] = {{20000, 30, std::vector<int>(10, 6)},
                          {0, 310, {103, 103, 103}},
                          {0, 149, {149}},
                          {0, 450, {112, 112, 112, 112}}};
    for (const Case& c : cases) {
        // Piles of earlier cases may still be in the layer, so reading starts at the count before
        // this drop.
        const int first = m_bed.Scene().GetObjectCount(0);
        StateAttackEat::DropRewards(Dropper(c.bonusCode, c.roll, false));
        EXPECT_EQ(c.piles, Piles(first)) << c.bonusCode << " " << c.roll;
    }
}

TEST_F(DropRewardsTest, NothingDropsAfterFifteenMinutesNorAtTheItemLimit)
{
    StageMapData* map = StageMapData::GetInstance();
    map->ResetPlayTime();
    // The play time starts at the reset and is brought up to the clock by UpdatePlayTime, so the
    // order is reset, clock, update.
    m_bed.Clock().Frame(900.0);
    map->UpdatePlayTime();
    StateAttackEat::DropRewards(Dropper(0, 30, false));
    EXPECT_TRUE(Piles().empty()) << "after 900 s";

    // The time is reset first; otherwise the time limit alone would stop the drops and the item
    // limit would go untested.
    map->ResetPlayTime();
    UserDataManager* user = UserDataManager::GetInstance();
    user->ResetDroppedItemCount();
    while (user->GetDroppedItemCount() < user->GetDroppedItemLimit())
        user->CountDroppedItem();
    StateAttackEat::DropRewards(Dropper(0, 30, true));
    EXPECT_EQ(0, m_bed.Scene().GetObjectCount(0)) << "at the limit neither item nor blue";
}

} // namespace
