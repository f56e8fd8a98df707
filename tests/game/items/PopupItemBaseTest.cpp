#include "game/foundation/popups/PopupItemBase.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupItemEntry.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/NumberGlyphs.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/MinimumGameData.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace popupitembasetest {

using testsupport::BoxColor;
using testsupport::ColourArea;
using testsupport::ItemSoundList;
using testsupport::LobbySpriteFixtures;
using testsupport::PopupInspector;
using testsupport::UiSpriteFixtures;

// The card sheet's geometry: a 420 x 440 card flush right and centred vertically, so
// R = (380, 20, 420, 440), its centre x 590 and the bottom 460; buttons of frame 78 are
// 100 x 50, of frame 96 120 x 56, of frame 98 110 x 54, of frame 240 150 x 60, all centred
// on their drawing point; the close face is 40 x 40. The stat boxes (200 x 40) are centred
// at x 590, the wearer marks start at x 632 on y 220.
constexpr int kCardType = 4;
constexpr int kSeq = 900;
constexpr double kMarksY = 220;
constexpr double kMarksX = 632;

// A button's id and rectangle; most are 100 x 50.
struct Button {
    int id;
    double x, y;
    double width = 100, height = 50;
};

ItemData OwnedItem(int kind, int grade)
{
    ItemData item;
    item.databaseSequenceNumber = kSeq;
    item.kind = kind;
    item.grade = grade;
    item.wornBy = -1;
    std::strcpy(item.name, "Blade");
    return item;
}

BoxColor Frame(int frame)
{
    return LobbySpriteFixtures::ItemPopupColor(frame);
}

class ItemPopupBase : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(ItemSoundList::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::SpriteFixtureBundle::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    }

    static PopupManager* Popups() { return PopupManager::GetInstance(); }
    static PopupItemBase* Card(PopupHandle handle) { return dynamic_cast<PopupItemBase*>(Popups()->FindPopup(handle)); }

    // A popup of the type showing the item, which the player then owns.
    PopupHandle Show(int type, const ItemData& item, int mode)
    {
        UserDataManager::GetInstance()->AddItem(item, false);
        const PopupHandle handle = Popups()->OpenPopup(type, 20, "");
        Card(handle)->SetItem(item.kind, item.itemIndex, item.databaseSequenceNumber, 0, static_cast<int8_t>(mode));
        return handle;
    }

    // Closes the popups and forgets the item Show gave the player.
    static void CloseAndForget()
    {
        Popups()->CloseAll();
        UserDataManager::GetInstance()->DeleteItem(UserDataManager::GetInstance()->FindItemBySeq(kSeq));
    }

    // Frames until the opening bounce is over.
    void Settle() { Frames(20); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            env.Frame();
    }

    ColourArea Find(double x, double y, double width, double height, BoxColor colour)
    {
        return testsupport::FindColour(env.Gl(), static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                       static_cast<int>(height), colour);
    }

    // The glyphs of a number font drawn inside the rectangle, in glyph order (0-9 the digits,
    // 11 the percent mark, 13 the plus).
    std::vector<int> GlyphsIn(int font, double x, double y, double width, double height)
    {
        return testsupport::FindNumberGlyphs(env.Gl(), font, static_cast<int>(x), static_cast<int>(y),
                                             static_cast<int>(width), static_cast<int>(height));
    }

    static std::vector<int> Heard()
    {
        std::vector<int> heard;
        for (int sound : ItemSoundList::kSounds) {
            if (testsupport::SoundStateReader::PlayingCount(ItemSoundList::FileName(sound).c_str()) > 0)
                heard.push_back(sound);
        }
        return heard;
    }

    testsupport::LobbyTestEnvironment env;
};

