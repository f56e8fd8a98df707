/*
 * Checks the army deck panel: filling and emptying slots, offers for locked slots, prices, the
 * level-up button, reward marks and the selection. Tests set up decks, owned armies and blue
 * first, then call Open, tap slots or armies and compare the panel, the player's army data and the
 * saved file. Looks that change with time are followed frame by frame through the colours of their
 * test sprites. Deck positions count from 0, with -1 for an army outside the deck, and the same -1
 * marks a slot without an army.
 */
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/stageselect/deck/DeckPageRequests.h"
#include "tests/game/stageselect/deck/ArmyDeckTestBed.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <fstream>
#include <sstream>

namespace armydeck {
namespace {

using testsupport::BoxColor;
using testsupport::ColourArea;
using Fixtures = testsupport::StageSelectSpriteFixtures;

// Reads the save from disk, so the test sees what was really written and not the player's state in
// memory. A missing file gives an empty string, and the searches in it then fail.
std::string SavedPrivateXml()
{
    std::ifstream file(std::string(Player()->GetSaveFolderPath()) + "/rx_private.xml", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

BoxColor Look(int animation)
{
    return Fixtures::DeckColor(Fixtures::kFirstDeckAnimationBox + animation);
}

using ArmyDeck = ArmyDeckTestBed;

TEST_F(ArmyDeck, RemovingAnArmyClosesTheGapAndSaves)
{
    Deck({0, 1, 2, 3});
    Open();
    ASSERT_EQ((std::vector<int>{0, 1, 2, 3, -1, -1}), SlotArmies());
    // Taking army 1 out of slot 1 moves armies 2 and 3 down by one, from positions 2 and 3 to 1
    // and 2, so no gap is left.
    TapSlot(1);
    EXPECT_EQ((std::vector<int>{0, 2, 3, -1, -1, -1}), SlotArmies());
    EXPECT_EQ(0, Army(0)->deckPosition);
    EXPECT_EQ(-1, Army(1)->deckPosition);
    EXPECT_EQ(1, Army(2)->deckPosition);
    EXPECT_EQ(2, Army(3)->deckPosition);
    const std::string saved = SavedPrivateXml();
    // The search depends on the two attributes standing side by side in this order, which ties
    // each position to its army.
    EXPECT_NE(std::string::npos, saved.find("ARMY_INDEX=\"1\" ARMY_DECK_INDEX=\"-1\"")) << saved;
    EXPECT_NE(std::string::npos, saved.find("ARMY_INDEX=\"3\" ARMY_DECK_INDEX=\"2\"")) << saved;
}

TEST_F(ArmyDeck, TappingAnArmyPlacesItOnlyIntoAnOpenEmptySlot)
{
    Deck({0, 1, 2});
    Own(5);
    Own(6);
    Open();
    TapArmy(1);
    EXPECT_EQ(1, panel->GetSelected()) << "an army in the deck is only selected";
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1, -1, -1}), SlotArmies());

    // Armies 0 to 2 fill slots 0 to 2, so army 5 lands in slot 3, the last of the four open ones.
    TapArmy(5);
    EXPECT_EQ(5, panel->GetSelected());
    EXPECT_EQ(3, Army(5)->deckPosition);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5, -1, -1}), SlotArmies());
    EXPECT_TRUE(panel->GetArmyCard(5)->IsSelected());
    EXPECT_FALSE(panel->GetArmyCard(1)->IsSelected()) << "one highlight at a time";

    TapArmy(6);
    EXPECT_EQ(6, panel->GetSelected()) << "with the four open slots full a fifth army is only selected";
    EXPECT_EQ(-1, Army(6)->deckPosition);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5, -1, -1}), SlotArmies());

    TapArmy(8);
    EXPECT_EQ(6, panel->GetSelected()) << "an army not owned is not selected";
}

