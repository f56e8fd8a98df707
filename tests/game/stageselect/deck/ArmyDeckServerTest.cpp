/*
 * Plays the army page's two purchases, a deck slot and a level-up, against a loopback server whose
 * replies are scripted, and ends with an awakening whose outcome must stay hidden. A test queues
 * the reply first, because the request goes out while frames run after the confirming click.
 * BuySlot or LevelUp then does the tapping, and FramesUntil runs frames until the player's data or
 * a popup shows the result. What was sent is read back by script name, and the data are read from
 * the shared player, so a test that runs several cases puts slots, level, blue and the pending
 * file back itself.
 */
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "tests/game/stageselect/deck/ArmyDeckTestBed.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/BattleSprites.h"

#include <algorithm>

namespace armydeck {
namespace {

using testsupport::SaveDataExpectation;
using testsupport::XmlReply;

constexpr const char* kSlotScript = "open_deck";
constexpr const char* kLevelUpScript = "level_up_army";
constexpr int kLevelUpConfirmButton = 37;

class ArmyDeckServer : public ArmyDeckTestBed {
  protected:
    // The base set-up leaves no army owned, so the tuning of army 2 and its ownership have to come
    // after it. Level 10 lies below the maximum of 20, which leaves room for a level-up. The tests
    // expect that step to cost 300 blue, ten times the price of 30 set here.
    void SetUp() override
    {
        ArmyDeckTestBed::SetUp();
        // Two tests expect exactly one new log record per purchase, so logging is switched on
        // before any page is opened.
        GameLogManager::GetInstance()->SetEnabled(true);
        CharacterProperty* record = Record(2);
        record->levelUpPrice = 30;
        record->baseMaximumLevel = 20;
        record->levelsPerEvolution = 5;
        Own(2, 10, 0);
        // The refusal replies carry text keys, and the popups can show their sentences only once
        // this table is loaded.
        WriteServerTexts();
    }

    // Taps locked slot 4 and buys it in the offer.
    void BuySlot()
    {
        Open();
        // Four slots are open, indices 0 to 3, so index 4 is the first locked one and a tap on it
        // brings up the offer that BuyOfferedSlot looks for.
        TapSlot(4);
        BuyOfferedSlot();
    }
    // Army 2 (level 10, 300 blue a level) selected; the level-up popup confirmed.
    void LevelUp()
    {
        Open();
        // Nothing has been tapped yet, so the page itself has to start on army 2, the only one
        // owned. With another army selected, the level-up below would be for the wrong record.
        ASSERT_EQ(2, panel->GetSelected());
        TapLevelUp();
        // A failed ASSERT leaves only this helper. The calling test runs on to its own check of
        // the outcome.
        const std::optional<PopupListing> popup = NewestOfType(kLevelUpPopup);
        ASSERT_TRUE(popup);
        // A level-up popup without its own confirm button gets one, as the player sees it.
        const std::vector<int> ids = popup->ButtonIds();
        if (std::find(ids.begin(), ids.end(), kLevelUpConfirmButton) == ids.end()) {
            auto* card = dynamic_cast<PopupItemBase*>(Popups()->FindPopup(popup->handle));
            ASSERT_NE(nullptr, card);
            card->CreateButtons();
            card->SetButtonId(kLevelUpConfirmButton);
        }
        ASSERT_TRUE(PopupInspector::ClickButton(popup->handle, kLevelUpConfirmButton));
        // One frame lets the popups and the page run after the click before the test starts to
        // look at the result.
        Frame();
    }
};

TEST_F(ArmyDeckServer, ABoughtSlotTakesTheServersCountsAndBalances)
{
    testsupport::GameLogRecords gameLogs;
    // The records are compared with this starting count, so whatever was logged earlier does not
    // disturb the check for one new record.
    const size_t logsBefore = gameLogs.Sent().size();
    // The slot costs 100 blue and no leaf, so a leaf balance of 480 can come only from the reply.
    // Worked out on the device it would have stayed at 500.
    server.QueueReply(kSlotScript, XmlReply().Int("bySuccess", 1).Int("nCount", 5).Int("nBlue", 900).Int("nLeaf", 480));
    BuySlot();
    ASSERT_TRUE(FramesUntil([] { return OpenSlots() == 5; }));
    EXPECT_EQ(900, Blue());
    EXPECT_EQ(480, Leaf());
    const auto sent = RequestsOf(kSlotScript);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::to_string(kUserSeq), sent[0].params.at("seq"));
    EXPECT_EQ("4", sent[0].params.at("nIsDeckOpen")) << "the open count before the purchase";
    const auto logs = gameLogs.Sent();
    ASSERT_EQ(logsBefore + 1, logs.size());
    // The amounts spent are the balances before less those in the reply: 1000 - 900 = 100 blue and
    // 500 - 480 = 20 leaf. The member names do not match the currencies: usegold holds blue and
    // useblue holds leaf.
    EXPECT_EQ(5, logs.back().members.at("deckCount").asInt());
    EXPECT_EQ(100, logs.back().members.at("usegold").asInt()) << "blue spent";
    EXPECT_EQ(20, logs.back().members.at("useblue").asInt()) << "leaf spent";
    EXPECT_FALSE(NewestOfType(18)) << "the network indicator is gone";
    EXPECT_FALSE(Player()->LoadDataFile()) << "nothing left pending";
}

TEST_F(ArmyDeckServer, ALevelUpTakesTheServersLevelAndBalances)
{
    testsupport::GameLogRecords gameLogs;
    const size_t logsBefore = gameLogs.Sent().size();
    // The reply names the army as well as its new level. Blue falls from 1000 to 700, and leaf
    // stays at the 500 it started with.
    server.QueueReply(kLevelUpScript, XmlReply()
                                          .Int("bySuccess", 1)
                                          .Int("byArmyIndex", 2)
                                          .Int("byArmyLevel", 11)
                                          .Int("nMyBlue", 700)
                                          .Int("nMyLeaf", 500));
    LevelUp();
    ASSERT_TRUE(FramesUntil([] { return Army(2)->level == 11; }));
    EXPECT_EQ(700, Blue());
    const auto sent = RequestsOf(kLevelUpScript);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::to_string(kUserSeq), sent[0].params.at("seq"));
    EXPECT_EQ("2", sent[0].params.at("byArmyIndex"));
    const auto logs = gameLogs.Sent();
    ASSERT_EQ(logsBefore + 1, logs.size());
    EXPECT_EQ(2, logs.back().members.at("armyidx").asInt());
    EXPECT_EQ(11, logs.back().members.at("armylevel").asInt());
    // 1000 blue before less 700 in the reply.
    EXPECT_EQ(300, logs.back().members.at("usegold").asInt());
}