// Each popup type's buttons for the item shown: the id and the rectangle of each.
TEST_F(ItemPopupBase, EachTypeCreatesItsButtonsWithTheCloseButtonOnMostTypes)
{
    const Button close = {104, 748, 10, 70, 70};
    // Types 5, 8, 9, 11, 12 and 40 centre their card on the screen (x 190 to 610).
    const Button centredClose = {104, 558, 10, 70, 70};
    const struct {
        const char* name;
        int type, mode, kind;
        bool equipped;
        int grade, upgradeCount;
        std::vector<Button> buttons;
    } cases[] = {
        {"card to buy", 4, 1, 2, false, 1, 0, {{11, 540, 385}, close}},
        {"card in the bag", 4, 0, 0, false, 1, 0, {{21, 595, 385}, {29, 485, 385}, close}},
        {"army card in the bag", 4, 0, 5, false, 1, 0, {{21, 540, 385}, close}},
        {"card to wear", 4, -1, 3, false, 1, 0, {{21, 542, 385}, {23, 642, 385}, {29, 438, 385}, close}},
        {"card worn", 4, -1, 3, true, 1, 0, {{21, 542, 385}, {25, 642, 385}, {29, 438, 385}, close}},
        {"army card worn", 4, -1, 6, true, 1, 0, {{21, 485, 385}, {25, 595, 386}, close}},
        {"upgrade below the limit", 5, 1, 0, false, 1, 5, {{29, 350, 385}, centredClose}},
        {"upgrade past the limit", 5, 1, 0, false, 1, 6, {{11, 350, 385}, centredClose}},
        {"buy", 6, 1, 1, false, 1, 0, {close, {117, 430, 375, 150, 70}, {118, 600, 375, 150, 70}}},
        {"buy for the army", 6, 1, 5, false, 1, 0, {{19, 540, 385}, close}},
        // The re-roll popup centres its card, 190 left of where the others put it.
        {"re-roll grade 1", 7, 1, 2, false, 1, 0, {{11, 340, 395}}},
        {"re-roll grade 3", 7, 1, 2, false, 3, 0, {{11, 405, 395}, {41, 250, 395}}},
        {"upgrade result", 8, 1, 2, false, 1, 0, {{11, 350, 385}}},
        {"sale result", 9, 1, 2, false, 1, 0, {{11, 330, 389, 120, 56}}},
        {"automatic equipping result", 11, 1, 2, false, 1, 0, {{11, 325, 404, 120, 56}}},
        {"level-up", 12, 1, 2, false, 1, 0, {{37, 325, 371, 110, 54}, centredClose}},
        {"automatic sale", 40, 1, 2, false, 1, 0, {{11, 330, 369, 140, 76}, centredClose}},
    };
    for (const auto& c : cases) {
        ItemData item = OwnedItem(c.kind, c.grade);
        item.equippedFlag = c.equipped ? 1 : 0;
        item.upgradeCount = c.upgradeCount;
        const PopupHandle handle = Show(c.type, item, c.mode);
        const std::vector<testsupport::PopupListing::Button> buttons = PopupInspector::Find(handle)->buttons;
        ASSERT_EQ(c.buttons.size(), buttons.size()) << c.name;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Button& want = c.buttons[i];
            const VtRect& got = buttons[i].rect;
            EXPECT_EQ(want.id, buttons[i].id) << c.name;
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.width == want.width && got.height == want.height)
                << c.name << " button " << buttons[i].id << " at " << got.x << ", " << got.y << ", " << got.width
                << " x " << got.height;
        }
        CloseAndForget();
    }
}

// The manager's button id moves button 11 to 35: a tap on it is a click of 35, never of 11.
TEST_F(ItemPopupBase, ANewButtonIdTakesOverTheFirstButton)
{
    const PopupHandle handle = Show(kCardType, OwnedItem(2, 1), 1);
    Popups()->AddButton(handle, 35);
    EXPECT_EQ(std::vector<int>({35, 104}), PopupInspector::Find(handle)->ButtonIds());
    Settle();
    env.Touch(testsupport::LobbyTestEnvironment::kBegan, VtPoint::Make(590, 410));
    env.Frame();
    env.Touch(testsupport::LobbyTestEnvironment::kEnded, VtPoint::Make(590, 410));
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 11));
    EXPECT_TRUE(Popups()->IsButtonClicked(handle, 35));
    EXPECT_FALSE(Popups()->IsButtonClicked(handle, 35));
}