TEST_F(ArmyDeck, ALockedSlotOffersTheNextSlotAtItsPrice)
{
    const struct {
        int open;
        int slot;
        int price;
        int currency;
    } cases[] = {{4, 4, 100, 0}, {5, 5, 100, 1}};
    // With `open` slots available, the first locked one has index `open`, so slot 4 is tapped with
    // four open and slot 5 with five. The price differs only in its currency, 0 against 1.
    for (const auto& c : cases) {
        testsupport::PlayerStateBuilder().DeckCount(c.open);
        Own(0);
        Open();
        TapSlot(c.slot);
        const std::optional<PopupListing> offer = NewestOfType(kSlotPopup);
        ASSERT_TRUE(offer) << "slot " << c.slot;
        auto* popup = Popups()->FindPopupAs<PopupSlotBuy>(offer->handle, kSlotPopup);
        ASSERT_NE(nullptr, popup);
        int currency = -1, price = -1;
        popup->GetPrice(&currency, &price);
        EXPECT_EQ(c.price, price) << "the tag picks price " << c.open - 4;
        EXPECT_EQ(c.currency, currency);
        // Without this, the popup from this round would still be there for the next search, and
        // the final check for no offer would fail.
        Popups()->CloseAll();
    }
    Open();
    TapSlot(3);
    EXPECT_FALSE(NewestOfType(kSlotPopup)) << "an empty open slot offers nothing";
}

TEST_F(ArmyDeck, PricesOfSlotsAndLevels)
{
    const struct {
        int open;
        int amount;
        bool leaf;
    } slots[] = {{3, 100, false}, {4, 100, false}, {5, 100, true}, {7, 400, false}, {12, 400, false}};
    for (const auto& c : slots) {
        // Starts as the opposite of the expected value, so a call that leaves it unset fails.
        bool leaf = !c.leaf;
        EXPECT_EQ(c.amount, DeckPageRequests::NextSlotPrice(c.open, &leaf)) << c.open << " open";
        EXPECT_EQ(c.leaf, leaf) << c.open << " open";
    }
    CharacterProperty record;
    record.levelUpPrice = 30;
    record.baseMaximumLevel = 20;
    record.levelSurchargeRate = 0.5f;
    // The price is 30 x level up to the base maximum: 300 at level 10 and 600 at 20. Level 21 is
    // the first with the surcharge: 630 x 1.5 = 945.
    const struct {
        int level;
        int price;
    } levels[] = {{10, 300}, {20, 600}, {21, 945}};
    for (const auto& c : levels)
        EXPECT_EQ(c.price, ArmyDeckPanel::LevelUpPrice(record, c.level)) << "level " << c.level;
}

TEST_F(ArmyDeck, TheLevelUpButtonShowsMaximumOrBlinksThePrice)
{
    CharacterProperty* record = Record(0);
    record->levelUpPrice = 30;
    record->baseMaximumLevel = 20;
    record->levelsPerEvolution = 5;
    record->levelSurchargeRate = 0.0f;
    Own(0, 25, 1); // the cap: 20 + 1 x 5
    Open();
    // The searched area is larger than the 90 x 60 button, so a full count means the whole button
    // shows this look.
    const ColourArea atCap = testsupport::FindColour(env.Gl(), 160, 90, 100, 70, Look(56));
    EXPECT_EQ(90 * 60, atCap.count) << "the maximum look";
    Frames(100);
    EXPECT_EQ(90 * 60, testsupport::FindColour(env.Gl(), 160, 90, 100, 70, Look(56)).count) << "no blink at the cap";
    EXPECT_EQ(0, testsupport::FindColour(env.Gl(), 160, 90, 100, 70, Look(55)).count);

    // Level 10 costs 30 x 10 = 300, so 299 blue is one short. The panel stays open: it has to
    // notice the new level and amount by itself.
    Army(0)->level = 10;
    Player()->SetBlue(299);
    std::vector<int> looks;
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        for (int look : {53, 54, 55}) {
            // A 4 x 4 spot inside the button is enough to tell the looks apart. At most one look
            // is noted per frame, so 200 entries prove that no frame was without one.
            if (testsupport::FindColour(env.Gl(), 200, 120, 4, 4, Look(look)).count > 0) {
                looks.push_back(look);
                break;
            }
        }
    }
    ASSERT_EQ(200u, looks.size());
    // 300 blue is out of reach: look 53, turning into the blink look 55 and back every 1.5 s.
    std::vector<size_t> turns;
    for (size_t f = 1; f < looks.size(); ++f) {
        EXPECT_TRUE(looks[f] == 53 || looks[f] == 55) << "frame " << f << ": " << looks[f];
        if (looks[f] != looks[f - 1])
            turns.push_back(f);
    }
    // The first turn may come at any point of the blink, so the length is taken between two turns.
    // 200 frames have room for two spans of 90.
    ASSERT_GE(turns.size(), 2u);
    EXPECT_NEAR(90, static_cast<double>(turns[1] - turns[0]), 2) << "1.5 s at 60 frames";
    // Exactly the price must be enough. The blink may be in either phase at this frame, hence both
    // looks are accepted.
    Player()->SetBlue(300);
    Frame();
    const bool affordable = testsupport::FindColour(env.Gl(), 200, 120, 4, 4, Look(54)).count > 0;
    const bool blinking = testsupport::FindColour(env.Gl(), 200, 120, 4, 4, Look(55)).count > 0;
    EXPECT_TRUE(affordable || blinking) << "with 300 blue the look is 54 between blinks";
}

