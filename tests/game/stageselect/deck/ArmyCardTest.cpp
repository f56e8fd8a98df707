/*
 * Checks what an army card and an army's description draw, by reading pixels back from the
 * rendered screen. The sprite fixtures give symbols known colours, so a test finds a part of the
 * card by searching for its colour, then checks its pixel count, centre or edges. Cards are
 * created at one fixed place, bound to an army slot, drawn onto a cleared screen and measured; the
 * pulse also needs the clock and UpdatePulse between draws. Description tests first write a text
 * table and load it, then compare the drawn text pixel by pixel with a reference rendered through
 * the string manager.
 */
#include "game/stageselect/deck/ArmyCard.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/stageselect/deck/ArmyDescription.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/PulseCheck.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::BoxColor;
using testsupport::ColourArea;
using testsupport::FindColour;
using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using testsupport::Rgba;
using testsupport::UiSpriteFixtures;
using Fixtures = testsupport::StageSelectSpriteFixtures;

// The card at (100, 100), 84 wide: the 70 x 70 background from (107, 107), centred on (142, 142).
constexpr double kX = 100, kY = 100, kSide = 84;
constexpr int kCentreX = 142, kCentreY = 142;
constexpr int kArmy = 3;

BoxColor Deck(int symbol)
{
    return Fixtures::DeckColor(symbol);
}

// Animations follow the single symbols in the same colour list, so their numbers are shifted by
// the first animation's box.
BoxColor DeckAnimation(int animation)
{
    return Fixtures::DeckColor(Fixtures::kFirstDeckAnimationBox + animation);
}

// Portraits are stored in runs of 12 armies per awakening: awakening 1 of army 3 is 1 x 12 + 3 =
// 15.
BoxColor Portrait(int awakening, int army)
{
    return BattleSprites::Color(BattleSprites::kArmyIconSet, awakening * 12 + army);
}

class ArmyCardTest : public ::testing::Test {
  protected:
    // The sprites have to be in the bundle before a card is drawn. A failed assertion here ends
    // the setup, and GoogleTest then skips the test body.
    void SetUp() override { ASSERT_TRUE(Fixtures::Write(env.Bundle(), 1)); }

    ArmySlot* Army(int slot) { return UserDataManager::GetInstance()->GetArmy(slot); }
    // Starts from a white screen, so a colour found afterwards belongs to this draw and not to an
    // earlier state of the card.
    void Draw(ArmyCard& card)
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        card.Draw();
    }
    ColourArea Find(int x, int y, int width, int height, BoxColor colour)
    {
        return FindColour(env.Gl(), x, y, width, height, colour);
    }
    // Searches 110 points from (90, 90), while the card covers 100 to 184, so parts that stick out
    // a little past the card's edge are found too.
    ColourArea OnCard(BoxColor colour) { return Find(90, 90, 110, 110, colour); }

    LobbyTestEnvironment env;
};

