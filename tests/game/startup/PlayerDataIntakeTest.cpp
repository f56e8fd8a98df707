/*
 * Runs start-up against fake servers and checks what the answer to the player-data request leaves
 * in the player, tutorial, social and stage-map state. A test queues an XmlReply under
 * "player_data_req", signs in as a guest, and reads the state once the scene index has left the
 * start-up scene. State that a test wants the intake to overwrite or keep is set before that run.
 * The second-intake helper replays start-up on the same driver, so it follows a first intake
 * within the same test.
 */
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/startup/SceneUpdate.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::GameServerFake;
using testsupport::MinimumGameData;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::XmlReply;
using PlayerKind = testsupport::GameServerFake::PlayerKind;

// Frame limit for a single wait, so a start-up that stalls fails its assertion instead of running
// on.
constexpr int kIntakeFrames = 900;

// Type and level are written as plain text without a check, so rows out of range can be built too.
// The character index 3 and the experience 40 are fixed, and the test looks for them in the
// accepted record.
XmlReply::Fields Pet(int type, int level)
{
    return {{"byPetCharacterIndex", "3"},
            {"byPetType", std::to_string(type)},
            {"byPetLevel", std::to_string(level)},
            {"nPetTotalExp", "40"}};
}

// Only the sequence number and the kind vary. The two option values differ (2 and 4), so reading 4
// as the second option's value also shows that the options were not swapped.
XmlReply::Fields Item(int seq, int kind)
{
    return {{"nItemDBSeq", std::to_string(seq)},
            {"byItemType", std::to_string(kind)},
            {"shItemIndex", "0"},
            {"byItemGrade", "2"},
            {"byUpgradeCount", "1"},
            {"shUpgradeValue", "3"},
            {"byOpt_1", "1"},
            {"byOpt_2", "3"},
            {"shOpt_Value_1", "2"},
            {"shOpt_Value_2", "4"}};
}

// World, stage and stars are what the mode rules are tested with; play time and clear count stay
// the same in every row.
XmlReply::Fields Stage(int world, int stage, int stars)
{
    return {{"worldindex", std::to_string(world)},
            {"stageindex", std::to_string(stage)},
            {"scorestar", std::to_string(stars)},
            {"playtime", "50"},
            {"clearcount", "1"}};
}

class PlayerDataIntake : public ::testing::Test {
  protected:
    // Patching is skipped and the archive list is empty, so the waits below cover sign-in and
    // intake rather than downloads.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(driver.SkipPatching(&error)) << error;
        servers.ListArchives({});
    }

    // Signs in as a guest; the player-data request is answered with `reply` once.
    void TakeIn(const XmlReply& reply)
    {
        // Queued before start-up runs, so the request that follows the sign-in finds this reply
        // waiting.
        servers.Server().QueueReply("player_data_req", reply);
        ASSERT_TRUE(driver.StartToLoginButtons(kIntakeFrames));
        ASSERT_TRUE(driver.SignInAsGuest());
        // Leaving the start-up scene is the sign that the intake is over; checks made earlier
        // could read half-filled state.
        ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() != kStartupScene; }, kIntakeFrames));
    }

    // Start-up runs again in the same process and takes in `reply`.
    void TakeInAgain(const XmlReply& reply)
    {
        servers.Server().QueueReply("player_data_req", reply);
        RXProjectSceneMain::ChangeScene(kStartupScene);
        // This wait has to come first. The scene is still the one the previous intake ended in, so
        // the next condition would hold at once and the checks would read the old state.
        ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() == kStartupScene; }, kIntakeFrames));
        ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() != kStartupScene; }, kIntakeFrames));
    }

    // Declared before `servers`, whose initializer reads the driver's directories; members are
    // built in declaration order.
    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// Types from 1 and levels 1-5 only; the table id is type x 5 + level + 44.
TEST_F(PlayerDataIntake, InvalidPetRowsAreLoggedAndSkipped)
{
    // Type 0 and level 6 are out of range. Type 256 is logged as 0, because only its low byte is
    // left, so it fails the same type check. Pet(1, 1) is the one row kept, with table id 1 x 5 +
    // 1 + 44 = 50.
    TakeIn(GameServerFake::PlayerDataReply().Rows("PetData", "data", {Pet(0, 1), Pet(1, 6), Pet(1, 1), Pet(256, 2)}));
    ASSERT_EQ(1, Player()->GetPetCount());
    const PetRecord* pet = Player()->GetPetAt(0);
    EXPECT_EQ(50, pet->dataTableId);
    EXPECT_EQ(1, pet->petType);
    EXPECT_EQ(1, pet->petLevel);
    EXPECT_EQ(3, pet->characterIndex);
    EXPECT_EQ(40, pet->totalExp);
    for (const char* logged : {"PetData Error !!! : 0, 1", "PetData Error !!! : 1, 6", "PetData Error !!! : 0, 2"})
        EXPECT_EQ(1u, driver.Log().Count(logged)) << logged;
}