TEST_F(ArmyDeck, ThePriceShowsOnlyWithTheBlinkAndNeverAtTheCap)
{
    CharacterProperty* record = Record(0);
    record->levelUpPrice = 30;
    record->baseMaximumLevel = 20;
    record->levelsPerEvolution = 5;
    Own(0, 10, 0);
    Open();
    // The price is recognised by the first digit of 30 x 10 = 300.
    const BoxColor three = testsupport::UiSpriteFixtures::GlyphColor(1, 3); // 300
    const auto priceShown = [&] {
        return testsupport::FindColour(env.Gl(), kLevelUpButton.x + 10, kLevelUpButton.y + 25, 70, 30, three).count > 0;
    };
    EXPECT_FALSE(priceShown());
    EXPECT_TRUE(FramesUntil([&] { return priceShown(); })) << "the price comes with the blink";
    // With awakening 0 the cap is 20 + 0 x 5 = 20, so level 20 is already the maximum.
    Army(0)->level = 20;
    Army(0)->awakeLevel = 0;
    Frames(200);
    EXPECT_FALSE(priceShown()) << "not at the cap";
}

TEST_F(ArmyDeck, StageRewardsMarkTheirArmies)
{
    StageRecord* stage = StageTable::GetInstance()->FindStage(0, 0);
    ASSERT_NE(nullptr, stage);
    // The low bits name the armies: 0x5 sets bits 0 and 2. The 3 in the upper half must not mark
    // any, or army 1 would show up.
    stage->rewardCode = (3u << 16) | 0x5;
    Open();
    panel->SetStage(0, 0);
    panel->SetStage(7, 7); // no record: nothing changes
    for (int i = 0; i < ArmyDeckPanel::kArmyCount; ++i)
        EXPECT_EQ(i == 0 || i == 2, panel->GetArmyCard(i)->IsRecommended()) << "army " << i;
}

TEST_F(ArmyDeck, SelectionStartsOnTheFirstOwnedArmyWithItsDescription)
{
    Own(4);
    Own(7);
    Open();
    // Armies 4 and 7 are owned, and the lower number is selected on opening.
    EXPECT_EQ(4, panel->GetSelected());
    ASSERT_NE(nullptr, panel->GetDescription());
    EXPECT_EQ(Record(4), panel->GetDescription()->GetRecord());
    TapArmy(7);
    EXPECT_EQ(Record(7), panel->GetDescription()->GetRecord());
    panel->ClearSelection();
    EXPECT_EQ(-1, panel->GetSelected());
    // Clearing leaves nothing selected; SelectFirstOwned goes back to army 4, not to army 7, which
    // was selected last.
    EXPECT_EQ(4, panel->SelectFirstOwned());
}

} // namespace
} // namespace armydeck
