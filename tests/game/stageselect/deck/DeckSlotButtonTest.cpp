/*
 * Judges deck cards and skill name labels by the colours they leave on the screen. A test files
 * player state, sets up a button from the player's skill record, draws it and then searches a
 * rectangle for the colour that the sprite fixtures give to one symbol, so a colour found there
 * tells which sprite was drawn. The fixture's set-up writes those sprites before a card or label
 * is built. The label tests reuse the same environment and search the whole 800 x 480 screen
 * instead.
 */
#include "game/stageselect/deck/DeckSlotButton.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/stageselect/deck/SkillNameLabel.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/PulseCheck.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using testsupport::BoxColor;
using testsupport::ColourArea;
using testsupport::FindColour;
using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using testsupport::Rgba;
using testsupport::StageSelectSpriteFixtures;
using Fixtures = testsupport::StageSelectSpriteFixtures;

// The card at (100, 100); skill 0's icon is 50 x 50, the reference size, so the icon's
// top-left lands at (105, 107) and the 40 x 40 highlight or used-up mark at (116, 118).
const VtRect kCard = VtRect::Make(100, 100, 64, 64);
// The mark starts 11 in from the icon's corner (105 + 11, 107 + 11) and spans columns 116 to 155,
// one past the icon's last column, 154.
constexpr int kMarkX = 116, kMarkY = 118;

BoxColor SkillColour(int symbol)
{
    return Fixtures::SkillBox(symbol).color;
}

BoxColor PageColour(int animation)
{
    // Animations share the colour table of the page's symbols, placed from kFirstDeckAnimationBox
    // on; animation 24 is entry kFirstDeckAnimationBox + 24.
    return Fixtures::DeckColor(Fixtures::kFirstDeckAnimationBox + animation);
}

class DeckCardTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no card is judged without its
    // sprites.
    void SetUp() override { ASSERT_TRUE(Fixtures::Write(env.Bundle(), 1)); }

    SkillSlot* Skill(int slot) { return UserDataManager::GetInstance()->GetSkill(slot); }
    void Draw(DeckSlotButton& button)
    {
        // Clearing first keeps the pixels of an earlier case or frame from being counted for this
        // card.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        button.Draw();
    }
    ColourArea Find(int x, int y, int width, int height, BoxColor colour)
    {
        return FindColour(env.Gl(), x, y, width, height, colour);
    }
    // The share of the mark's colour in a pixel of the mark that lies over the icon.
    double MarkAlpha(BoxColor mark, BoxColor under)
    {
        // The sample at (126, 128) is 10 inside the mark and 21 inside the icon, so the pixel
        // mixes just those two colours and the mark's share equals its alpha.
        return testsupport::BlendShare(env.PixelAt(kMarkX + 10, kMarkY + 10), mark, under);
    }

    LobbyTestEnvironment env;
};

using DeckSlotButtonTest = DeckCardTest;

TEST_F(DeckSlotButtonTest, HighlightPulsesBetweenFullAndThirdAlphaOnTheGameClock)
{
    PlayerStateBuilder().Skill(0, true, 0, 3);
    DeckSlotButton button;
    ASSERT_TRUE(button.Setup(kCard, Skill(0)));
    button.SetSelected(true);
    const BoxColor highlight = SkillColour(1);
    // Owned skill n has its icon at symbol 3 + n, hence 3 for skill 0.
    const BoxColor icon = SkillColour(3);

    std::vector<double> alphas;
    // The first sample is taken before the clock moves. Tick comes before Update, so the button
    // updates on the time that the next draw shows.
    for (int frame = 0; frame < 100; ++frame) {
        Draw(button);
        alphas.push_back(MarkAlpha(highlight, icon));
        env.Tick();
        button.Update();
    }
    testsupport::ExpectPulse(alphas);
}