TEST_F(ArmyCardTest, WhatEachKindOfCardShows)
{
    // Both armies are flagged as new. The badge is still expected only on the owned grid card,
    // which shows that a slot card and an army not owned leave it out.
    PlayerStateBuilder().Army(kArmy, true, kArmy, 12, 1).ArmyNew(kArmy, true).Army(5, false, 5, 1, 0).ArmyNew(5, true);
    // The digits are chosen to tell the two numbers apart: 2 occurs in level 12 but not in cost
    // 100, and 0 the other way round. The digit 1 is in both and would prove nothing.
    const BoxColor levelDigit = UiSpriteFixtures::GlyphColor(1, 2);
    const BoxColor costDigit = UiSpriteFixtures::GlyphColor(1, 0); // armies cost 100
    const struct {
        const char* name;
        int slot;
        bool slotCard;
        BoxColor picture;
        bool level, cost, badge, selection;
    } cases[] = {
        {"owned grid card", kArmy, false, Portrait(1, kArmy), true, false, true, true},
        {"owned slot card", kArmy, true, Portrait(1, kArmy), false, true, false, true},
        {"not owned", 5, false, Deck(42 + 5), false, false, false, false},
    };
    for (const auto& c : cases) {
        ArmyCard card;
        card.Create(kX, kY, kSide, kSide, Army(c.slot), c.slotCard);
        Draw(card);
        SCOPED_TRACE(c.name);
        // Measured before the card is selected, because the selection frame lies over the portrait
        // and would upset the count and the centre.
        const ColourArea picture = OnCard(c.picture);
        EXPECT_GT(picture.count, 0);
        EXPECT_NEAR(kCentreX, picture.centreX, 1.0) << "centred on the background";
        EXPECT_NEAR(kCentreY, picture.centreY, 1.0);
        card.SetSelected(true);
        Draw(card);
        const ColourArea selection = OnCard(Deck(123));
        EXPECT_EQ(c.selection, selection.count > 0);
        if (c.selection) {
            // Bounds include their last pixel, so 1 is added before halving to get the true
            // middle. The frame sits 2 points right of and 4 below the centre of the background.
            EXPECT_NEAR(kCentreX + 2, (selection.bounds.left + selection.bounds.right + 1) / 2.0, 1.0);
            EXPECT_NEAR(kCentreY + 4, (selection.bounds.top + selection.bounds.bottom + 1) / 2.0, 1.0);
        }
        // Comparing with the full 16 x 12 = 192 pixels also shows that nothing covers the label.
        EXPECT_EQ(c.level, OnCard(Deck(28)).count == 16 * 12) << "the level label";
        const ColourArea level = Find(100, 95, 60, 40, levelDigit);
        EXPECT_EQ(c.level, level.count > 0) << "level 12";
        if (c.level) {
            EXPECT_GE(level.bounds.left, kX + 16) << "right of the label";
        }
        const ColourArea cost = Find(120, 150, 60, 40, costDigit);
        EXPECT_EQ(c.cost, cost.count > 0) << "the summon cost";
        if (c.cost) {
            // The cost ends 10 points inside the right edge, at 174, and 5 above the lower edge,
            // at 179. The wider tolerance sideways leaves room for the spacing around the last
            // glyph.
            EXPECT_NEAR(kX + kSide - 10, cost.bounds.right + 1, 3.0) << "right-aligned";
            EXPECT_NEAR(kY + kSide - 5, cost.bounds.bottom + 1, 1.0) << "bottom-aligned";
        }
        EXPECT_EQ(c.badge, OnCard(DeckAnimation(24)).count > 0) << "the NEW badge";
        // Searches only the strip around the upper edge. The frame must start at y = 100 and end
        // with pixel 183, the last of 84 from x = 100.
        const ColourArea frame = Find(90, 90, 110, 20, Deck(3));
        EXPECT_EQ(kY, frame.bounds.top) << "the frame at the card's corner";
        EXPECT_EQ(kX + kSide - 1, frame.bounds.right);
    }
}

TEST_F(ArmyCardTest, EmptySlotShowsOnlyBackgroundAndFrame)
{
    PlayerStateBuilder().Army(kArmy, true, kArmy, 12, 0);
    ArmyCard card;
    card.Create(kX, kY, kSide, kSide, nullptr, false);
    // Created as a grid card without an army, the card turns into a slot card through SetArmy, and
    // a null army then empties it again. Binding first makes sure that the later draw is of an
    // emptied card and not merely of one that was never filled.
    card.SetArmy(Army(kArmy));
    EXPECT_FALSE(card.IsEmpty());
    EXPECT_TRUE(card.IsSlotCard()) << "binding makes a slot card";
    card.SetArmy(nullptr);
    EXPECT_TRUE(card.IsEmpty());
    EXPECT_EQ(nullptr, card.GetArmy());
    card.SetSelected(true);
    card.SetRecommended(false);
    Draw(card);

    // The background starts at 107 and the frame's four rows at 100, so neither covers the other
    // and both can be counted in full: 4900 and 336 pixels.
    EXPECT_EQ(70 * 70, OnCard(Deck(2)).count) << "the whole background";
    EXPECT_EQ(84 * 4, OnCard(Deck(3)).count) << "the frame";
    EXPECT_EQ(0, OnCard(Deck(123)).count) << "no selection frame without an army";
    EXPECT_EQ(0, OnCard(Portrait(0, kArmy)).count);
}