TEST_F(ItemPopupBase, EachClickedButtonPlaysItsSound)
{
    const struct {
        int type, id, sound;
    } cases[] = {
        {4, 11, 87}, {9, 11, 127}, {12, 37, 127}, {11, 11, 127}, {8, 11, 87}, {4, 104, 87},
    };
    for (const auto& c : cases) {
        const PopupHandle handle = Show(c.type, OwnedItem(2, 1), 1);
        ASSERT_TRUE(PopupInspector::ClickButton(handle, c.id)) << c.type << "/" << c.id;
        SoundManager::GetInstance()->StopAllSounds();
        EXPECT_TRUE(Popups()->IsButtonClicked(handle, c.id));
        EXPECT_EQ(std::vector<int>({c.sound}), Heard()) << "type " << c.type << ", button " << c.id;
        SoundManager::GetInstance()->StopAllSounds();
        EXPECT_FALSE(Popups()->IsButtonClicked(handle, c.id));
        EXPECT_TRUE(Heard().empty());
        CloseAndForget();
    }
}

using Line = PopupItemBase::StatLine;

bool SameLine(const Line& a, const Line& b)
{
    return a.iconFrame == b.iconFrame && a.perMille == b.perMille && a.value == b.value && a.bonus == b.bonus;
}

std::string Describe(const Line& line)
{
    return "{" + std::to_string(line.iconFrame) + (line.perMille ? ", per mille, " : ", ") +
           std::to_string(line.value) + ", +" + std::to_string(line.bonus) + "}";
}

// A table item (the minimum tables' item of each kind: base stat 10, required level 1)
// shows its property: the stat icon by kind, grade 1, no second line.
TEST_F(ItemPopupBase, ATableItemShowsLineZeroFromItsProperty)
{
    const Line kLines[] = {{7, false, 10, 0}, {12, false, 10, 0}, {12, false, 10, 0}, {12, false, 10, 0},
                           {8, true, 10, 0},  {7, true, 10, 0},   {12, false, 10, 0}};
    for (int kind = 0; kind < 7; ++kind) {
        const PopupHandle handle = Popups()->OpenPopup(kCardType, 20, "");
        Card(handle)->SetItem(kind, 0, -1, 0, 1);
        const PopupItemBase* card = Card(handle);
        ASSERT_EQ(1, card->GetEntryCount()) << kind;
        const PopupItemEntry& entry = *card->GetEntry(0);
        EXPECT_EQ(1, entry.grade);
        EXPECT_EQ(1, entry.level);
        EXPECT_EQ(kind, entry.kind);
        EXPECT_EQ(testsupport::MinimumGameData::ItemRows()[kind].name, entry.name->GetText());
        EXPECT_TRUE(SameLine(kLines[kind], card->GetStatLine(0))) << kind << ": " << Describe(card->GetStatLine(0));
        EXPECT_TRUE(SameLine(Line(), card->GetStatLine(1))) << kind;
        EXPECT_EQ(-1, card->GetItemSeq());
        Popups()->CloseAll();
    }
}

// Stat slot i holds 100 + i, the upgrade value is 5. Line 0's bonus is the upgrade value,
// plus option 1's slot when the item has one; line 1 shows option 2 of type 3 or 4.
TEST_F(ItemPopupBase, AnOwnedItemTakesItsLinesFromItsStatBlock)
{
    const struct {
        int kind, option1, option2;
        Line line0, line1;
    } cases[] = {
        {0, 1, 3, {7, false, 100, 106}, {9, true, 104, 0}},    {0, 1, 4, {7, false, 100, 106}, {10, true, 105, 0}},
        {1, 1, 3, {12, false, 107, 113}, {13, false, 109, 0}}, {1, 1, 4, {12, false, 107, 113}, {14, true, 110, 0}},
        {2, 1, 3, {12, false, 107, 113}, {15, true, 111, 0}},  {2, 1, 4, {12, false, 107, 113}, {16, true, 112, 0}},
        {3, 1, 3, {12, false, 107, 113}, {17, true, 113, 0}},  {3, 1, 4, {12, false, 107, 113}, {11, true, 106, 0}},
        {4, 1, 3, {8, true, 102, 108}, {18, true, 114, 0}},    {4, 0, 4, {8, true, 102, 5}, {19, true, 115, 0}},
        {2, 0, 0, {12, false, 107, 5}, {0, false, 0, 0}},      {5, 1, 3, {7, true, 100, 5}, {0, true, 0, 0}},
        {6, 0, 4, {12, false, 107, 5}, {0, true, 0, 0}},
    };
    for (const auto& c : cases) {
        ItemData item = OwnedItem(c.kind, 2);
        item.option1Type = static_cast<uint8_t>(c.option1);
        item.option2Type = static_cast<uint8_t>(c.option2);
        item.upgradeValue = 5;
        for (int slot = 0; slot < ItemData::kStatSlots; ++slot)
            item.statSlots[slot] = static_cast<int16_t>(100 + slot);
        const PopupItemBase* card = Card(Show(kCardType, item, 0));
        const std::string name =
            std::to_string(c.kind) + " with options " + std::to_string(c.option1) + ", " + std::to_string(c.option2);
        EXPECT_TRUE(SameLine(c.line0, card->GetStatLine(0))) << name << ": " << Describe(card->GetStatLine(0));
        EXPECT_TRUE(SameLine(c.line1, card->GetStatLine(1))) << name << ": " << Describe(card->GetStatLine(1));
        EXPECT_EQ(kSeq, card->GetItemSeq());
        CloseAndForget();
    }
}

