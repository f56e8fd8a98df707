/*
 * Checks the equipment tab strip, and the sub-tab that holds item cards, through their layout
 * numbers, their answers to touches and the pixels they draw. A test puts touch and draw callbacks
 * into a small scene; the lobby environment then sends touches or a frame to that scene, and the
 * test reads the widget's state or the screen afterwards. The fixture loads the sprite sheet and
 * the sound table before a strip or card is built. Army units live in shared player state and must
 * be set before the strip's Init, which makes its cells from them.
 */
#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/battle/Scene.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/items/Item.h"
#include "game/items/TabCell.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tabstriptest {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using testsupport::Rgba;

constexpr double kOriginX = 50, kOriginY = 100;
// The sheet's hero panel is 700 wide; strip cells are 50 x 40, their box 10 above the point.
constexpr double kUsableWidth = 700 - 10;
constexpr double kCellWidth = 50;

// Hands touches to the strip or the sub-tab and draws them as a page would.
class WidgetScene : public Scene {
  public:
    WidgetScene() : Scene(1) {}
    // The result of the latest touch replaces the one before, so a test reads taken before it
    // sends the next touch. With no callback set, a touch counts as not taken.
    void Touch(int /*flag*/) override { taken = touch ? touch() : false; }
    void Draw(int /*flag*/) override
    {
        // Calling an empty std::function throws, so a scene without a draw callback must skip the
        // call.
        if (draw)
            draw();
    }
    std::function<bool()> touch;
    std::function<void()> draw;
    bool taken = false;
};

// Holds one strip, one scene and the items behind the cards. The scene's callbacks refer to the
// strip or to a tab local to the test, so they may run only while that object lives.
class TabStrip : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(LobbySpriteFixtures::kItemShopSet);
        ASSERT_NE(nullptr, m_sheet);
        testsupport::WavFixture tone;
        // Long enough that the sound is still playing when a test counts it right after the touch.
        tone.seconds = 1.0;
        testsupport::WavFixtureWriter::Write(m_env.Bundle() + "/slide.wav", tone);
        // A row's position in the group is its sound id. Filling the ids from 0 to kSoundSelect -
        // 1 with nameless rows puts slide.wav exactly at kSoundSelect.
        std::vector<testsupport::SoundRow> rows(kSoundSelect, testsupport::SoundListWriter::Row("", 1));
        rows.push_back(testsupport::SoundListWriter::Row("slide.wav", 1, 4));
        testsupport::SoundListWriter::WriteToBundle(m_env.Bundle(), {{"ALL_SOUND", rows}});
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    }

    // The hero and the first `armyUnits` army units, the strip at the origin.
    void MakeStrip(int armyUnits, int initialTab)
    {
        for (int army = 0; army < armyUnits; ++army)
            PlayerStateBuilder().Army(army, true, static_cast<uint8_t>(army), 1, 0);
        // Init comes after the army units are set, since it reads which ones are owned. The hero
        // always takes a cell, so the strip has armyUnits + 1 of them.
        m_strip.Init(m_sheet, kOriginX, kOriginY, initialTab);
        m_scene.touch = [this] { return m_strip.Touch(); };
        m_scene.draw = [this] {
            // The back goes first, so whatever the front paints lies over it.
            m_strip.DrawBack();
            m_strip.DrawFront();
        };
    }

    void Touch(int phase, double x, double y) { m_env.Touch(m_scene, phase, VtPoint::Make(x, y)); }
    // Where cell i lies along the touch rectangle, at the middle of the touch area (which
    // reaches half its height above the rectangle).
    VtPoint CellPoint(int i) const
    {
        const VtRect rect = m_strip.GetTouchRect();
        // Half a step is added to land in the middle of the cell's share of the width. With a step
        // of 60, cell 2 is touched 150 right of the rectangle's edge.
        return VtPoint::Make(rect.x + i * m_strip.GetStep() + m_strip.GetStep() / 2, rect.y);
    }
    static int SlideSounds() { return testsupport::SoundStateReader::PlayingCount("slide.wav"); }

    // A card of an owned item with that name at (x, y) of the sub-tab.
    ::Item* AddCard(EquipmentTabButton& tab, double x, double y, const char* name, int seq)
    {
        // The card is given a pointer to this item. A deque keeps earlier elements in place when
        // one is added at its end, where a vector could move them and leave the older cards
        // pointing at freed memory.
        ItemData& item = m_items.emplace_back();
        item.databaseSequenceNumber = seq;
        // The name is copied without a length check, so it must fit into the item's name array
        // with its terminating zero.
        std::strcpy(item.name, name);
        auto* card = new ::Item();
        card->CreateForItem(VtPoint::Make(x, y), m_sheet, m_sheet, &item, false);
        tab.AddCard(card);
        return card;
    }

    std::deque<ItemData> m_items;
    LobbyTestEnvironment m_env;
    WidgetScene m_scene;
    SpriteDataManager* m_sheet = nullptr;
    EquipmentTabStrip m_strip;
};