TEST_F(ArmyDeckServer, RefusalsShowTheServersMessage)
{
    // szMessage is a key, not a sentence. WriteServerTexts maps deck_refused to the text expected
    // below.
    server.QueueReply(kSlotScript, XmlReply().Int("bySuccess", 0).Text("szMessage", "deck_refused"));
    BuySlot();
    ASSERT_TRUE(FramesUntil([] { return NewestOfType(1).has_value(); }));
    EXPECT_EQ("No more slots today.", NewestOfType(1)->text);
    EXPECT_EQ((std::vector<int>{11, 104}), NewestOfType(1)->ButtonIds());
    // A refusal must leave both the open count and the balance as they were before the tap.
    EXPECT_EQ(4, OpenSlots());
    EXPECT_EQ(1000, Blue());
    // Touches are offered to the environment before the page, so the message is closed before the
    // page is opened again and tapped.
    Popups()->CloseAll();

    server.QueueReply(kLevelUpScript, XmlReply().Int("bySuccess", 0).Text("szMessage", "level_refused"));
    LevelUp();
    // The level-up's refusal appears in a popup of type 19, while the slot's used type 1.
    ASSERT_TRUE(FramesUntil([] { return NewestOfType(19).has_value(); }));
    EXPECT_EQ("Not now.", NewestOfType(19)->text);
    EXPECT_EQ(10, Army(2)->level);
    EXPECT_EQ(1000, Blue());
}

TEST_F(ArmyDeckServer, ShortCurrencyOpensTheShopOffer)
{
    // The slot costs 100 blue, so 50 is too little. The offer still opens and its buy button is
    // still clicked; the shortage shows only after that click.
    Player()->SetBlue(50);
    BuySlot();
    const std::optional<PopupListing> shortage = NewestOfType(1);
    ASSERT_TRUE(shortage);
    EXPECT_EQ(TextScript::GetInstance()->GetText("buy_not_blue"), shortage->text);
    // A request would need frames to go out, so some are run before the list is checked to be
    // empty.
    Frames(20);
    EXPECT_TRUE(RequestsOf(kSlotScript).empty());
}