// A record the caller holds (a reward preview) starts line 0 by its kind and keeps that
// per-mille flag when the stat block replaces the icon and value; no upgrade suffix.
TEST_F(ItemPopupBase, AHeldRecordKeepsItsFirstPerMilleFlagAndHasNoSuffix)
{
    const struct {
        int kind;
        Line line0;
    } cases[] = {{6, {12, true, 107, 5}}, {1, {12, false, 107, 5}}, {4, {8, true, 102, 5}}};
    for (const auto& c : cases) {
        ItemData item = OwnedItem(c.kind, 1);
        item.databaseSequenceNumber = -1;
        item.upgradeCount = 3;
        item.upgradeValue = 5;
        for (int slot = 0; slot < ItemData::kStatSlots; ++slot)
            item.statSlots[slot] = static_cast<int16_t>(100 + slot);
        const PopupHandle handle = Popups()->OpenPopup(kCardType, 20, "");
        Popups()->SetPopupItem(handle, item, 0);
        const PopupItemBase* card = Card(handle);
        EXPECT_TRUE(SameLine(c.line0, card->GetStatLine(0))) << c.kind << ": " << Describe(card->GetStatLine(0));
        ASSERT_EQ(1, card->GetEntryCount());
        EXPECT_STREQ("Blade", card->GetEntry(0)->name->GetText());
        EXPECT_EQ(-1, card->GetItemSeq());
        EXPECT_EQ(std::vector<int>({11, 104}), PopupInspector::Find(handle)->ButtonIds());
        Popups()->CloseAll();
    }
}

TEST_F(ItemPopupBase, AnUpgradedItemHasItsLevelAfterTheName)
{
    for (int upgrades : {0, 1, 12}) {
        ItemData item = OwnedItem(1, 1);
        item.upgradeCount = upgrades;
        const PopupItemBase* card = Card(Show(kCardType, item, 0));
        EXPECT_STREQ(upgrades ? ("Blade +" + std::to_string(upgrades)).c_str() : "Blade",
                     card->GetEntry(0)->name->GetText());
        CloseAndForget();
    }
}

// A name of exactly this rendered width, made of wide and narrow letters; empty when the
// font gives none.
std::string NameOfWidth(double width)
{
    StringManager* strings = StringManager::GetInstance();
    for (int wide = 0; wide < 20; ++wide) {
        for (int narrow = 0; narrow < 40; ++narrow) {
            const std::string name =
                std::string(static_cast<size_t>(wide), 'W') + std::string(static_cast<size_t>(narrow), 'i');
            StringUnit* unit = strings->CreateString(VtRect::Make(0, 0, 512, 256), name.c_str(), 0,
                                                     VtGraphic_Color::Make(1.0, 1.0, 1.0), 24, 0.0f, true);
            const double measured = unit->GetSize().x;
            strings->ReleaseString(unit);
            if (measured == width)
                return name;
        }
    }
    return "";
}