TEST_F(ArmyCardTest, RewardMarkSitsThreePointsBelowTheCentre)
{
    PlayerStateBuilder().Army(kArmy, true, kArmy, 12, 0);
    ArmyCard card;
    card.Create(kX, kY, kSide, kSide, Army(kArmy), false);
    Draw(card);
    EXPECT_EQ(0, OnCard(DeckAnimation(51)).count);
    card.SetRecommended(true);
    Draw(card);
    const ColourArea mark = OnCard(DeckAnimation(51));
    EXPECT_NEAR(kCentreX, mark.centreX, 1.0);
    EXPECT_NEAR(kCentreY + 3, mark.centreY, 1.0);
}

TEST_F(ArmyCardTest, SelectionFramePulsesOnlyWhileSelected)
{
    PlayerStateBuilder().Army(kArmy, true, kArmy, 12, 0);
    ArmyCard card;
    card.Create(kX, kY, kSide, kSide, Army(kArmy), false);
    card.SetSelected(true);
    const BoxColor frame = Deck(123);
    const BoxColor portrait = Portrait(0, kArmy);
    // A pixel of the selection frame over the portrait (frame alpha a over the portrait).
    auto alpha = [&] {
        Draw(card);
        // The point is the middle of the selection frame, with the portrait beneath it. With both
        // colours known, the blended pixel yields the share of the frame, which is its opacity.
        return testsupport::BlendShare(env.PixelAt(kCentreX + 2, kCentreY + 4), frame, portrait);
    };
    std::vector<double> alphas;
    // The first sample is taken before any time has passed; after it, the clock moves ahead of
    // UpdatePulse so that each update sees a new time. The loop counter hides the colour of the
    // same name, but the lambda above still refers to the colour.
    for (int frame = 0; frame < 100; ++frame) {
        alphas.push_back(alpha());
        env.Tick();
        card.UpdatePulse();
    }
    testsupport::ExpectPulse(alphas);
    card.SetSelected(false);
    Draw(card);
    EXPECT_EQ(0, OnCard(frame).count) << "no frame once the selection is gone";
}

TEST_F(ArmyCardTest, ClickIsReportedOnceAndEndsWithRelease)
{
    PlayerStateBuilder().Army(kArmy, true, kArmy, 12, 0);
    ArmyCard card;
    card.Create(kX, kY, kSide, kSide, Army(kArmy), false);
    Draw(card);
    env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(140, 140));
    EXPECT_TRUE(card.Touch());
    env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(140, 140));
    card.Touch();
    // Reading the click also clears it, so the second call must return false.
    EXPECT_TRUE(card.IsClicked());
    EXPECT_FALSE(card.IsClicked());
    card.Release();
    EXPECT_EQ(nullptr, card.GetArmy());
    EXPECT_FALSE(card.Touch()) << "no button after release";
}

class ArmyCardDescriptionTest : public ArmyCardTest {
  protected:
    // Links record and text: the number is stored in the record's value1 and also forms the key,
    // here "desc_army_7".
    static constexpr int kTextNumber = 7;

