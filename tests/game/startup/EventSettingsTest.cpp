/*
 * Feeds player-data and event-information replies from a fake game server through the start-up
 * flow and checks what the game's shared state holds afterwards. A test queues its reply, signs in
 * as a guest and waits until the start-up scene has been left; by then the reply has been taken
 * in. A second reply goes in by returning to the start-up scene, so whatever the first one stored
 * is still there to be kept, replaced or cleared. The results are read from the player, the data
 * tables, the texts, the store catalogue and two plain globals.
 */
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/PurchaseResultReporter.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameServerFake;
using testsupport::MinimumGameData;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::XmlReply;

// The limit for one wait, not for a whole test; TakeInAgain alone may use it twice.
constexpr int kSettingsFrames = 900;

XmlReply::Fields GoodsRow(int idx, const std::string& imageUrl)
{
    // Rows differ in index and address alone. The checks read "goodspriced" 199 back as
    // goodsPriceCents and "leafcnt" 100 as leafCount.
    return {{"type", "0"},          {"idx", std::to_string(idx)}, {"bonusleaf", "5"},    {"goodsprice", "2"},
            {"goodspriced", "199"}, {"leafcnt", "100"},           {"imageurl", imageUrl}};
}

XmlReply::Fields InviteRow(int invites)
{
    return {{"wInviteCount", std::to_string(invites)}, {"byRewardType", "1"}, {"nRewardData", "50"}};
}

XmlReply::Fields ProductRow(int idx)
{
    return {{"idx", std::to_string(idx)}, {"productid", "pack_" + std::to_string(idx)}, {"price", "1.99"}};
}

class EventSettings : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so each test may rely on patching
    // being skipped and the archive list being empty.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(driver.SkipPatching(&error)) << error;
        servers.ListArchives({});
    }

    void TakeIn(const XmlReply& reply)
    {
        // Queued before the launch, so that the reply is waiting when the sign-in leads to the
        // player-data request.
        servers.Server().QueueReply("player_data_req", reply);
        ASSERT_TRUE(driver.StartToLoginButtons(kSettingsFrames));
        ASSERT_TRUE(driver.SignInAsGuest());
        ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() != kStartupScene; }, kSettingsFrames));
    }

    // Needs an earlier TakeIn, as nobody signs in here: the flow passes through the start-up scene
    // by itself with the account already in use.
    void TakeInAgain(const XmlReply& reply)
    {
        servers.Server().QueueReply("player_data_req", reply);
        RXProjectSceneMain::ChangeScene(kStartupScene);
        // Waits for the start-up scene to be reached before waiting for it to be left. Without
        // this step the next condition could already hold for the old scene, and the checks would
        // run before the reply was read.
        ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() == kStartupScene; }, kSettingsFrames));
        ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() != kStartupScene; }, kSettingsFrames));
    }

    // Declared before `servers`, whose initializer asks the driver for its base folder; members
    // are built in the order they are declared.
    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// Only a week that differs from the one last seen becomes the current week.
TEST_F(EventSettings, TheDefenceWeekChangesOnlyWhenItDiffersFromTheLastSeen)
{
    TakeIn(GameServerFake::PlayerDataReply().Int("defenseweeknum", 0));
    WorldEvents* events = Player()->GetWorldEvents();
    // Last seen 12 and current 11 are set apart on purpose. The reply's 12 equals the last seen,
    // so 11 stays; the later 13 differs from it and takes over.
    events->SetDefenceWeekAcknowledged(12);
    events->SetDefenceWeekNumber(11);
    TakeInAgain(GameServerFake::PlayerDataReply().Int("defenseweeknum", 12).Int("defenseopenevent", 1));
    EXPECT_EQ(11, events->GetDefenceWeekNumber());
    // The open flag follows the reply even when its week is turned down, and the next reply, which
    // is not given the flag, lowers it again.
    EXPECT_TRUE(defenceOpenEvent);
    TakeInAgain(GameServerFake::PlayerDataReply().Int("defenseweeknum", 13));
    EXPECT_EQ(13, events->GetDefenceWeekNumber());
    EXPECT_FALSE(defenceOpenEvent);
}