// The marquee runs from the name box's right edge (235) to minus the name's width in 10 s,
// linearly, and starts again; a name that fits stays still.
TEST_F(ItemPopupBase, ANameWiderThanItsBoxScrollsWithoutEnd)
{
    for (double width : {235.0, 236.0}) {
        ItemData item = OwnedItem(2, 1);
        const std::string name = NameOfWidth(width);
        ASSERT_FALSE(name.empty()) << "no name " << width << " wide";
        std::strcpy(item.name, name.c_str());
        const PopupHandle handle = Show(kCardType, item, 0);
        const PopupItemEntry& entry = *Card(handle)->GetEntry(0);
        ASSERT_EQ(width, entry.NameWidth());
        if (width == 235.0) {
            EXPECT_EQ(nullptr, entry.scroll) << "a name that fits";
        } else {
            ASSERT_NE(nullptr, entry.scroll);
            EXPECT_EQ(235.0, entry.scroll->GetX());
            EXPECT_EQ(-236.0, entry.scroll->GetEnd().x);
            Frames(300);
            EXPECT_NEAR((235.0 - 236.0) / 2, entry.scroll->GetX(), 2.0) << "half way after 5 s";
            Frames(300);
            EXPECT_NEAR(-236.0, entry.scroll->GetX(), 1.0) << "at the end after 10 s";
            Frames(2);
            EXPECT_TRUE(entry.scroll->IsActive());
            EXPECT_NEAR(235.0, entry.scroll->GetX(), 1.0) << "started again";
        }
        CloseAndForget();
    }
}

// Who may wear the item: the hero's mark by the player's character type, the single
// all-armies mark for all twelve class bits, else one mark per unit in a row.
TEST_F(ItemPopupBase, WearerMarksShowWhoMayWearTheItem)
{
    struct Mark {
        int frame;
        double x;
    };
    const struct {
        const char* name;
        int kind;
        int classMask;
        int heroType;
        std::vector<Mark> marks;
    } cases[] = {
        {"hero item, type 1", 0, 0, 1, {{40, kMarksX}}},
        {"hero item, type 0", 3, 0xfff, 0, {{39, kMarksX}}},
        {"every army unit", 5, 0xfff, 0, {{41, kMarksX}}},
        {"every army unit and more bits", 6, 0x7fff, 0, {{41, kMarksX}}},
        {"one unit", 5, 1 << 4, 0, {{31, kMarksX}}},
        {"three units", 6, (1 << 2) | (1 << 5) | (1 << 9), 0, {{29, 624}, {32, 640}, {36, 656}}},
    };
    for (const auto& c : cases) {
        UserDataManager::GetInstance()->GetPlayerValues()->heroSex = c.heroType;
        ItemData item = OwnedItem(c.kind, 1);
        item.groupMask = c.classMask;
        Show(kCardType, item, 0);
        Settle();
        std::vector<int> expected;
        for (const Mark& mark : c.marks) {
            const ColourArea area = Find(mark.x - 10, kMarksY - 10, 20, 20, Frame(mark.frame));
            EXPECT_EQ(144, area.count) << c.name << ": frame " << mark.frame;
            EXPECT_NEAR(mark.x, area.centreX, 0.5) << c.name << ": frame " << mark.frame;
            EXPECT_NEAR(kMarksY, area.centreY, 0.5) << c.name << ": frame " << mark.frame;
            expected.push_back(mark.frame);
        }
        std::vector<int> drawn;
        for (int frame = 27; frame <= 41; ++frame) {
            if (Find(480, kMarksY - 20, 320, 40, Frame(frame)).count > 0)
                drawn.push_back(frame);
        }
        EXPECT_EQ(expected, drawn) << c.name;
        CloseAndForget();
    }
}

