/*
 * Checks the collections the player data keeps in memory: items by kind, bag pages, incoming
 * items, pets, battle counters, stage clears and achievement marks. A test starts from a freshly
 * initialised player, fills a collection through Player() and reads it back by position or by
 * sequence number. Some operations reach further and are checked there too: selecting a pet
 * updates the social user and the soft data, and placing incoming items saves the player data.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The sort value goes into itemLevel, which orders the list. Page and slot default to -1, an item
// without a place in the bag.
ItemData Item(int32_t sequence, int16_t sortValue, int8_t page = -1, int16_t slot = -1)
{
    ItemData item;
    item.databaseSequenceNumber = sequence;
    item.itemLevel = sortValue;
    item.bagNumber = page;
    item.bagSlot = slot;
    return item;
}

class UserDataCollectionsTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override { UserDataManager::Initialize(); }
};

// The last valid indexes are 10 for skills and 11 for armies. Indexes outside the range, and an
// item kind that isn't there, give null instead of a neighbouring slot.
TEST_F(UserDataCollectionsTest, SlotGettersStopAtTheirCounts)
{
    EXPECT_NE(nullptr, Player()->GetSkill(10));
    EXPECT_EQ(nullptr, Player()->GetSkill(11));
    EXPECT_NE(nullptr, Player()->GetArmy(11));
    EXPECT_EQ(nullptr, Player()->GetArmy(12));
    EXPECT_EQ(nullptr, Player()->GetArmy(-1));
    EXPECT_EQ(nullptr, Player()->GetItem(7, 0));
}

TEST_F(UserDataCollectionsTest, ItemsKeepTheirSortOrderAndEqualValuesTheirArrival)
{
    // Levels 5, 3 and 5 arrive as items 1, 2 and 3. Ascending order puts item 2 first, and items 1
    // and 3 keep their arrival order, which gives 2, 1, 3. The second argument becomes newFlag.
    Player()->AddItem(Item(1, 5), false);
    Player()->AddItem(Item(2, 3), true);
    Player()->AddItem(Item(3, 5), false);
    std::vector<int32_t> order;
    for (int n = 0; n < Player()->GetItemCountOfKind(0); ++n)
        order.push_back(Player()->GetItem(0, n)->databaseSequenceNumber);
    EXPECT_EQ((std::vector<int32_t>{2, 1, 3}), order);
    EXPECT_EQ(1, Player()->GetItem(0, 0)->newFlag);
    // Comparing pointers shows that both lookups reach the same stored item and not a copy.
    EXPECT_EQ(Player()->GetItem(0, 2), Player()->FindItemBySeq(3));

    // Removal hands ownership to the caller, so the item outlives its place in the list.
    std::unique_ptr<ItemData> taken = Player()->RemoveItemBySeq(1);
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(2, Player()->GetItemCount());
}

TEST_F(UserDataCollectionsTest, ItemsTakeTheirPropertyLimitAndOptionNames)
{
    // An item finds its property by kind and index. Item 1 with index 5 gets the limit 9 and a
    // name made of an option word and the property name.
    ItemProperty property;
    property.kind = 0;
    property.index = 5;
    property.upgradeLimit = 9;
    property.optionRange1Minimum = 5;
    property.optionRange1Maximum = 9;
    std::strcpy(property.name, "Sword");
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
    ItemData item = Item(1, 0);
    item.itemIndex = 5;
    item.grade = 2;
    item.option1Type = 1;
    item.option1Value = 10;
    Player()->AddItem(item, false);
    // No property has index 6, so refreshing must leave this item's name alone.
    ItemData unknown = Item(2, 0);
    unknown.itemIndex = 6;
    std::strcpy(unknown.name, "kept");
    Player()->AddItem(unknown, false);

    Player()->RefreshItemNames();
    EXPECT_EQ(9, Player()->FindItemBySeq(1)->upgradeLimit);
    EXPECT_STREQ("\xea\xb0\x95\xeb\xa0\xa5\xed\x95\x9c Sword", Player()->FindItemBySeq(1)->name);
    EXPECT_STREQ("kept", Player()->FindItemBySeq(2)->name);
}

TEST_F(UserDataCollectionsTest, BattleCountersKeepTheirLimits)
{
    Player()->BeginBattle(0, 0);
    // 150000 is cut to the upper limit of 99999.
    Player()->AddBattleBlue(150000);
    EXPECT_EQ(99999, Player()->GetBattleBlue());

    Player()->AddBattleDamage(30);
    // 30 - 50 would be -20; the total stops at 0.
    Player()->AddBattleDamage(-50);
    EXPECT_EQ(0, Player()->GetBattleDamage());
    // Once the battle is not running, both damage counters ignore further additions.
    Player()->SetBattleRunning(false);
    Player()->AddBattleDamage(30);
    Player()->AddSkillDamage(30);
    EXPECT_EQ(0, Player()->GetBattleDamage());
    EXPECT_EQ(0, Player()->GetSkillDamage());
}

TEST_F(UserDataCollectionsTest, SelectingNoPetClearsTheSelection)
{
    testsupport::SetOwnSocialUser("42", 3);
    PetRecord pet;
    pet.petType = 3;
    pet.selected = 1;
    Player()->SetPet(pet);
    EXPECT_TRUE(Player()->SelectPet(3));
    EXPECT_EQ(3, SocialManager::GetInstance()->GetMyUser()->m_shPetType);

    // Selecting type 0 returns false but still takes effect: the player's selection becomes 0 and
    // the social user shows -1. Type 4, tried at the end, is a pet the player doesn't have.
    EXPECT_FALSE(Player()->SelectPet(0));
    EXPECT_EQ(-1, SocialManager::GetInstance()->GetMyUser()->m_shPetType);
    EXPECT_EQ(0, Player()->GetSelectedPetType());
    EXPECT_EQ(nullptr, Player()->GetSelectedPet());
    EXPECT_TRUE(SaveFileExists("rx_softdata.dat"));
    EXPECT_FALSE(Player()->SelectPet(4));
}

TEST_F(UserDataCollectionsTest, IncomingItemsFillEveryFreePositionOfEveryPage)
{
    // Every initialisation appends a bag page: pages 0 and 1.
    UserDataManager::Initialize();
    // Items sit in slots 0 and 2 of page 0, which leaves slot 1 there and slots 0 and 1 of page 1:
    // three places for four incoming items. Number 13 has to keep waiting.
    Player()->GetInventory(0)->capacity = 3;
    Player()->GetInventory(1)->capacity = 2;
    Player()->AddItem(Item(1, 0, 0, 0), false);
    Player()->AddItem(Item(2, 0, 0, 2), false);
    for (int32_t sequence : {10, 11, 12, 13})
        Player()->AddIncomingItem(Item(sequence, 0));

    Player()->PlaceIncomingItems();
    // Page and slot, indexed by sequence number minus 10, in the order the free places are filled.
    const std::pair<int, int> expected[] = {{0, 1}, {1, 0}, {1, 1}};
    for (int32_t sequence : {10, 11, 12}) {
        const ItemData* placed = Player()->FindItemBySeq(sequence);
        ASSERT_NE(nullptr, placed) << sequence;
        EXPECT_EQ(expected[sequence - 10].first, placed->bagNumber) << sequence;
        EXPECT_EQ(expected[sequence - 10].second, placed->bagSlot) << sequence;
        EXPECT_EQ(1, placed->newFlag);
    }
    EXPECT_EQ(1, Player()->GetIncomingItemCount());
    EXPECT_NE(nullptr, Player()->FindIncomingItemBySeq(13));
    EXPECT_TRUE(SaveFileExists("rx_private_data.dat"));
}

TEST_F(UserDataCollectionsTest, BattleGainsAreScaledByTheStageRewardFactorRoundingUp)
{
    // The stage record, its map file and the progress must be in place before LoadMap(0, 0), and
    // the map must be loaded before the battle begins, since the reward factor depends on the
    // stage.
    StageRecord stage;
    stage.mapName = "stage_0_0";
    StageTable::GetInstance()->AddStage(&stage);
    std::string error;
    ASSERT_TRUE(testsupport::MapFileWriter::StandardMap().WriteInto(SaveFolder(), "stage_0_0", &error)) << error;
    StageProgress progress;
    progress.clearCount = 1;
    Player()->SetStageInfo(progress);
    ASSERT_TRUE(StageMapData::GetInstance()->LoadMap(0, 0));

    Player()->BeginBattle(0, 0);
    Player()->AddBattleExp(7);
    Player()->AddBattleExp(-7);
    Player()->AddBattleSecondGain(1);
    // The gain of 7 is scaled and rounded up to 6, and the following -7 takes nothing away. A gain
    // of 1 stays 1 because rounding up keeps small gains from vanishing.
    EXPECT_EQ(6, Player()->GetBattle()->exp);
    EXPECT_EQ(1, Player()->GetBattle()->secondGain);
    // The stage info with clearCount 1 also set the clear bit of stage 0 in world 0.
    EXPECT_EQ(1u, Player()->GetWorldClearBits(0));
}

TEST_F(UserDataCollectionsTest, AchievementMarksStopAtSixtyFour)
{
    // Marking an achievement as rewarded marks it as done too. 63 is the last mark; later indexes
    // are ignored on writing and read as false.
    Player()->SetAchievementRewarded(63, false);
    Player()->SetAchievementDone(64, false);
    EXPECT_TRUE(Player()->IsAchievementDone(63));
    EXPECT_TRUE(Player()->IsAchievementRewarded(63));
    EXPECT_FALSE(Player()->IsAchievementDone(64));
    EXPECT_FALSE(Player()->IsAchievementRewarded(200));

    // The last counter is 23; increasing 24 has no effect and it reads as 0.
    Player()->IncreaseAchievementCounter(23);
    Player()->IncreaseAchievementCounter(24);
    EXPECT_EQ(1, Player()->GetAchievementCounter(23));
    EXPECT_EQ(0, Player()->GetAchievementCounter(24));
}

} // namespace