// Indices 0 to 19 only, and only with a name; a sixth invite row has no place.
TEST_F(EventSettings, MessageNamesAndInviteRewardsFillTheirPlacesOnly)
{
    // One row for the last place, one just past it, one without an index and one without a name.
    XmlReply names;
    names.Empty("INFO", {{"INDEX", "19"}, {"NAME", "Nineteen"}})
        .Empty("INFO", {{"INDEX", "20"}, {"NAME", "Twenty"}})
        .Empty("INFO", {{"NAME", "No index"}})
        .Empty("INFO", {{"INDEX", "3"}});
    // Set before the launch so that a wrong write shows: a missing index taken as 0 would replace
    // "kept", and a missing name would wipe "three".
    GameTextLoader::SetMessageName(0, "kept");
    GameTextLoader::SetMessageName(3, "three");
    TakeIn(GameServerFake::PlayerDataReply()
               .Child("kakaomsg", names)
               .Rows("InviteReward", "data",
                     {InviteRow(1), InviteRow(2), InviteRow(3), InviteRow(4), InviteRow(5), InviteRow(6)}));
    EXPECT_EQ("Nineteen", GameTextLoader::GetMessageName(19));
    EXPECT_EQ("kept", GameTextLoader::GetMessageName(0)) << "a missing index is -1";
    EXPECT_EQ("three", GameTextLoader::GetMessageName(3)) << "an entry without a name is skipped";
    const InviteRewardRow* rewards = GameDataTable::GetInstance()->GetInviteRewards();
    EXPECT_EQ(1, rewards[0].invitesNeeded);
    // The fifth row is the last to find a place. Had the sixth been written over it, this would
    // read 6.
    EXPECT_EQ(5, rewards[4].invitesNeeded);
    EXPECT_EQ(50, rewards[4].rewardValue);
}

// At most twenty returning-friend rows are kept, each with its three fields.
TEST_F(EventSettings, RestEventRowsAndTheReturnedFriendCountAreKept)
{
    XmlReply rest;
    rest.Int("userrestcnt", 3);
    // One row more than is kept. Row 20 lands at index 19 with type 20 % 2 = 0, count 2000 and
    // invite count 20, which are the values checked below.
    for (int row = 1; row <= 21; ++row)
        rest.Row("data", {{"resttype", std::to_string(row % 2)},
                          {"restcnt", std::to_string(row * 100)},
                          {"restinvitecnt", std::to_string(row)}});
    TakeIn(GameServerFake::PlayerDataReply().Child("restevent", rest));
    // Stops the test here if fewer rows were kept, since rows[19] is read further down.
    ASSERT_EQ(20, Player()->GetRestEventCount());
    const RestEventRecord* rows = Player()->GetRestEvents();
    ASSERT_NE(nullptr, rows);
    EXPECT_EQ(1, rows[0].restType);
    EXPECT_EQ(100, rows[0].restCount);
    EXPECT_EQ(1, rows[0].restInviteCount);
    EXPECT_EQ(0, rows[19].restType);
    EXPECT_EQ(2000, rows[19].restCount);
    EXPECT_EQ(20, rows[19].restInviteCount);
    // Comes from "userrestcnt" and is independent of the number of rows: 3 here against 20 stored.
    EXPECT_EQ(3, Player()->GetRestCount());
}

// Event flag 0 still stores the offers; the page address is the last non-empty one of the
// two rows that have places.
TEST_F(EventSettings, TheEventGoodsOfferKeepsItsTwoRowsAndTheLastAddress)
{
    // A plain first launch, so that each case below can go in through TakeInAgain.
    TakeIn(GameServerFake::PlayerDataReply());
    struct Case {
        int flag;
        std::vector<XmlReply::Fields> rows;
        std::string url;
    };
    // In the second case the last row has no address, so the first row's stays. In the third the
    // only address sits in a row without a place, so the result is empty, and the address left by
    // the case before must be gone too.
    const Case cases[] = {
        {0, {GoodsRow(7, "http://a/1"), GoodsRow(8, "http://a/2")}, "http://a/2"},
        {2, {GoodsRow(7, "http://a/1"), GoodsRow(8, "")}, "http://a/1"},
        {1, {GoodsRow(7, ""), GoodsRow(8, ""), GoodsRow(9, "http://a/3")}, ""},
    };
    for (const Case& c : cases) {
        XmlReply goods;
        goods.Int("eventflag", c.flag);
        for (const auto& row : c.rows)
            goods.Row("data", row);
        TakeInAgain(GameServerFake::PlayerDataReply().Child("reddragon", goods));
        const EventGoods* stored = Player()->GetEventGoods();
        ASSERT_NE(nullptr, stored);
        EXPECT_EQ(7, stored->offers[0].idx);
        EXPECT_EQ(8, stored->offers[1].idx) << "a third row has no place";
        EXPECT_EQ(199, stored->offers[1].goodsPriceCents);
        EXPECT_EQ(100, stored->offers[1].leafCount);
        EXPECT_EQ(c.url, Player()->GetEventGoodsImageUrl());
        EXPECT_EQ(c.flag, Player()->GetEventGoodsMode());
        // The mode keeps the flag's number, while the active switch is just whether it is above 0:
        // off for 0, on for 1 and 2.
        EXPECT_EQ(c.flag > 0, eventGoodsActive);
    }
}