// One stat box (line 1 is empty) centred at y 150: the value in font 0 at x 632, the bonus
// in font 4 at the box's top right corner. Per-mille values are whole percent, halves up.
TEST_F(ItemPopupBase, StatBoxesShowValuesAndBonusesInWholePercent)
{
    constexpr int kPercent = 11, kPlus = 13;
    const struct {
        const char* name;
        int kind, slot, value, upgradeValue;
        std::vector<int> valueGlyphs, bonusGlyphs;
    } cases[] = {
        {"15 per mille", 4, 2, 15, 0, {2, kPercent}, {}},
        {"14 per mille with a bonus of 25", 4, 2, 14, 25, {1, kPercent}, {3, kPercent, kPlus}},
        {"plain 15 with a bonus of 4", 1, 7, 15, 4, {1, 5}, {4, kPlus}},
    };
    for (const auto& c : cases) {
        ItemData item = OwnedItem(c.kind, 1);
        item.statSlots[c.slot] = static_cast<int16_t>(c.value);
        item.upgradeValue = c.upgradeValue;
        Show(kCardType, item, 0);
        Settle();
        EXPECT_EQ(c.valueGlyphs, GlyphsIn(0, 480, 110, 320, 80)) << c.name;
        EXPECT_EQ(c.bonusGlyphs, GlyphsIn(4, 480, 100, 320, 90)) << c.name;
        const ColourArea box = Find(480, 100, 320, 90, Frame(3));
        EXPECT_EQ(130, box.bounds.top) << c.name << ": one box, centred at y 150";
        EXPECT_EQ(169, box.bounds.bottom) << c.name;
        CloseAndForget();
    }
}

// The sale value on button 21 (540, 385, 100 x 50): font 0 up to 99999, font 10 at 0.85 above
// it, font 1 at 0.7 above 9999999; the digits are 20 high at scale 1.
TEST_F(ItemPopupBase, TheSaleValueGrowsSmallerWithItsDigits)
{
    const struct {
        int value, font, digit;
        double scale;
    } cases[] = {{99999, 0, 9, 1.0}, {100000, 10, 0, 0.85}, {10000000, 1, 0, 0.7}};
    for (const auto& c : cases) {
        ItemData item = OwnedItem(5, 1);
        item.baseValue = c.value;
        Show(kCardType, item, 0);
        Settle();
        const ColourArea digits = Find(380, 340, 420, 140, UiSpriteFixtures::GlyphColor(c.font, c.digit));
        ASSERT_GT(digits.count, 0) << c.value;
        EXPECT_NEAR(20 * c.scale, digits.bounds.Height(), 1.0) << c.value;
        EXPECT_EQ(424, digits.bounds.bottom) << c.value << ": standing on the anchor 10 above the bottom";
        for (int font : {0, 1, 10}) {
            if (font != c.font) {
                EXPECT_TRUE(GlyphsIn(font, 380, 340, 420, 140).empty()) << c.value << " in font " << font;
            }
        }
        EXPECT_GT(Find(380, 340, 420, 140, UiSpriteFixtures::FrameColor(0)).count, 0) << c.value << ": the blue icon";
        CloseAndForget();
    }
}

// An item the card cannot find gives no line and only the close button; the card shows its
// background and that button. An incoming item is found like an owned one.
TEST_F(ItemPopupBase, AnItemTheCardCannotFindGivesOnlyTheCloseButton)
{
    ItemData incoming = OwnedItem(1, 1);
    incoming.databaseSequenceNumber = 555;
    UserDataManager::GetInstance()->AddIncomingItem(incoming);
    ItemData unlisted = OwnedItem(2, 1);
    unlisted.databaseSequenceNumber = -1;
    unlisted.itemIndex = 7;
    const struct {
        const char* name;
        int type;
        std::function<void(PopupHandle)> hand;
        std::vector<int> buttons;
        int entries;
    } cases[] = {
        {"unknown number", 4, [](PopupHandle h) { Card(h)->SetItem(2, 0, 12345, 0, 0); }, {104}, 0},
        {"table item without a property", 4, [](PopupHandle h) { Card(h)->SetItem(2, 7, -1, 0, 1); }, {104}, 0},
        {"held record without a property", 4, [&](PopupHandle h) { Popups()->SetPopupItem(h, unlisted, 1); }, {104}, 0},
        {"unknown number to re-roll", 7, [](PopupHandle h) { Card(h)->SetItem(2, 0, 12345, 0, 1); }, {104}, 0},
        {"incoming item", 4, [](PopupHandle h) { Card(h)->SetItem(1, 0, 555, 0, 1); }, {11, 104}, 1},
    };
    for (const auto& c : cases) {
        const PopupHandle handle = Popups()->OpenPopup(c.type, 20, "");
        c.hand(handle);
        EXPECT_EQ(c.buttons, PopupInspector::Find(handle)->ButtonIds()) << c.name;
        EXPECT_EQ(c.entries, Card(handle)->GetEntryCount()) << c.name;
        Settle();
        // The re-roll popup centres its card.
        const double left = c.type == 7 ? 190 : 380;
        EXPECT_GT(Find(left, 20, 420, 440, Frame(0)).count, 0) << c.name;
        EXPECT_EQ(c.entries > 0, Find(left, 20, 420, 440, Frame(3)).count > 0) << c.name << ": stat boxes";
        EXPECT_GT(Find(left + 368, 10, 52, 70, Frame(1)).count, 0) << c.name << ": close button";
        Popups()->CloseAll();
    }
}

