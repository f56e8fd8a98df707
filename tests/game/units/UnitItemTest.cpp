/*
 * Checks the items a unit drops: when a touch collects them, how they blink and vanish with age,
 * how much a pile holds and which way spilled ones fly. An enemy on a ground line serves as the
 * dropper, and also as the unit that touches the items. Age comes from moving the clock in one
 * step and then updating the item directly.
 */
#include "game/units/UnitItem.h"

#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/StageProgress.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

class UnitItemTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_bed.AddGround(0, kGroundY, 2000, kGroundY);
        m_dropper = m_bed.Add(12, 600, kGroundY, true);
        m_bed.Frames(70);
    }

    UnitItem* Drop(int blue, int parameter1 = 0, int parameter2 = 0)
    {
        // The scene takes the item over here, so tests that use Drop never delete it.
        auto* item = new UnitItem(&m_bed.Scene(), m_dropper, blue, 0, parameter1, parameter2);
        m_bed.Scene().AddObject(0, item);
        return item;
    }

    testsupport::CharacterTestBed m_bed;
    UnitCharacter* m_dropper = nullptr;
};

TEST_F(UnitItemTest, ATouchInTheFirstFrameIsCollectedOnTheNextUpdateButNotAfterTwentyFiveSeconds)
{
    UnitItem* early = Drop(10);
    // The touch comes before the item's first update and must not be lost: the update that follows
    // collects it.
    early->OnContact(m_dropper, true, false);
    early->Update();
    EXPECT_TRUE(early->IsCollected());

    UnitItem* late = Drop(10);
    m_bed.Clock().Frame(25.0);
    late->Update();
    late->OnContact(m_dropper, true, false);
    late->Update();
    EXPECT_FALSE(late->IsAlive());
    EXPECT_FALSE(late->IsCollected());
}

TEST_F(UnitItemTest, ALyingItemBlinksFasterBeforeItVanishes)
{
    struct Case {
        double age;
        bool visible;
    };
    // Each case drops a new item and ages it in one clock step, so the ages do not add up. The
    // pairs 12.8 and 12.9, 15.2 and 15.4, and 20.12 and 20.28 catch a shown and a hidden moment
    // while the item is still alive.
    const Case cases[] = {{9.95, true},  {12.8, true},  {12.9, false}, {15.2, true},
                          {15.4, false}, {20.12, true}, {20.28, false}};
    for (const Case& c : cases) {
        UnitItem* item = Drop(10);
        m_bed.Clock().Frame(c.age);
        item->Update();
        EXPECT_EQ(c.visible, item->IsVisible()) << c.age;
        EXPECT_TRUE(item->IsAlive()) << c.age;
    }
}

// A pile holds its blue times the stage's reward factor (by the clear count), rounded up.
TEST_F(UnitItemTest, APileHoldsItsBlueTimesTheRewardFactorRoundedUp)
{
    struct Case {
        int clears;
        int blue;
        int held;
    };
    // After one clear 10 becomes 8; at a factor of 0.8, 7 gives 5.6 and is held as 6. Rounding up
    // also keeps a pile of 1 from becoming empty.
    const Case cases[] = {{0, 10, 10}, {1, 10, 8}, {1, 7, 6}, {2, 1, 1}, {5, 10, 4}};
    for (const Case& c : cases) {
        StageProgress progress;
        progress.world = 0;
        progress.stage = 1;
        progress.clearCount = c.clears;
        UserDataManager::GetInstance()->SetStageInfo(progress);
        ASSERT_TRUE(StageMapData::GetInstance()->LoadMap(0, 1));
        EXPECT_EQ(c.held, Drop(c.blue)->GetSouls()) << c.clears << " clears, " << c.blue << " blue";
    }
}

TEST_F(UnitItemTest, SpilledItemsAlwaysFlyLeft)
{
    // A single throw could go left by chance, so the check is repeated.
    for (int i = 0; i < 20; ++i) {
        UnitItem* item = Drop(5, -1, -1);
        EXPECT_LT(item->GetPhysicsBody()->GetLinearVelocity().x, 0.0f) << i;
    }
}

TEST_F(UnitItemTest, AnItemRollWithoutCandidatesLeavesADeadUnitAndCountsTheDrop)
{
    UserDataManager* user = UserDataManager::GetInstance();
    const int counted = user->GetDroppedItemCount();
    // This item is made without Drop and never joins the scene, so the test deletes it itself.
    auto* item = new UnitItem(&m_bed.Scene(), m_dropper, 0, 2, 1, 5);
    EXPECT_FALSE(item->IsAlive());
    EXPECT_EQ(counted + 1, user->GetDroppedItemCount());
    EXPECT_EQ(nullptr, item->GetItem());
    delete item;
}

} // namespace
