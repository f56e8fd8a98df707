// The base-upgrade page: prices and effects by type and level, the button's looks and blink,
// and the level-up against the game server, refused, and made on the device when the server
// cannot be reached.

#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/text/TextScript.h"
#include "game/stageselect/deck/BaseLevelUpPanel.h"
#include "tests/game/stageselect/deck/DeckPageTestBed.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/text/TextTableWriter.h"

#include <memory>

namespace {

using namespace decktest;
using testsupport::ItemSoundList;
using testsupport::SaveDataExpectation;
using testsupport::SoundStateReader;
using testsupport::XmlReply;

constexpr const char* kLevelUpScript = "level_up_base";
// The ids are free labels for definitions made in SetUp; what an achievement asks for is set by
// the kind passed along with them.
constexpr int kBlueAchievement = 40;
constexpr int kLeafAchievement = 41;
constexpr int kManaSpeedAchievement = 42;
// Every row: 100 + 50 a level, up to level 10, in blue.
constexpr int kBasePrice = 100;
constexpr int kPricePerLevel = 50;
constexpr int kMaximumLevel = 10;

// Gives the row in the shared table itself, so a test that writes to it changes the price the page
// works with.
LevelUpRow* Row(int type)
{
    return GameDataTable::GetInstance()->GetLevelUpRow(type);
}

// Returns a reference into the live player data, so the same call sets a level before the page
// opens and reads it back after a reply.
int& UpgradeLevel(int type)
{
    return Player()->GetPlayerValues()->heroUpgrades[type];
}

// The target of 1 is already met by the starting balances of 1000 blue and 500 leaf, so the
// currency achievements complete as soon as they are checked. The mana speed one also needs an
// upgrade level of at least 1.
void DefineAchievement(int id, int kind)
{
    AchievementDefinition definition;
    definition.id = id;
    definition.conditionKind = kind;
    definition.conditionMode = 1;
    definition.target = 1;
    AchievementManager::GetInstance()->SetDefinition(&definition);
}

class BaseLevelUp : public DeckPageTestBed {
  protected:
    void SetUp() override
    {
        DeckPageTestBed::SetUp();
        // All types get the same prices and start at level 0, so a test states only what differs.
        // The first step costs 100 and the last, from level 9, costs 550.
        for (int type = 0; type < BaseLevelUpPanel::kTypeCount; ++type) {
            LevelUpRow* row = Row(type);
            ASSERT_NE(nullptr, row);
            row->basePrice = kBasePrice;
            row->pricePerLevel = kPricePerLevel;
            row->maximumLevel = kMaximumLevel;
            // 0 charges blue and 1 charges leaf.
            row->priceCurrency = 0;
            UpgradeLevel(type) = 0;
        }
        DefineAchievement(kBlueAchievement, 3);
        DefineAchievement(kLeafAchievement, 4);
        DefineAchievement(kManaSpeedAchievement, 13);
        testsupport::TextTableWriter()
            .Add("server_connect", "Connecting")
            .Add("base_refused", "Not now.")
            .Write(env.Bundle(), "string_en.xml");
        // The table has to be loaded after it is written, or the refusal's key would have no
        // sentence to show.
        TextScript::GetInstance()->Load(0);
    }
    // Drops the page while the environment and the server of the base class still stand.
    void TearDown() override { panel.reset(); }

    // Builds a new page each time, so selection and blink start afresh, then runs one frame so
    // that it has been updated and drawn before the first tap.
    void Open()
    {
        panel = std::make_unique<BaseLevelUpPanel>();
        ASSERT_TRUE(panel->Init(VtPoint::Make(0, 0), VtPoint::Make(0, 380)));
        Frame();
    }
    void UpdatePage() override { panel->Update(); }
    void DrawPage() override
    {
        panel->Draw();
        panel->DrawDescription();
    }
    void TouchPage() override { panel->Touch(); }
    // The types lie in two columns, 163 apart, and in rows 88 apart. Type 3 is in column 1, row 1,
    // so the tap lands at (551, 213).
    void SelectType(int type) { Tap(VtPoint::Make(308 + 163 * (type % 2) + 80, 85 + 88 * (type / 2) + 40)); }
    void TapLevelUp() { Tap(VtPoint::Make(200, 130)); }
    // Selects the type and taps the level-up button.
    void LevelUp(int type)
    {
        Open();
        SelectType(type);
        // If the tap missed its tile, the level-up would go to another type, so the selection is
        // checked first.
        ASSERT_EQ(type, panel->GetSelectedType());
        TapLevelUp();
    }
    // Reads the player's own mark, which is kept apart from the completed field of the manager's
    // achievement.
    static bool Achieved(int id) { return Player()->IsAchievementDone(id); }