// The icon slot is the plate's third layer, 48 x 48 at (400, 46). An icon that fits keeps its
// size; a larger one is drawn at 90 % of the largest size that fits; both are centred.
TEST_F(ItemPopupBase, TheIconFitsTheSlotOfTheTitlePlate)
{
    const LobbySpriteFixtures::Box slot = LobbySpriteFixtures::IconSlot();
    const double slotX = 590 + slot.centreX - slot.width / 2.0, slotY = 70 + slot.centreY - slot.height / 2.0;
    const struct {
        int symbol;
        int width, height;
    } cases[] = {{0, 8, 8},
                 {testsupport::SpriteFixtureBundle::kWideItemSymbol, 43, 10},
                 {testsupport::SpriteFixtureBundle::kTallItemSymbol, 10, 43}};
    for (const auto& c : cases) {
        ItemData item = OwnedItem(2, 1);
        item.statSlots[7] = 10;
        item.costumeSymbol = static_cast<int16_t>(c.symbol);
        Show(kCardType, item, 0);
        Settle();
        const testsupport::InkPicture picture = testsupport::ReadRegion(
            env.Gl(), static_cast<int>(slotX), static_cast<int>(slotY), slot.width, slot.height);
        testsupport::InkBounds icon;
        const BoxColor background = LobbySpriteFixtures::IconSlotColor();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const testsupport::Rgba p = picture.At(x, y);
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) < 6)
                    continue;
                icon = icon.empty ? testsupport::InkBounds{false, x, y, x, y}
                                  : testsupport::InkBounds{false, std::min(icon.left, x), std::min(icon.top, y),
                                                           std::max(icon.right, x), std::max(icon.bottom, y)};
            }
        }
        EXPECT_NEAR(c.width, icon.Width(), 1) << "symbol " << c.symbol;
        EXPECT_NEAR(c.height, icon.Height(), 1) << "symbol " << c.symbol;
        EXPECT_NEAR((slot.width - c.width) / 2.0, icon.left, 1) << "symbol " << c.symbol;
        EXPECT_NEAR((slot.height - c.height) / 2.0, icon.top, 1) << "symbol " << c.symbol;
        CloseAndForget();
    }
}

// The name in its grade's colour over a black shadow, clipped to the name box that starts
// 30 left of the plate's centre and is 235 wide; a long name never shows outside it.
TEST_F(ItemPopupBase, TheNameIsDrawnInItsGradeColourInsideItsBox)
{
    const struct {
        int grade;
        BoxColor colour;
        const char* name;
    } cases[] = {{3, BoxColor{255, 192, 0}, "Blade"},
                 {2, BoxColor{0, 210, 255}, "Blade"},
                 {3, BoxColor{255, 192, 0}, "A very long name of a very old blade of the north"}};
    for (const auto& c : cases) {
        ItemData item = OwnedItem(2, c.grade);
        item.statSlots[7] = 10;
        std::strcpy(item.name, c.name);
        Show(kCardType, item, 0);
        Settle();
        const ColourArea inside = Find(560, 40, 235, 60, c.colour);
        EXPECT_GT(inside.count, 20) << c.grade << " " << c.name;
        EXPECT_EQ(0, Find(380, 0, 180, 200, c.colour).count + Find(795, 0, 5, 200, c.colour).count) << c.name;
        CloseAndForget();
    }
}

} // namespace popupitembasetest