TEST_F(DeckSlotButtonTest, UsedUpDeckSlotShowsTheUsedUpMarkEvenWhenSelected)
{
    // Slot 0 has no uses left and slot 1 has two; both are owned, so only the uses differ between
    // them.
    PlayerStateBuilder().Skill(0, true, 0, 0).Skill(1, true, 0, 2);
    const BoxColor usedUp = SkillColour(2);
    const BoxColor highlight = SkillColour(1);
    const struct {
        int slot;
        bool deckSlot;
        bool selected;
        bool showsUsedUp;
        bool showsHighlight;
    } cases[] = {
        {0, true, true, true, false},    // no uses left on a deck slot: the mark wins
        {0, true, false, true, false},   // ... and shows unselected too
        {1, true, true, false, true},    // uses left: the highlight
        {0, false, true, false, true},   // a list card never shows the used-up mark
        {1, false, false, false, false}, // unselected list card: neither
    };
    for (const auto& c : cases) {
        DeckSlotButton button;
        button.Setup(kCard, Skill(c.slot));
        // Setup alone leaves a list card; Bind is what turns it into a deck slot, even when it
        // passes the same record again.
        if (c.deckSlot)
            button.Bind(Skill(c.slot));
        button.SetSelected(c.selected);
        Draw(button);
        const int mark = 40 * 40;
        // More than half of the mark's 1600 pixels must match, so a few stray pixels of that
        // colour don't count. No tick or update precedes the draw, so the highlight must begin
        // close to its own colour to be found.
        EXPECT_EQ(c.showsUsedUp, Find(kMarkX, kMarkY, 40, 40, usedUp).count > mark / 2)
            << "slot " << c.slot << " deck " << c.deckSlot << " selected " << c.selected;
        EXPECT_EQ(c.showsHighlight, Find(kMarkX, kMarkY, 40, 40, highlight).count > mark / 2)
            << "slot " << c.slot << " deck " << c.deckSlot << " selected " << c.selected;
    }
}

TEST_F(DeckSlotButtonTest, OnlyOwnedListCardsShowUsesAndTheNewBadge)
{
    // Skill 4's icons are 46 x 46: 4 points in from the reference size.
    PlayerStateBuilder().Skill(0, true, 4, 7).SkillNew(0, true).Skill(1, false, 4, 7).SkillNew(1, true);
    // Both records hold 7 uses, so the colour of this digit shows whether the number was drawn.
    const BoxColor seven = testsupport::UiSpriteFixtures::GlyphColor(1, 7);
    // Skill 4 draws symbol 7 (3 + 4) when owned and 18 (14 + 4) when not. Both records are flagged
    // new, so a missing badge comes from the card's kind or ownership and not from the flag.
    const struct {
        int slot;
        bool deckSlot;
        int icon;
        bool figures;
    } cases[] = {
        {0, false, 3 + 4, true},
        {0, true, 3 + 4, false},
        {1, false, 14 + 4, false},
    };
    for (const auto& c : cases) {
        DeckSlotButton button;
        button.Setup(kCard, Skill(c.slot));
        if (c.deckSlot)
            button.Bind(Skill(c.slot));
        Draw(button);
        const ColourArea icon = Find(100, 100, 80, 80, SkillColour(c.icon));
        // The search area is larger than the icon, so the bounds are the icon's own edges. Bounds
        // are inclusive: 46 pixels from 109 end at 154, where a 50-pixel icon from 105 would end
        // too.
        EXPECT_EQ(109, icon.bounds.left) << "slot " << c.slot;
        EXPECT_EQ(111, icon.bounds.top);
        EXPECT_EQ(109 + 45, icon.bounds.right);
        EXPECT_EQ(111 + 45, icon.bounds.bottom);
        // The three search areas overlap and reach past the card's edges; the parts are told apart
        // by colour, not by place.
        const bool count = Find(95, 95, 40, 40, seven).count > 0;
        const bool usesMark = Find(100, 95, 60, 30, PageColour(48)).count > 0;
        const ColourArea badge = Find(140, 80, 60, 40, PageColour(24));
        EXPECT_EQ(c.figures, count) << "slot " << c.slot << " deck " << c.deckSlot;
        EXPECT_EQ(c.figures, usesMark) << "slot " << c.slot << " deck " << c.deckSlot;
        EXPECT_EQ(c.figures, badge.count > 0) << "slot " << c.slot << " deck " << c.deckSlot;
        // A centre means something only when badge pixels were found; the expected one is 100 + 64
        // - 10 = 154.
        if (c.figures) {
            EXPECT_NEAR(kCard.x + kCard.width - 10, badge.centreX, 1.0) << "the badge at the top-right corner";
        }
    }
}