    CharacterProperty* Record()
    {
        // This is the table's own record, changed in place, so the pointer stays the one that
        // Build receives and GetRecord should return.
        CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(kArmy);
        record->value1 = kTextNumber;
        std::strcpy(record->name, "Archer");
        return record;
    }
    // The file must be written before Load, which reads the strings again so that the next Build
    // finds the new text.
    void UseDescription(const std::string& text)
    {
        testsupport::TextTableWriter()
            .Add("desc_army_" + std::to_string(kTextNumber), text)
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }
    // Words of four letters and a space, cut to `bytes`.
    static std::string TextOf(int bytes)
    {
        std::string text;
        while (static_cast<int>(text.size()) < bytes)
            text += "word ";
        text.resize(static_cast<size_t>(bytes));
        // A cut at a multiple of five, such as 50 or 100, would end in a space. The final x makes
        // the last byte visible and leaves the length as asked. `bytes` must be at least 1, since
        // an empty string has no last character.
        text.back() = 'x';
        return text;
    }
    // The translation is undone by the pop, so it does not shift what is drawn next. The pixels
    // are copied out at once, because Reference clears the screen.
    testsupport::InkPicture DrawnDescription(const ArmyDescription& description, double nameHeight)
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(100, 100);
        description.Draw();
        Vtgraphic_State_Pop();
        return Region(nameHeight);
    }
    // The text alone in the description's box, black, at `size`, where the description puts it.
    testsupport::InkPicture Reference(const std::string& text, int size, double nameHeight)
    {
        StringManager* strings = StringManager::GetInstance();
        StringUnit* unit = strings->CreateString(VtRect::Make(0, 0, 210, 90), text.c_str(), 0,
                                                 VtGraphic_Color::Make(0, 0, 0), size, 0.0f, true);
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        // The text begins 5 points below the name, so its place depends on the measured name
        // height.
        strings->DrawString(VtPoint::Make(100, 100 + nameHeight + 5), unit);
        strings->ReleaseString(unit);
        return Region(nameHeight);
    }
    // Measures the name at size 22 on a string made only for this and released again.
    double NameHeight()
    {
        StringManager* strings = StringManager::GetInstance();
        StringUnit* name = strings->CreateString(VtRect::Make(0, 0, 210, 90), "Archer", 0,
                                                 VtGraphic_Color::Make(1, 1, 1), 22, 0.0f, false);
        const double height = name->GetSize().y;
        strings->ReleaseString(name);
        return height;
    }
    // Below the name and its shadow only.
    testsupport::InkPicture Region(double nameHeight)
    {
        // Starts 2 points below the top of the text box to stay clear of the name's shadow. Both
        // pictures are read through here and so cover the same pixels.
        return testsupport::ReadRegion(env.Gl(), 100, static_cast<int>(100 + nameHeight + 7), 220, 110);
    }
};

TEST_F(ArmyCardDescriptionTest, LongerDescriptionsUseSmallerFonts)
{
    const struct {
        int bytes;
        int size;
    } cases[] = {{50, 15}, {60, 14}, {100, 13}, {101, 12}};
    // Lengths 100 and 101 pin one limit exactly, from size 13 to 12, while 50 and 60 only show
    // that a step lies between them. Comparing with the next size up as well rules out a match
    // that any size would give.
    for (const auto& c : cases) {
        const std::string text = TextOf(c.bytes);
        UseDescription(text);
        ArmyDescription description;
        ASSERT_TRUE(description.Build(Record()));
        const double nameHeight = NameHeight();
        const testsupport::InkPicture drawn = DrawnDescription(description, nameHeight);
        EXPECT_EQ(Reference(text, c.size, nameHeight).rgba, drawn.rgba) << c.bytes << " bytes at size " << c.size;
        EXPECT_NE(Reference(text, c.size + 1, nameHeight).rgba, drawn.rgba) << c.bytes << " bytes, one size up";
    }
}

TEST_F(ArmyCardDescriptionTest, WithoutRecordNothingIsBuiltOrDrawn)
{
    ArmyDescription description;
    EXPECT_FALSE(description.Build(nullptr));
    EXPECT_EQ(nullptr, description.GetRecord());
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    description.Draw();
    EXPECT_TRUE(testsupport::FindInk(testsupport::ReadRegion(env.Gl(), 0, 0, 800, 480)).empty);
}

TEST_F(ArmyCardDescriptionTest, NameHasAOnePointShadow)
{
    UseDescription("Short.");
    ArmyDescription description;
    ASSERT_TRUE(description.Build(Record()));
    // Grey lets both the white name and its black shadow stand out from the background.
    Vtgraphic_Clear(0.5, 0.5, 0.5);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(100, 100);
    description.Draw();
    Vtgraphic_State_Pop();
    const ColourArea white = FindColour(env.Gl(), 90, 90, 220, 40, BoxColor{255, 255, 255}, 10);
    const ColourArea black = FindColour(env.Gl(), 90, 90, 220, 40, BoxColor{0, 0, 0}, 10);
    ASSERT_GT(white.count, 0);
    ASSERT_GT(black.count, 0);
    // The shadow reaches one row lower but starts in the same column, so it is moved straight down
    // and not diagonally.
    EXPECT_EQ(white.bounds.bottom + 1, black.bounds.bottom) << "the shadow one point lower";
    EXPECT_EQ(white.bounds.left, black.bounds.left);
}

} // namespace