// Without an answer from the server the purchase is made on the device, once, and left in
// the pending player-data file for the next upload.
TEST_F(ArmyDeckServer, WithoutAnAnswerThePurchaseIsAppliedOnTheDeviceOnce)
{
    // The first two failures let the purchase request reach the server and spoil its reply. The
    // third fails the upload that goes ahead of it, so the purchase request is never sent.
    enum Failure { kNoServerElement, kClosedConnection, kFailedUpload };
    const struct {
        const char* name;
        Failure failure;
        bool slot;
    } cases[] = {
        {"slot, reply without server", kNoServerElement, true},
        {"slot, connection closed", kClosedConnection, true},
        {"slot, upload failed", kFailedUpload, true},
        {"level, reply without server", kNoServerElement, false},
        {"level, connection closed", kClosedConnection, false},
        {"level, upload failed", kFailedUpload, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All six cases share one player, so each starts again from four slots, level 10 and 1000
        // blue.
        testsupport::PlayerStateBuilder().DeckCount(4);
        Army(2)->level = 10;
        Player()->SetBlue(1000);
        // The case before leaves its pending file behind. If it stayed, an upload would go out
        // ahead of the purchase and the first two failures would no longer be tested alone.
        Player()->DeleteDataFile();
        const std::string script = c.slot ? kSlotScript : kLevelUpScript;
        const size_t sentBefore = RequestsOf(script).size();
        if (c.failure == kNoServerElement)
            server.QueueRawReply(script, SaveDataExpectation::ReplyWithoutServer());
        else if (c.failure == kClosedConnection)
            server.QueueReply(script, XmlReply().Int("bySuccess", 1), Closed());
        else {
            // A pending file makes the page upload before it buys, and the queued status 500 makes
            // that upload fail.
            Player()->SaveDataFile();
            server.QueueReply("save_data", XmlReply(), Status(500));
        }
        if (c.slot)
            BuySlot();
        else
            LevelUp();
        // The test is for equality, so a second application, giving six slots or level 12, would
        // make it false again.
        const auto applied = [&] { return c.slot ? OpenSlots() == 5 : Army(2)->level == 11; };
        ASSERT_TRUE(FramesUntil(applied));
        // Thirty more frames give a late second application the chance to show itself.
        Frames(30);
        EXPECT_TRUE(applied()) << "applied once";
        EXPECT_EQ(c.slot ? 5 : 11, c.slot ? OpenSlots() : Army(2)->level);
        // 1000 less 100 for the slot, or less 300 for the level-up, each taken once.
        EXPECT_EQ(c.slot ? 900 : 700, Blue());
        EXPECT_TRUE(Player()->LoadDataFile()) << "left for the next upload";
        // After a failed upload the count has not moved, as the purchase request was held back. In
        // the other cases exactly one was sent, with no retry.
        EXPECT_EQ(c.failure == kFailedUpload ? sentBefore : sentBefore + 1, RequestsOf(script).size());
        EXPECT_FALSE(NewestOfType(18)) << "the network indicator is gone";
        Popups()->CloseAll();
    }
}

// A bought slot asks the achievements of held blue and leaf, a level-up those and the unit
// levels' as well, whether the server or the device settles it.
TEST_F(ArmyDeckServer, PurchasesAskTheCurrencyAchievementsAndLevelUpsTheLevelOnes)
{
    constexpr int kBlueType = 3;
    constexpr int kLeafType = 4;
    constexpr int kLevelType = 8;
    const struct {
        const char* name;
        bool slot;
        bool answered;
    } cases[] = {
        {"slot, answered", true, true},
        {"slot, settled on the device", true, false},
        {"level, answered", false, true},
        {"level, settled on the device", false, false},
    };
    AchievementManager::GetInstance()->SetToastEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PlayerStateBuilder().DeckCount(4);
        Army(2)->level = 10;
        Player()->SetBlue(1000);
        Player()->DeleteDataFile();
        // One definition of each type, holding already: only being asked completes it.
        for (int type : {kBlueType, kLeafType, kLevelType}) {
            AchievementDefinition definition;
            // The id equals the condition kind, so completed() below can look an achievement up by
            // its type.
            definition.id = type;
            definition.conditionKind = type;
            definition.conditionMode = type == kLevelType ? 2 : 1;
            definition.target = type == kLevelType ? 1 : 0;
            AchievementManager::GetInstance()->SetDefinition(&definition);
        }
        const std::string script = c.slot ? kSlotScript : kLevelUpScript;
        if (!c.answered)
            server.QueueRawReply(script, SaveDataExpectation::ReplyWithoutServer());
        else if (c.slot)
            server.QueueReply(script,
                              XmlReply().Int("bySuccess", 1).Int("nCount", 5).Int("nBlue", 900).Int("nLeaf", 480));
        else
            server.QueueReply(script, XmlReply()
                                          .Int("bySuccess", 1)
                                          .Int("byArmyIndex", 2)
                                          .Int("byArmyLevel", 11)
                                          .Int("nMyBlue", 700)
                                          .Int("nMyLeaf", 500));
        if (c.slot)
            BuySlot();
        else
            LevelUp();
        ASSERT_TRUE(FramesUntil([&] { return c.slot ? OpenSlots() == 5 : Army(2)->level == 11; }));
        const auto completed = [](int id) {
            return AchievementManager::GetInstance()->GetAchievement(id)->completed != 0;
        };
        EXPECT_TRUE(completed(kBlueType));
        EXPECT_TRUE(completed(kLeafType));
        // The level achievement is expected in the level-up cases only. The slot cases run first,
        // so no earlier level-up can have completed it when they check that it is still open.
        EXPECT_EQ(!c.slot, completed(kLevelType));
        Popups()->CloseAll();
    }
}