// The catalogue is replaced, not added to, by a second reply.
TEST_F(EventSettings, ASecondReplyLeavesOneCopyOfEachProduct)
{
    const XmlReply reply = GameServerFake::PlayerDataReply().Rows("greeinapp", "data", {ProductRow(7), ProductRow(8)});
    TakeIn(reply);
    TakeInAgain(reply);
    const auto& products = PurchaseResultReporter::GetInstance()->GetStoreProducts();
    // Adding to the list would give four entries; the size is also settled before the two are
    // indexed.
    ASSERT_EQ(2u, products.size());
    EXPECT_EQ("pack_7", products[0].productId);
    EXPECT_EQ("pack_8", products[1].productId);
}

// Nothing in the flow asks for the event information; a reply that arrives is read and
// hands over as the player-data reply does. "show" picks rows 3 and 4 as the sale offer.
TEST_F(EventSettings, AnEventInformationReplyFillsTheSaleOffersAndTheSecondWorldSwitch)
{
    testsupport::PlayerStateBuilder().ClearMask(0, 31);
    XmlReply lure;
    lure.Int("show", 1);
    // The last argument becomes the price in cents: row 3 gives 3 * 100 + 99 = 399, the value
    // expected of the first offer.
    for (int idx = 1; idx <= 5; ++idx)
        lure.Row("data", GameServerFake::LureEventRow(idx, idx * 100, 0, idx, 0, idx * 100 + 99));
    XmlReply rest;
    rest.Text("worldfree", "1");
    // The two recommended rows differ in their third argument, 1 and 0; the one with 0 is the row
    // left out, so index 21 alone remains.
    servers.Server().QueueReply("event_info", XmlReply()
                                                  .Child("lureevent", lure)
                                                  .Child("restevent", rest)
                                                  .Rows("recommendevent", "data",
                                                        {GameServerFake::RecommendEventRow(1, 21, 1, 2200, 30, 3, 20),
                                                         GameServerFake::RecommendEventRow(3, 22, 0, 50, 5, 1, 10)}));
    // Stops at the log-in buttons without signing in, so the scene change awaited below has to
    // come from the event reply.
    ASSERT_TRUE(driver.StartToLoginButtons(kSettingsFrames));
    RequestParams params;
    params.SetInt("seq", 42);
    // Sent by hand under the event-data request id, with the fake server's own address, so that
    // the queued "event_info" reply answers it.
    RXHttp::GetInstance()->Request(HP_EVENT_DATA, (servers.Server().GameBase() + "event_info.php").c_str(), params);
    ASSERT_TRUE(driver.RunUntil([this] { return driver.SceneIndex() != kStartupScene; }, kSettingsFrames));

    const SaleOffer* first = Player()->GetSaleOfferEntry(0);
    const SaleOffer* second = Player()->GetSaleOfferEntry(1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(3, first->idx);
    EXPECT_EQ(399, first->goodsPriceCents);
    EXPECT_EQ(4, second->idx);
    EXPECT_TRUE(Event_LeadSecondWorld::IsLobbyPopupEnabled());
    ASSERT_EQ(1u, Player()->GetRecommendOffers().size()) << "a row without its flag is left out";
    EXPECT_EQ(21, Player()->GetRecommendOffers().front().index);
    EXPECT_TRUE(Player()->GetPopupInviteReward()) << "on unless the reply says otherwise";
}

} // namespace