// Slots follow the reply's order; start-up running again replaces the items, it does not
// add them twice.
TEST_F(PlayerDataIntake, ItemsTakeSlotsInReplyOrderAndASecondIntakeKeepsThem)
{
    // Two items of kind 1 and one of kind 4. The third is expected in slot 2, not 0, so slots are
    // counted across the kinds and not within one.
    const XmlReply reply =
        GameServerFake::PlayerDataReply().Rows("ItemData", "data", {Item(11, 1), Item(12, 1), Item(13, 4)});
    TakeIn(reply);
    // Collects by kind and then by position within the kind. The expected list therefore needs the
    // kinds in the reply to be in rising order, as they are here.
    auto slots = [] {
        std::vector<std::pair<int, int>> found;
        for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind)
            for (int n = 0; n < Player()->GetItemCountOfKind(kind); ++n)
                found.emplace_back(Player()->GetItem(kind, n)->databaseSequenceNumber,
                                   Player()->GetItem(kind, n)->bagSlot);
        return found;
    };
    const std::vector<std::pair<int, int>> expected = {{11, 0}, {12, 1}, {13, 2}};
    EXPECT_EQ(expected, slots());
    const ItemData* item = Player()->FindItemBySeq(13);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(2, item->grade);
    EXPECT_EQ(1, item->upgradeCount);
    EXPECT_EQ(4, item->option2Value);

    // Appending instead of replacing would give six pairs here, not the same three.
    TakeInAgain(reply);
    EXPECT_EQ(expected, slots());
}