    std::unique_ptr<BaseLevelUpPanel> panel;
};

TEST_F(BaseLevelUp, PriceAndEffectFollowTypeAndLevel)
{
    // The two functions take the row as an argument, so this one is filled by hand and the shared
    // table is left alone. Type 0 starts from value7, the other types from 100.
    LevelUpRow row;
    row.basePrice = 100;
    row.pricePerLevel = 50;
    row.effectPerLevel = 15;
    row.value7 = 200;
    const struct {
        int type;
        int level;
        int price;
        int effect;
    } cases[] = {
        {0, 0, 100, 200}, {0, 3, 250, 245},                    // effect base + 15 a level
        {1, 3, 250, 145},                                      // 100 + 15 a level
        {2, 3, 250, 104}, {4, 3, 250, 104}, {5, 10, 600, 115}, // 100 + a tenth, truncated
        {3, 3, 250, 95},  {3, 0, 100, 100},                    // 100 - a tenth, truncated
    };
    // At level 3 the price is 100 + 3 * 50 = 250 and the effect grows by 3 * 15 = 45. Types 2 and
    // 4 add a tenth, 104.5, cut to 104. Type 3 subtracts it, 95.5, cut to 95: the cut is made on
    // the result, since cutting the tenth to 4 first would give 96.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        EXPECT_EQ(c.price, BaseLevelUpPanel::NextLevelPrice(row, c.level));
        EXPECT_EQ(c.effect, BaseLevelUpPanel::EffectValue(row, c.type, c.level));
    }
}

TEST_F(BaseLevelUp, APriceEqualToTheBalanceIsAffordableAndSent)
{
    UpgradeLevel(3) = 2;
    // Level 2 costs 100 + 2 * 50 = 200, exactly the balance set here, so a comparison that asked
    // for more than the price would fail.
    Player()->SetBlue(kBasePrice + 2 * kPricePerLevel);
    Open();
    SelectType(3);
    EXPECT_EQ(BaseLevelUpPanel::kLookAffordable, panel->GetButtonLook());
    EXPECT_EQ(200, panel->GetPrice());
    TapLevelUp();
    // No frame is run between the tap and the popup check below, so the page has had no update in
    // which to act on a reply.
    ASSERT_TRUE(server.WaitFor(kLevelUpScript, testsupport::kWaitLimitSeconds));
    const auto sent = RequestsOf(kLevelUpScript);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::to_string(kUserSeq), sent[0].params.at("seq"));
    EXPECT_EQ("3", sent[0].params.at("byTypeIDX"));
    EXPECT_TRUE(NewestOfType(18)) << "waiting for the reply";

    // One blue less than the price of 200 is enough to change the look.
    Player()->SetBlue(199);
    Frame();
    EXPECT_EQ(BaseLevelUpPanel::kLookUnaffordable, panel->GetButtonLook());
}

TEST_F(BaseLevelUp, AtTheMaximumLevelNothingIsSentAndTheButtonNeverBlinks)
{
    UpgradeLevel(1) = kMaximumLevel;
    LevelUp(1);
    // 240 frames are four seconds, more than two of the button's 1.5 second phases, so a blink
    // would be caught.
    for (int i = 0; i < 240; ++i) {
        Frame();
        ASSERT_EQ(BaseLevelUpPanel::kLookMaximum, panel->GetButtonLook()) << "frame " << i;
    }
    EXPECT_TRUE(RequestsOf(kLevelUpScript).empty());
    EXPECT_FALSE(NewestOfType(18));
    EXPECT_FALSE(NewestOfType(1));
}

