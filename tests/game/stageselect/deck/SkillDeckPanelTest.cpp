/*
 * Drives the skill page by taps and frames, covering placing and removing skills, opening locked
 * slots, selection and the level-up look. A test grants skills and fills the deck, then opens the
 * page and taps it. Results are read from both sides, which must agree: SlotSkills gives the skill
 * in each slot, and DeckPositions the slot of each skill, with -1 for none. Changes that depend on
 * a reply or a new balance show only after further frames.
 */
#include "game/foundation/popups/PopupBase.h"
#include "tests/game/stageselect/deck/SkillDeckTestBed.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/render/ColourArea.h"

namespace skilldeck {
namespace {

using SkillDeck = SkillDeckTestBed;

TEST_F(SkillDeck, AClickPlacesAndSelectsOnlyOwnedSkillsAboveLevelZero)
{
    // Skill 0 is owned at level 0: enough to be selected on opening, but not by a tap.
    Own(0, 0);
    Deck({1});
    Own(2);
    Own(3);
    Own(4);
    Own(5);
    Open();
    EXPECT_EQ(0, panel->GetSelected()) << "the first owned skill, whatever its level";

    TapSkill(1);
    EXPECT_EQ(1, panel->GetSelected()) << "a skill in the deck is only selected";
    EXPECT_EQ((std::vector<int>{1, -1, -1, -1, -1, -1}), SlotSkills());

    TapSkill(0);
    EXPECT_EQ(1, panel->GetSelected()) << "level 0 is not selected";
    EXPECT_EQ(-1, Skill(0)->deckPosition) << "nor placed";

    TapSkill(6);
    EXPECT_EQ(1, panel->GetSelected()) << "a skill not owned is not selected";

    // Skill 1 already holds the first slot, so these three fill the rest of the four open ones, in
    // the order tapped.
    for (int skill : {2, 3, 4})
        TapSkill(skill);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, -1, -1}), SlotSkills());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), DeckPositions({1, 2, 3, 4}));
    EXPECT_TRUE(panel->GetSkillCard(4)->IsSelected());
    EXPECT_FALSE(panel->GetSkillCard(1)->IsSelected()) << "one highlight at a time";

    TapSkill(5);
    EXPECT_EQ(5, panel->GetSelected()) << "with the four open slots full a fifth skill is only selected";
    EXPECT_EQ(-1, Skill(5)->deckPosition);
}

TEST_F(SkillDeck, RemovingASkillClosesTheGapInOrder)
{
    Deck({3, 1, 7, 2});
    Open();
    // Slot 1 holds skill 1. The skills behind it move up one: 7 from position 2 to 1, and 2 from 3
    // to 2.
    TapSlot(1);
    EXPECT_EQ((std::vector<int>{3, 7, 2, -1, -1, -1}), SlotSkills());
    EXPECT_EQ((std::vector<int>{0, -1, 1, 2}), DeckPositions({3, 1, 7, 2}));
    EXPECT_EQ(-1, Skill(1)->deckPosition) << "stored as the byte 255";
}

// Bought on the device (the reply has no "server"), so the price taken is the entry's.
TEST_F(SkillDeck, ALockedSlotCostsTheEntryOfTheOpenSlotCount)
{
    int32_t* prices = Player()->GetDeckOpenPrices();
    prices[0] = 100;
    prices[1] = 200;
    // Four open slots use entry 0 and five use entry 1. Three also use entry 0, so the index never
    // drops below the first entry.
    const struct {
        int open;
        int tag;
        int price;
    } cases[] = {{3, 0, 100}, {4, 0, 100}, {5, 1, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        testsupport::PlayerStateBuilder().DeckCount(c.open);
        Player()->SetBlue(1000);
        // A pending data file would be uploaded ahead of the purchase, so each case starts without
        // one.
        Player()->DeleteDataFile();
        server.QueueRawReply("open_deck", testsupport::SaveDataExpectation::ReplyWithoutServer());
        Open();
        // The last slot is locked in all three cases; the tap opens one more slot, whatever the
        // count was.
        TapSlot(5);
        const std::optional<PopupListing> offer = NewestOfType(kSlotPopup);
        ASSERT_TRUE(offer);
        EXPECT_EQ(c.tag, Popups()->FindPopup(offer->handle)->GetTag());
        ASSERT_TRUE(PopupInspector::ClickButton(offer->handle, 19));
        ASSERT_TRUE(FramesUntil([&c] { return OpenSlots() == c.open + 1; }));
        EXPECT_EQ(1000 - c.price, Blue());
        Popups()->CloseAll();
        panel.reset();
    }
}

TEST_F(SkillDeck, PacksOfUsesAreDiscountedInSinglePrecision)
{
    // Ten uses cost full price, thirty 90% (210 becomes 189) and a hundred 70%. The precision
    // matters at 100 x 0.7f: it rounds to 70 as a float, but held in double it is just under 70
    // and would be cut to 69.
    const struct {
        int perUse;
        int count;
        int price;
    } cases[] = {{7, 10, 70}, {7, 30, 189}, {7, 100, 490}, {3, 30, 81}, {1, 100, 70}, {0, 100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.price, SkillDeckPanel::PackPrice(c.perUse, c.count)) << c.perUse << " x " << c.count;
}

TEST_F(SkillDeck, WithNoSkillOwnedNothingIsSelected)
{
    Open();
    EXPECT_EQ(-1, panel->GetSelected());
    EXPECT_EQ(-1, panel->SelectFirstOwned());
    Tap(kLevelUpButton);
    EXPECT_FALSE(NewestOfType(kLevelUpPopup)) << "the level-up button answers only with a selection";
}

TEST_F(SkillDeck, TheLevelUpLookFollowsTheBalance)
{
    Own(2);
    Open();
    // A balance equal to the price is enough, and one less is not. The look changes only once a
    // frame has run.
    Player()->SetBlue(kLevelUpPrice);
    Frame();
    EXPECT_EQ(SkillDeckPanel::kLookAffordable, panel->GetLevelUpLook());
    Player()->SetBlue(kLevelUpPrice - 1);
    Frame();
    EXPECT_EQ(SkillDeckPanel::kLookUnaffordable, panel->GetLevelUpLook());
}

// Slots 4 and 5 are locked with four open; without a selection the hint takes the place of
// the uses and the level-up button.
TEST_F(SkillDeck, LocksCoverTheClosedSlotsAndAHintStandsForNoSelection)
{
    using testsupport::StageSelectSpriteFixtures;
    const auto count = [this](int symbol, double x, double y, int side) {
        return testsupport::FindColour(env.Gl(), static_cast<int>(x), static_cast<int>(y), side, side,
                                       StageSelectSpriteFixtures::DeckColor(symbol))
            .count;
    };
    Open();
    Draw();
    for (int j = 0; j < SkillDeckPanel::kDeckSlots; ++j) {
        const VtPoint centre = CentreOf(panel->GetDeckSlot(j)->GetRect());
        EXPECT_EQ(j >= 4, count(127, centre.x - 10, centre.y - 10, 20) > 0) << "slot " << j;
    }
    EXPECT_GT(count(97, 102, 125, 20), 0);

    Own(2);
    // Skill 2 was granted after the page opened, so the selection has to be asked for.
    panel->SelectFirstOwned();
    Draw();
    EXPECT_EQ(0, count(97, 102, 125, 20));
}

} // namespace
} // namespace skilldeck