TEST_F(PlayerDataIntake, MissingScalarsWriteZeroAndMissingListsChangeNothing)
{
    // Values that differ from zero are put in first; otherwise a scalar reset to zero and a list
    // left alone would look the same as a player nobody touched.
    Player()->SetBlue(500);
    ArmySlot* army = Player()->GetArmy(3);
    army->owned = 1;
    army->level = 4;
    // Built from an empty reply instead of the standard one, so that nBlue and ArmyData are really
    // absent.
    TakeIn(
        XmlReply().Int("bySuccess", 1).Int("shHeroSex", 0).Int("nLeaf", 9).Rows("stageinfo", "data", {Stage(0, 0, 3)}));
    EXPECT_EQ(0, Player()->GetPlayerValues()->blue) << "no nBlue";
    EXPECT_EQ(9, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(1, Player()->GetArmy(3)->owned) << "no ArmyData";
    EXPECT_EQ(4, Player()->GetArmy(3)->level);
    EXPECT_EQ(kLobbyScene, driver.SceneIndex());
}

// Index 12 is the unknown unit. The test shows that such a row does not stop the intake and does
// not spill over: unit 5 keeps its own level 7, not the 9 of the row behind it. The hat's -1 must
// also arrive with its sign.
TEST_F(PlayerDataIntake, ArmyRowsOfUnknownUnitsAreSkipped)
{
    TakeIn(GameServerFake::PlayerDataReply().Rows(
        "ArmyData", "data",
        {{{"byArmyIndex", "5"}, {"byArmyLevel", "7"}, {"shEquipWeapon", "21"}, {"shEquipHat", "-1"}},
         {{"byArmyIndex", "12"}, {"byArmyLevel", "9"}}}));
    const ArmySlot* army = Player()->GetArmy(5);
    EXPECT_EQ(1, army->owned);
    EXPECT_EQ(7, army->level);
    EXPECT_EQ(21, army->equipWeapon);
    EXPECT_EQ(-1, army->equipHat);
}

// The shown flags are taken from the reply only while the device has none.
TEST_F(PlayerDataIntake, TutorialBitsFillOnlyEmptyShownFlags)
{
    struct Case {
        uint32_t before;
        uint32_t after;
    };
    // With no flags on the device the reply's 0x30 is taken. With 0x2 present the result stays
    // 0x2; merging the two would give 0x32.
    for (const Case& c : {Case{0, 0x30}, Case{0x2, 0x2}}) {
        SCOPED_TRACE(c.before);
        TutorialManager* tutorial = TutorialManager::GetInstance();
        tutorial->Release();
        tutorial->SetShownFlags(c.before);
        // The case without flags has to stay first in the list: it does the sign-in that the
        // second case's repeated start-up builds on.
        if (c.before == 0)
            TakeIn(GameServerFake::PlayerDataReply().Int("tutorialbit", 0x30));
        else
            TakeInAgain(GameServerFake::PlayerDataReply().Int("tutorialbit", 0x30));
        EXPECT_EQ(c.after, tutorial->GetTutorialBits());
    }
}

// World 0's normal stages (0 and 1) have three stars, its hard ones (20 and 21) not all;
// world 1 has stage records but no progress.
TEST_F(PlayerDataIntake, ThreeStarredWorldsOpenTheirHarderModes)
{
    // World 1 starts with both modes open, so finding them closed later proves that the intake
    // took them away.
    Player()->SetWorldFlag(1, true);
    Player()->SetSecondWorldFlag(1, true);
    // Built beforehand, so the null pointer after the intake means the table was dropped, not that
    // it never existed.
    StageMapPanel::MakeWorldModeTable();
    ASSERT_NE(nullptr, StageMapPanel::GetWorldModeTable());
    // Stage 21 has two stars, which is enough to keep chaos mode shut while the normal stages
    // already open hard mode.
    TakeIn(GameServerFake::PlayerDataReply(PlayerKind::New)
               .Rows("stageinfo", "data", {Stage(0, 0, 3), Stage(0, 1, 3), Stage(0, 20, 3), Stage(0, 21, 2)}));
    EXPECT_TRUE(Player()->GetWorldFlag(0)) << "hard mode of world 0";
    EXPECT_FALSE(Player()->GetSecondWorldFlag(0)) << "chaos mode of world 0";
    EXPECT_FALSE(Player()->GetWorldFlag(1));
    EXPECT_FALSE(Player()->GetSecondWorldFlag(1));
    EXPECT_EQ(nullptr, StageMapPanel::GetWorldModeTable()) << "the world map builds it again";

    // The same rows except for the third star on stage 21, the one change that opens chaos mode.
    TakeInAgain(GameServerFake::PlayerDataReply(PlayerKind::New)
                    .Rows("stageinfo", "data", {Stage(0, 0, 3), Stage(0, 1, 3), Stage(0, 20, 3), Stage(0, 21, 3)}));
    EXPECT_TRUE(Player()->GetSecondWorldFlag(0));
}

// Blue, the bag capacity, the soul values and the user's number 42 are not set in this test. They
// rest on the standard reply of GameServerFake, so a change there has to be followed here.
TEST_F(PlayerDataIntake, ValuesAndTheOwnUserFollowTheReply)
{
    TakeIn(GameServerFake::PlayerDataReply()
               .Int("byLvManaSpeed", 4)
               .Int("byDeckCount", 3)
               .Int("nInfinityScore", 777)
               .Int("byEnableRecvSoul", 1)
               .Int("lastitemdbseq", 99)
               .Int("bosspetbit", 6)
               .Text("szNoticeURL", "https://example.com/n")
               .Int("nNoticeIDX", 12)
               .Text("szReviewURL", "https://example.com/r"));
    const PlayerValues* values = Player()->GetPlayerValues();
    EXPECT_EQ(120, values->blue);
    EXPECT_EQ(4, values->heroUpgrades[2]);
    EXPECT_EQ(3, values->deckCount);
    EXPECT_EQ(15, Player()->GetInventory(0)->capacity);
    EXPECT_DOUBLE_EQ(600.0, values->soulChargeInterval);
    EXPECT_EQ(8, values->soul);
    EXPECT_EQ(99, Player()->GetLastItemDbSeq());
    EXPECT_EQ(6, Player()->GetBossPetBits());
    EXPECT_EQ(12, Player()->GetServiceInfo()->noticeIndex);
    EXPECT_EQ("https://example.com/n", Player()->GetServiceInfo()->noticeUrl);
    EXPECT_EQ("https://example.com/r", Player()->GetServiceInfo()->reviewUrl);
    EXPECT_EQ("", Player()->GetServiceInfo()->updateUrl);
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_EQ(42, me->m_nSeq);
    EXPECT_EQ(777, me->m_nInfinityScore);
    EXPECT_EQ(1, me->m_bCanReceiveSoul);
}

// A friend its network reports as playing keeps taking messages before the game server
// matched it; the placeholder friends, which no network made, take none.
TEST_F(PlayerDataIntake, ANetworksPlayingFriendIsNoRandomUser)
{
    // The steps of TakeIn are spelled out because the friend has to be added between the login
    // buttons and the sign-in.
    ASSERT_TRUE(driver.StartToLoginButtons(kIntakeFrames));
    auto networkFriend = std::make_unique<SocialUser>();
    networkFriend->m_nKind = SocialUser::kPlayingFriend;
    networkFriend->m_llId = 5005;
    networkFriend->SetId("5005");
    networkFriend->m_bUnmatched = 1;
    SocialManager* social = SocialManager::GetInstance();
    // Ownership passes to the manager and the local pointer is empty afterwards, so the friend is
    // found again by its id 5005.
    social->AddOrMergeUser(std::move(networkFriend));
    servers.Server().QueueReply("player_data_req", GameServerFake::PlayerDataReply());
    ASSERT_TRUE(driver.SignInAsGuest());
    ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() != kStartupScene; }, kIntakeFrames));

    // Guards against an empty pass: without the friend in the list the loop would check nothing
    // about it and still succeed.
    bool sawNetworkFriend = false;
    for (int index = 0; index < social->GetFriendCount(); ++index) {
        const SocialUser* user = social->GetFriend(index);
        if (user->m_byPlaceholder != 0) {
            EXPECT_EQ(1, user->m_bRandomUser) << "placeholder " << int{user->m_byPlaceholder};
            continue;
        }
        sawNetworkFriend = sawNetworkFriend || user->m_llId == 5005;
        EXPECT_EQ(0, user->m_bRandomUser) << user->m_szId;
    }
    EXPECT_TRUE(sawNetworkFriend);
}

} // namespace