TEST_F(DeckSlotButtonTest, EmptyWithoutRecordOrOwnershipAndClicksOnce)
{
    PlayerStateBuilder().Skill(0, true, 0, 1).Skill(1, false, 1, 1);
    // One button goes through no record, a record not owned and an owned one, so Bind must replace
    // the earlier state completely.
    DeckSlotButton button;
    button.Setup(kCard, nullptr);
    EXPECT_TRUE(button.IsEmpty());
    button.Bind(Skill(1));
    EXPECT_TRUE(button.IsEmpty());
    button.Bind(Skill(0));
    EXPECT_FALSE(button.IsEmpty());
    EXPECT_TRUE(button.IsDeckSlot());

    Draw(button);
    // The environment only sets the touch state; the button reads it in Touch, so each phase needs
    // its own call. (130, 130) lies inside the card.
    env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(130, 130));
    button.Touch();
    env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(130, 130));
    button.Touch();
    // Reading the click also clears it, so a caller that needs the answer twice must keep it.
    EXPECT_TRUE(button.IsClicked());
    EXPECT_FALSE(button.IsClicked()) << "a click is reported once";
}

class SkillNameLabelTest : public DeckCardTest {
  protected:
    SpriteDataManager* Sheet() { return SpriteDataManagerAtlas::GetInstance()->Get(Fixtures::kPageSet); }
};

TEST_F(SkillNameLabelTest, NoSkillDrawsNothing)
{
    SkillNameLabel label;
    // Skill -1 means no skill and counts as success, while a number without a record fails. Draw
    // must be harmless after either.
    EXPECT_TRUE(label.Build(-1, Sheet()));
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    label.Draw();
    EXPECT_TRUE(testsupport::FindInk(testsupport::ReadRegion(env.Gl(), 0, 0, 800, 480)).empty);

    SkillNameLabel missing;
    EXPECT_FALSE(missing.Build(11, Sheet())) << "no skill record past 10";
    // The screen isn't cleared again: the check above has just found it empty.
    missing.Draw();
    EXPECT_TRUE(testsupport::FindInk(testsupport::ReadRegion(env.Gl(), 0, 0, 800, 480)).empty);
}

TEST_F(SkillNameLabelTest, NameSitsOnThePlateWithItsShadowAndTheDescriptionBelow)
{
    SkillProperty* skill = GameDataTable::GetInstance()->GetSkill(2);
    // The texts are copied into the record's own buffers, so they must fit with their terminator,
    // and they go in before Build reads the record.
    std::strcpy(skill->name, "Storm");
    std::strcpy(skill->description, "Strikes every enemy on screen.");
    SkillNameLabel label;
    ASSERT_TRUE(label.Build(2, Sheet()));
    // Mid-grey lies far from white, 51 and black, so with a tolerance of 10 the background can't
    // pass for the name, its shadow or the description.
    Vtgraphic_Clear(0.5, 0.5, 0.5);
    label.Draw();

    // The plate's point is (250, 60): the label's box starts at (256, 62), the name 3 lower.
    const VtPoint plate = Fixtures::NamePlatePoint();
    const ColourArea white = FindColour(env.Gl(), 0, 0, 800, 480, BoxColor{255, 255, 255}, 10);
    ASSERT_GT(white.count, 0);
    EXPECT_GE(white.bounds.left, plate.x + 6);
    EXPECT_LT(white.bounds.left, plate.x + 12);
    EXPECT_GE(white.bounds.top, plate.y + 5);
    // The inclusive height of the name is bottom - top + 1, and one more row takes in the shadow.
    // Stopping there keeps out the description, whose soft black edges on grey could also come
    // near 51.
    const int nameRows = white.bounds.bottom - white.bounds.top + 2;
    const ColourArea shadow = FindColour(env.Gl(), 0, white.bounds.top, 800, nameRows, BoxColor{51, 51, 51}, 10);
    EXPECT_GT(shadow.count, 0) << "the shadow one point right and down";
    EXPECT_EQ(white.bounds.right + 1, shadow.bounds.right);
    const ColourArea black = FindColour(env.Gl(), 0, 0, 800, 480, BoxColor{0, 0, 0}, 10);
    ASSERT_GT(black.count, 0) << "the description in black";
    EXPECT_GT(black.bounds.top, white.bounds.bottom) << "below the name";
    EXPECT_LT(black.bounds.bottom, plate.y + 2 + 120) << "within the plate's height";
}

} // namespace