TEST_F(BaseLevelUp, TheButtonConfirmsBelowTheMaximumAndOnlyRefusesAtIt)
{
    const struct {
        int level;
        int heard;
        // Level 9 still has one step left and gives the select sound; level 10 is the maximum and
        // gives the refusal sound. Each case also checks that the other sound stays silent.
        int silent;
    } cases[] = {{kMaximumLevel - 1, kSoundSelect, kSoundRefused}, {kMaximumLevel, kSoundRefused, kSoundSelect}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // Sounds from the case before would still count as playing, so they are stopped first.
        SoundManager::GetInstance()->StopAllSounds();
        UpgradeLevel(0) = c.level;
        Open();
        // No type is tapped first, so the test relies on a new page starting at type 0. The sound
        // heard belongs to this one tap.
        TapLevelUp();
        EXPECT_LT(0, SoundStateReader::PlayingCount(ItemSoundList::FileName(c.heard).c_str()));
        EXPECT_EQ(0, SoundStateReader::PlayingCount(ItemSoundList::FileName(c.silent).c_str()));
        panel.reset();
        Popups()->CloseAll();
    }
}

TEST_F(BaseLevelUp, EveryOneAndAHalfSecondsTheButtonShowsItsPrice)
{
    const struct {
        int currency;
        int priceLook;
    } cases[] = {{0, BaseLevelUpPanel::kLookBluePrice}, {1, BaseLevelUpPanel::kLookLeafPrice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        Row(0)->priceCurrency = static_cast<uint8_t>(c.currency);
        Open();
        std::vector<int> looks;
        for (int i = 0; i < 300; ++i) {
            Frame();
            // Only changes are noted, which turns 300 frames into a short list. The phases begin
            // at 0, 1.5, 3 and 4.5 seconds, so five seconds give four entries, the last phase
            // being cut short.
            if (looks.empty() || looks.back() != panel->GetButtonLook())
                looks.push_back(panel->GetButtonLook());
        }
        EXPECT_EQ((std::vector<int>{BaseLevelUpPanel::kLookAffordable, c.priceLook, BaseLevelUpPanel::kLookAffordable,
                                    c.priceLook}),
                  looks)
            << "five seconds: 1.5 s each";
        panel.reset();
    }
}

TEST_F(BaseLevelUp, ASuccessTakesTheServersLevelAndBalancesAndChecksAchievements)
{
    const struct {
        int type;
        bool manaSpeed;
    } cases[] = {{1, false}, {2, true}};
    // The order matters: the mana speed achievement is not cleared between cases, so the type that
    // must not complete it runs before the one that does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Both the player's mark and the manager's completed field are cleared, so the second case
        // has to earn the currency achievements again.
        Player()->SetAchievementDone(kBlueAchievement, false);
        Player()->SetAchievementDone(kLeafAchievement, false);
        AchievementManager::GetInstance()->GetAchievement(kBlueAchievement)->completed = 0;
        AchievementManager::GetInstance()->GetAchievement(kLeafAchievement)->completed = 0;
        UpgradeLevel(2) = c.type == 1 ? 1 : 0; // would complete the mana speed achievement if it were checked
        // Level 4 and these balances cannot come from the device, where one step from level 0
        // would give level 1, 900 blue and 500 leaf.
        server.QueueReply(kLevelUpScript, XmlReply()
                                              .Int("bySuccess", 1)
                                              .Int("byTypeIDX", c.type)
                                              .Int("byTypeLevel", 4)
                                              .Int("nMyBlue", 700)
                                              .Int("nMyLeaf", 450));
        LevelUp(c.type);
        ASSERT_TRUE(FramesUntil([&c] { return UpgradeLevel(c.type) == 4; }));
        EXPECT_EQ(700, Blue());
        EXPECT_EQ(450, Leaf());
        EXPECT_TRUE(Achieved(kBlueAchievement));
        EXPECT_TRUE(Achieved(kLeafAchievement));
        EXPECT_EQ(c.manaSpeed, Achieved(kManaSpeedAchievement));
        // 100 + 4 * 50 = 300, the price of the step from level 4, read without opening the page
        // again.
        EXPECT_EQ(kBasePrice + 4 * kPricePerLevel, panel->GetPrice()) << "the price follows the new level at once";
        EXPECT_FALSE(NewestOfType(18)) << "the waiting indicator is gone";
        panel.reset();
    }
}