// The awakening popup's wheel keeps the outcome hidden: while it turns, the army's card shows
// the portrait of the awakening before, though the record already holds the new one.
TEST_F(ArmyDeckServer, WhileTheAwakeningWheelTurnsTheCardsShowTheAwakeningBefore)
{
    CharacterProperty* record = Record(2);
    record->maximumEvolutions = 2;
    record->evolutionPrice = 100;
    Deck({2});
    // Deck puts the army in position 0 but also sets it to level 1, so the level has to be raised
    // afterwards.
    Army(2)->level = 10;
    // One bit for each army: 1 << 2 switches on army 2.
    Player()->GetWorldEvents()->SetArmyAwakeEnable(1 << 2);
    Player()->SetOnceFlag(4, true); // no warning before a blue awakening
    server.QueueReply("army_awake", XmlReply()
                                        .Int("ret", 0)
                                        .Int("flag", 0)
                                        .Int("leaf", 500)
                                        .Int("blue", 900)
                                        .Int("armyindex", 2)
                                        .Int("armylevel", 21)
                                        .Int("awakelevel", 1));
    Open();
    // With the level-up button's corner at (165, 95), this comes to the point (210, 203).
    Tap(VtPoint::Make(kLevelUpButton.x + 45, kLevelUpButton.y + 78 + 30)); // the awakening button
    auto* popup = dynamic_cast<PopupEvolution*>(Popups()->FindPopupByType(kPopupEvolution));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(2, popup->GetArmyIndex());
    Frames(30);
    const VtRect blue = popup->GetButtonRect(PopupEvolution::kRightButton);
    Tap(VtPoint::Make(blue.x + blue.width / 2, blue.y + blue.height / 2));
    // The wheel must still be turning for the checks below, so the wait ends as soon as it starts.
    ASSERT_TRUE(FramesUntil([popup] { return popup->IsRouletteRunning(); }));
    EXPECT_EQ(1, Army(2)->awakeLevel) << "the record has the outcome";
    EXPECT_EQ(2, popup->GetShownArmy()) << "the page told the popup which army it shows";

    // The deck slot of army 2, drawn alone: its background is centred on (65, 430).
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    // Only the deck bar is drawn, without the popups, so nothing lies over the slot when its
    // pixels are read.
    panel->DrawDeck();
    // Counts pixels of one portrait's colour in a 50 by 50 area starting at (40, 405), which is
    // centred on (65, 430). The portraits are numbered twelve to an awakening, so army 2 has
    // number 2 before awakening and 14 after the first.
    const auto portrait = [this](int awakening) {
        return testsupport::FindColour(
                   env.Gl(), 40, 405, 50, 50,
                   testsupport::BattleSprites::Color(testsupport::BattleSprites::kArmyIconSet, awakening * 12 + 2))
            .count;
    };
    EXPECT_GT(portrait(0), 0) << "the awakening before";
    EXPECT_EQ(0, portrait(1));
}

} // namespace
} // namespace armydeck