// Each row gives the owned army units and the step expected. Cells stand 60 apart while they fit
// into 690; beyond that the width is divided by one more than the number of cells and cut to a
// whole number. Twelve cells get 690 / 13 = 53, which still leaves 3 between them, and thirteen
// get 690 / 14 = 49, so that neighbours overlap by 1.
TEST_F(TabStrip, CellsShareThePanelWidthAndOverlapWhenTooMany)
{
    const struct {
        int armyUnits;
        int step;
    } cases[] = {
        {2, 60},                                   // 3 x (50 + 10) fits
        {10, 60},                                  // 11 x 60 = 660 still fits 690
        {11, static_cast<int>(kUsableWidth / 13)}, // 12 x 60 = 720 does not: 690 / 13
        {12, static_cast<int>(kUsableWidth / 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armyUnits);
        EquipmentTabStrip strip;
        // All twelve units are written, owned or not, so nothing from the row before stays in the
        // shared player state.
        for (int army = 0; army < 12; ++army)
            PlayerStateBuilder().Army(army, army < c.armyUnits, static_cast<uint8_t>(army), 1, 0);
        strip.Init(m_sheet, kOriginX, kOriginY, 30);
        const int n = c.armyUnits + 1;
        ASSERT_EQ(n, strip.GetCellCount());
        EXPECT_EQ(c.step, strip.GetStep());
        const double total = c.step * n;
        // The room left over is split evenly. Three cells take 180 of 690, which leaves a margin
        // of 255 and puts the touch rectangle at x = 305.
        const double margin = (kUsableWidth - total) / 2;
        const VtRect touch = strip.GetTouchRect();
        EXPECT_DOUBLE_EQ(kOriginX + margin, touch.x);
        EXPECT_DOUBLE_EQ(kOriginY - 5, touch.y);
        EXPECT_DOUBLE_EQ(total, touch.width);
        for (int i = 0; i < n; ++i) {
            // Cell positions are relative to the strip's origin and cut to whole numbers. With
            // thirteen cells the margin is 26.5, so cell 0 lies at 26 and cell 1 at 75, while the
            // touch rectangle keeps the half.
            EXPECT_EQ(static_cast<int>(margin + i * c.step), strip.GetCell(i).rect.x);
            EXPECT_EQ(-10, strip.GetCell(i).rect.y);
        }
        // Centred: as much room right of the last cell's step as left of the first.
        EXPECT_NEAR(margin, kUsableWidth - (touch.x - kOriginX + total), 1);
        EXPECT_EQ(30, strip.GetCell(0).tab);
        EXPECT_EQ(28, strip.GetCell(0).animation);
        // Army graphics start at 32 and go up by two per unit, and the last cell shows army n - 2.
        // For three cells that is army 1 with graphic 34.
        EXPECT_EQ(32 + 2 * (n - 2), strip.GetCell(n - 1).animation);
    }
}

// Only owned units get a cell, in army order, so armies 4 and 9 become cells 1 and 2. A unit's tab
// is its army number, not its place in the strip. A heroSex of 1 changes the hero's graphic from
// 28 to 30.
TEST_F(TabStrip, HeroineAndOwnedArmyUnitsPickTheirCells)
{
    UserDataManager::GetInstance()->GetPlayerValues()->heroSex = 1;
    PlayerStateBuilder().Army(4, true, 4, 1, 0).Army(9, true, 9, 1, 0);
    m_strip.Init(m_sheet, kOriginX, kOriginY, 9);
    ASSERT_EQ(3, m_strip.GetCellCount());
    EXPECT_EQ(30, m_strip.GetCell(0).animation);
    EXPECT_EQ(4, m_strip.GetCell(1).tab);
    EXPECT_EQ(40, m_strip.GetCell(1).animation);
    EXPECT_EQ(9, m_strip.GetCell(2).tab);
    EXPECT_EQ(&m_strip.GetCell(2), m_strip.GetSelectedCell());

    m_strip.AddInventoryCell();
    // The second call must add nothing. The inventory goes in at the front and moves the other
    // cells up by one, so a repeated call would show as a fifth cell.
    m_strip.AddInventoryCell();
    ASSERT_EQ(4, m_strip.GetCellCount());
    EXPECT_EQ(10000, m_strip.GetCell(0).tab);
    EXPECT_EQ(26, m_strip.GetCell(0).animation);
    // Not the initial tab: the inventory cell is not raised.
    EXPECT_EQ(-1, m_strip.GetHoverIndex());
}

// Four cells make 0 and 3 the end indices. Once the press has landed, the finger may leave the
// area on either side and the hover is held at the nearest end. The press is exactly on the left
// and upper borders, so both must count as inside.
TEST_F(TabStrip, PressOnTheLeftEdgeHoversTheFirstCellAndSlidingPastTheEndKeepsTheLast)
{
    MakeStrip(3, 30);
    const VtRect rect = m_strip.GetTouchRect();
    // The touch area reaches half a cell above the cells.
    Touch(LobbyTestEnvironment::kBegan, rect.x, rect.y - rect.height / 2);
    EXPECT_TRUE(m_scene.taken);
    EXPECT_EQ(0, m_strip.GetHoverIndex());
    Touch(LobbyTestEnvironment::kMoved, rect.x + rect.width + 200, rect.y);
    EXPECT_TRUE(m_scene.taken);
    EXPECT_EQ(3, m_strip.GetHoverIndex());
    Touch(LobbyTestEnvironment::kMoved, rect.x - 200, rect.y);
    EXPECT_EQ(0, m_strip.GetHoverIndex());
}

TEST_F(TabStrip, PressOutsideTheStripIsNotTaken)
{
    MakeStrip(3, 30);
    const VtRect rect = m_strip.GetTouchRect();
    Touch(LobbyTestEnvironment::kBegan, rect.x - 1, rect.y);
    EXPECT_FALSE(m_scene.taken);
    // This move lies inside the strip, but without a press that landed there it must not start a
    // hover.
    Touch(LobbyTestEnvironment::kMoved, rect.x + 10, rect.y);
    EXPECT_FALSE(m_scene.taken);
    EXPECT_EQ(-1, m_strip.GetHoverIndex());
}

// The sound belongs to a change of the hovered cell, and the first press counts as one.
TEST_F(TabStrip, SlidingToTheNextCellSoundsOnceAndLiftingSelectsIt)
{
    MakeStrip(4, 30);
    Touch(LobbyTestEnvironment::kBegan, CellPoint(2).x, CellPoint(2).y);
    EXPECT_EQ(1, SlideSounds());
    // Stopping the first sound brings the count back to 0, so the next check sees just the sounds
    // made by the moves.
    SoundManager::GetInstance()->StopAllSounds();

    // Cells are 60 apart here, so 5 right of a middle is still the same cell and stays silent. Of
    // these three moves the second alone changes the cell.
    Touch(LobbyTestEnvironment::kMoved, CellPoint(2).x + 5, CellPoint(2).y);
    Touch(LobbyTestEnvironment::kMoved, CellPoint(3).x, CellPoint(3).y);
    Touch(LobbyTestEnvironment::kMoved, CellPoint(3).x + 5, CellPoint(3).y);
    EXPECT_EQ(1, SlideSounds());
    // Hovering selects nothing, and neither does the initial tab given to Init: the selected tab
    // stays -1 until the finger lifts.
    EXPECT_EQ(-1, m_strip.GetSelectedTab());

    Touch(LobbyTestEnvironment::kEnded, CellPoint(3).x + 5, CellPoint(3).y);
    EXPECT_TRUE(m_scene.taken);
    EXPECT_EQ(m_strip.GetCell(3).tab, m_strip.GetSelectedTab());
    EXPECT_EQ(&m_strip.GetCell(3), m_strip.GetSelectedCell());
    EXPECT_EQ(-1, m_strip.GetHoverIndex());
}

TEST_F(TabStrip, CancelledTouchSelectsToo)
{
    MakeStrip(2, 30);
    Touch(LobbyTestEnvironment::kBegan, CellPoint(1).x, CellPoint(1).y);
    Touch(LobbyTestEnvironment::kCancelled, CellPoint(1).x, CellPoint(1).y);
    EXPECT_TRUE(m_scene.taken);
    // Cell 1 is the first army unit after the hero, so its tab is 0. That is a real tab; none is
    // -1.
    EXPECT_EQ(0, m_strip.GetSelectedTab());
}

TEST_F(TabStrip, ReleaseWhileNotTrackingChangesNothing)
{
    MakeStrip(2, 10000);
    m_strip.AddInventoryCell();
    // The initial tab 10000 has no cell until the inventory is added, and adding it raises cell 0
    // through the hover index.
    ASSERT_EQ(0, m_strip.GetHoverIndex());
    // A touch that began elsewhere ends on the strip.
    Touch(LobbyTestEnvironment::kBegan, 700, 400);
    Touch(LobbyTestEnvironment::kMoved, CellPoint(2).x, CellPoint(2).y);
    Touch(LobbyTestEnvironment::kEnded, CellPoint(2).x, CellPoint(2).y);
    EXPECT_FALSE(m_scene.taken);
    // Lifting after a tracked touch would clear the hover to -1. Here the raised cell must stay as
    // it was.
    EXPECT_EQ(0, m_strip.GetHoverIndex());
    EXPECT_EQ(-1, m_strip.GetSelectedTab());
}

// With the inventory as initial tab its cell stands raised (drawn 10 lower, in its raised
// graphic) and the hero's cell beside it leans by (3, -3).
TEST_F(TabStrip, InventoryAsInitialTabIsDrawnRaisedWithItsNeighbourLeaning)
{
    MakeStrip(1, 10000);
    m_strip.AddInventoryCell();
    ASSERT_EQ(3, m_strip.GetCellCount());
    m_env.Draw(m_scene);

    const double inventoryX = kOriginX + m_strip.GetCell(0).rect.x;
    const double heroX = kOriginX + m_strip.GetCell(1).rect.x;
    const double armyX = kOriginX + m_strip.GetCell(2).rect.x;
    auto colourAt = [this](double x, double y, int animation) {
        const testsupport::BoxColor c = LobbySpriteFixtures::ShopColor(animation);
        // Each graphic in the fixture sheet has its own plain colour, so one pixel tells which
        // graphic covers a point.
        return testsupport::InkRow::Near(Rgba{c.r, c.g, c.b, 255}, m_env.PixelAt(x, y), 3);
    };
    // Raised: rows 0-39 below the origin instead of -10 to 29.
    EXPECT_TRUE(colourAt(inventoryX + 5, kOriginY + 35, 27));
    EXPECT_FALSE(colourAt(inventoryX + 5, kOriginY - 5, 26));
    // Leaning: columns 3-52 of its cell, rows -13 to 26.
    EXPECT_TRUE(colourAt(heroX + kCellWidth + 2, kOriginY - 12, 28));
    // The far cell stays flat.
    EXPECT_TRUE(colourAt(armyX + 2, kOriginY - 9, 32));
    // A leaning cell would reach this column and leave column 2 bare, so the two checks together
    // show that the cell did not move.
    EXPECT_FALSE(colourAt(armyX + kCellWidth + 2, kOriginY - 9, 32));
}

TEST_F(TabStrip, CardsFarAboveOrBelowTheListAreNotDrawn)
{
    EquipmentTabButton tab;
    ASSERT_TRUE(tab.Create(15, 10, m_sheet, EquipmentTabButton::kNoButton));
    // With the translation of 100 below: tops at 110, 120, 250, 300 and 301 on the screen,
    // against a list area from 200 to 300.
    const double tops[] = {10, 20, 150, 200, 201};
    for (int i = 0; i < 5; ++i)
        AddCard(tab, 10 + 70 * i, tops[i], ("card " + std::to_string(i)).c_str(), i);
    // Five cards fit into one row, 84 high with 5 of spacing. The height follows from the number
    // of cards, not from where they were placed.
    EXPECT_EQ(static_cast<int>((84 + 5) * 1), tab.GetContentHeight());

    // Counted after the cards are made, so strings created by that do not mix with those of the
    // frame.
    const size_t before = StringManager::GetInstance()->GetCount();
    m_scene.draw = [&tab] {
        const VtRect oldClip = Vtgraphic_ClipRect_Get();
        // The area is set before the translation and put back by hand at the end, so later drawing
        // is not cut to the list.
        Vtgraphic_ClipRect_Set(0, 200, 800, 100);
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(0, 100);
        tab.DrawCards();
        Vtgraphic_State_Pop();
        Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
    };
    m_env.Draw(m_scene);
    // Each drawn card renders its name once: the three from 80 above the area to its bottom.
    EXPECT_EQ(before + 3, StringManager::GetInstance()->GetCount());
}

// Touch notes which card was clicked; SelectClickedCard then moves the selection there and returns
// the item's sequence number. It also uses up the click, so a second call returns -1 and must
// leave the selected card alone.
TEST_F(TabStrip, SelectClickedCardWithoutAClickKeepsTheSelection)
{
    EquipmentTabButton tab;
    ASSERT_TRUE(tab.Create(15, 10, m_sheet, 7));
    ::Item* first = AddCard(tab, 100, 100, "first", 41);
    ::Item* second = AddCard(tab, 200, 100, "second", 42);
    m_scene.draw = [&tab] { tab.DrawCards(); };
    m_scene.touch = [&tab] { return tab.Touch(); };
    m_env.Draw(m_scene);
    EXPECT_EQ(-1, tab.SelectClickedCard());

    // 30 right of and below the second card's corner, well clear of the first card.
    m_env.Touch(m_scene, LobbyTestEnvironment::kBegan, VtPoint::Make(230, 130));
    m_env.Touch(m_scene, LobbyTestEnvironment::kEnded, VtPoint::Make(230, 130));
    EXPECT_TRUE(m_scene.taken);
    EXPECT_EQ(42, tab.SelectClickedCard());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(first->IsSelected());

    EXPECT_EQ(-1, tab.SelectClickedCard());
    EXPECT_TRUE(second->IsSelected());
}

TEST_F(TabStrip, TabButtonRectanglesAndContentHeight)
{
    EquipmentTabButton all, kind;
    ASSERT_TRUE(all.Create(15, 10, m_sheet, 7));
    ASSERT_TRUE(kind.Create(100, 10, m_sheet, 11));
    EXPECT_FALSE(EquipmentTabButton().Create(15, 10, nullptr, 7));
    // The all-items tab: its box, 5 taller above and below; the others also 10 wider each side.
    EXPECT_DOUBLE_EQ(15, all.GetRect().x);
    EXPECT_DOUBLE_EQ(5, all.GetRect().y);
    EXPECT_DOUBLE_EQ(70, all.GetRect().width);
    EXPECT_DOUBLE_EQ(34, all.GetRect().height);
    EXPECT_DOUBLE_EQ(90, kind.GetRect().x);
    EXPECT_DOUBLE_EQ(60, kind.GetRect().width);
    // A tab that was never created has an empty rectangle.
    EXPECT_DOUBLE_EQ(0, EquipmentTabButton().GetRect().width);

    for (int i = 0; i < 6; ++i)
        AddCard(kind, 0, 0, "card", i);
    // Six cards make two rows of 84 + 5.
    EXPECT_EQ(178, kind.GetContentHeight());
    // A null card is ignored and not counted.
    kind.AddCard(nullptr);
    EXPECT_EQ(6, kind.GetCardCount());
}

} // namespace tabstriptest