TEST_F(BaseLevelUp, ARefusalShowsTheServersMessageAndChangesNothing)
{
    server.QueueReply(kLevelUpScript, XmlReply().Int("bySuccess", 0).Text("szMessage", "base_refused"));
    LevelUp(0);
    ASSERT_TRUE(FramesUntil([] { return NewestOfType(1).has_value(); }));
    EXPECT_EQ("Not now.", NewestOfType(1)->text);
    EXPECT_EQ((std::vector<int>{11, 104}), NewestOfType(1)->ButtonIds());
    EXPECT_EQ(0, UpgradeLevel(0));
    EXPECT_EQ(1000, Blue());
    // The server did answer, so nothing is made on the device and no pending file may be left.
    EXPECT_FALSE(Player()->LoadDataFile());
}

TEST_F(BaseLevelUp, AShortBalanceOffersTheShopOfThatCurrency)
{
    Row(4)->priceCurrency = 1;
    // One leaf short of the price of 100, while 1000 blue are at hand, so a check of the wrong
    // currency would let the purchase through.
    Player()->SetLeaf(99);
    LevelUp(4);
    const std::optional<PopupListing> shortage = NewestOfType(1);
    ASSERT_TRUE(shortage);
    EXPECT_EQ(TextScript::GetInstance()->GetText("buy_not_leaf"), shortage->text);
    EXPECT_EQ((std::vector<int>{11, 104}), shortage->ButtonIds());
    Frames(20);
    EXPECT_TRUE(RequestsOf(kLevelUpScript).empty());
}

// Offline the level-up is made on the device; the pending player-data file carries it up
// with the next request.
TEST_F(BaseLevelUp, OfflineTheLevelUpReachesTheServerWithTheNextRequestsUpload)
{
    UpgradeLevel(5) = 2;
    // A reply that lacks the server element counts as no answer, so the page makes the level-up
    // itself.
    server.QueueRawReply(kLevelUpScript, SaveDataExpectation::ReplyWithoutServer());
    LevelUp(5);
    ASSERT_TRUE(FramesUntil([] { return UpgradeLevel(5) == 3; }));
    Frames(30);
    EXPECT_EQ(3, UpgradeLevel(5)) << "once";
    // The step from level 2 costs 200, which leaves 800. A second application would take more.
    EXPECT_EQ(1000 - (kBasePrice + 2 * kPricePerLevel), Blue());
    EXPECT_FALSE(NewestOfType(18));
    // The rest of the test needs this file: it is what makes the next request send an upload
    // first.
    ASSERT_TRUE(Player()->LoadDataFile());

    server.QueueReply("save_data", SaveDataExpectation::SaveDataReply(1));
    // The second level-up is refused, so its popup marks the end of the exchange and the level
    // stays at 3.
    server.QueueReply(kLevelUpScript, XmlReply().Int("bySuccess", 0).Text("szMessage", "base_refused"));
    TapLevelUp();
    ASSERT_TRUE(FramesUntil([] { return NewestOfType(1).has_value(); }));
    const auto requests = server.Requests();
    // The first level-up, then the upload, then the second level-up. The upload goes ahead so that
    // the server has level 3 and 800 blue before it is asked for another step.
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("save_data", requests[1].script);
    EXPECT_EQ("3", requests[1].params.at("byLvExp"));
    EXPECT_EQ("800", requests[1].params.at("nBlue"));
    EXPECT_EQ(kLevelUpScript, requests[2].script);
}

} // namespace
