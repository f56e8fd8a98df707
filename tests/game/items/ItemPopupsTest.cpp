/*
 * Opens the upgrade, upgrade result, sale result and auto-sell popups through the popup manager
 * and checks their state, their buttons and the colours they draw. A test usually puts items in
 * the inventory, opens a popup by its type number, hands it its data, runs frames and then reads
 * getters, button ids or areas of the screen. The fixtures share one handle that the latest
 * opening overwrites, so a lookup through it concerns the newest popup. Items come before the
 * popup's data because the popups leave out numbers that are not owned.
 */
#include "engine/graphics/VtGraphic2D.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/ItemUpgradeInfo.h"
#include "game/items/ItemUpgradeResult.h"
#include "game/items/popups/PopupAutoSell.h"
#include "game/items/popups/PopupItemSellResult.h"
#include "game/items/popups/PopupItemUpgrade.h"
#include "game/items/popups/PopupItemUpgradeResult.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace itempopupstest {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;

// Adds the item through the player state builder, then fetches it by number to set its base value.
// The pointer leads to the item in the inventory, so a test that writes through it changes what
// the popup reads. After clearing the inventory a test must call this again rather than keep the
// old pointer.
ItemData* Own(int kind, int32_t seq, int32_t baseValue = 0)
{
    testsupport::OwnedItemSpec owned;
    owned.kind = kind;
    owned.seq = seq;
    testsupport::PlayerStateBuilder().OwnedItem(owned);
    ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(seq);
    item->baseValue = baseValue;
    return item;
}

// Popups drawn on white on the 800 x 480 screen; the card (420 x 440) is centred, so it spans
// x 190-610 and y 20-460, and a standard button of the type-5 and type-8 cards sits at
// (350, 385), 100 x 50.
class ItemPopups : public ::testing::Test {
  protected:
    // Twenty frames are enough for an opened popup to be drawn in place. Tests that must outlast
    // the white flash of the upgrade result ask for 70.
    void Settle(int frames = 20)
    {
        for (int i = 0; i < frames; ++i)
            env.Frame();
    }
    // One matching pixel is enough. True means the colour occurs somewhere in the rectangle, false
    // that it occurs nowhere in it, so a rectangle for an absence check must not reach into a
    // neighbour of the same colour.
    bool Shows(int x, int y, int width, int height, testsupport::BoxColor colour)
    {
        return testsupport::FindColour(env.Gl(), x, y, width, height, colour).count > 0;
    }
    // Keeps the handle in the fixture and then looks the popup up under the same type number. The
    // upgrade popups use the default parameter, the two list popups pass 24.
    template <class T> T* Open(int type, int param = 20)
    {
        handle = Popups()->OpenPopup(type, param, "");
        return Popups()->FindPopupAs<T>(handle, type);
    }

    LobbyTestEnvironment env;
    // Holds -1 until the first opening. A second opening replaces the value without closing the
    // earlier popup.
    PopupHandle handle = -1;
};

// Covers both upgrade popups: the offer, type 5, and the result, type 8.
class UpgradePopup : public ItemPopups {
  protected:
    // Opens the offer and passes its data through the manager by handle, not through the popup
    // itself. Levels are narrowed to 8 bits and the next bonus to 16, so arguments have to fit
    // those widths.
    PopupItemUpgrade* Offer(int32_t seq, int level, int maximum, int bluePrice, int leafPrice, int nextBonus = 0)
    {
        auto* popup = Open<PopupItemUpgrade>(5);
        ItemUpgradeInfo info;
        info.itemSequenceNumber = seq;
        info.currentLevel = static_cast<uint8_t>(level);
        info.maximumLevel = static_cast<uint8_t>(maximum);
        info.bluePrice = bluePrice;
        info.leafPrice = leafPrice;
        info.nextBonus = static_cast<int16_t>(nextBonus);
        Popups()->SetUpgradeInfo(handle, info);
        return popup;
    }
};

// Both the level and the prices decide what the button area shows, so each case sets them
// together.
TEST_F(UpgradePopup, TheButtonFollowsTheItemsLevelAndTheCostShowsItsCurrency)
{
    struct Case {
        int level;
        int bluePrice, leafPrice;
        std::vector<int> buttons;
        bool leafIcon;
    };
    // Levels 2 and 5 of 5 still offer button 29; level 6 is past the maximum and gets button 11
    // instead. A leaf price of 30 shows the leaf icon although a blue price of 20 is set too, and
    // a leaf price of 0 falls back to the blue one.
    const Case cases[] = {{2, 20, 30, {29, 104}, true}, {5, 20, 0, {29, 104}, false}, {6, 20, 30, {11, 104}, false}};
    for (const Case& c : cases) {
        ItemData* item = Own(1, 11);
        item->upgradeCount = c.level;
        item->upgradeLimit = 5;
        Offer(11, c.level, 5, c.bluePrice, c.leafPrice);
        Settle();
        EXPECT_EQ(c.buttons, PopupInspector::Find(handle)->ButtonIds()) << c.level;
        // The searched area takes in the whole button at (350, 385), 100 x 50, with a margin
        // around it.
        const bool leaf = Shows(340, 380, 130, 60, testsupport::UiSpriteFixtures::FrameColor(1));
        const bool blue = Shows(340, 380, 130, 60, testsupport::UiSpriteFixtures::FrameColor(0));
        EXPECT_EQ(c.leafIcon, leaf) << c.level;
        // Blue is due only when the button is 29 and the cost is not in leaves. That holds for the
        // second case alone; in the third neither icon may appear, though both prices are set.
        EXPECT_EQ(c.buttons.front() == 29 && !c.leafIcon, blue) << c.level;
        Popups()->CloseAll();
        // The next case adds number 11 again, so the item of this case has to go first.
        UserDataManager::GetInstance()->ClearInventory();
    }
}

// The stat and the bonuses are rounded differently, which the numbers here are chosen to show.
TEST_F(UpgradePopup, PerMilleStatsShowInWholePercent)
{
    ItemData* item = Own(4, 12);
    // The stat is truncated: 155 per mille is 15.5 % and shows as 15. The bonuses round their half
    // up: 25 gives 2.5 and shows as 3, 35 gives 3.5 and shows as 4.
    item->statSlots[2] = 155;
    item->upgradeValue = 25;
    PopupItemUpgrade* popup = Offer(12, 1, 5, 10, 0, 35);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(15, popup->GetStatLine(0).value);
    EXPECT_TRUE(popup->IsPerMille());
    EXPECT_EQ(3, popup->GetCurrentTotal()) << "25 tenths";
    EXPECT_EQ(4, popup->GetNextTotal()) << "35 tenths";
    EXPECT_EQ(170, popup->GetPanelFrame());
}

// Level 5 of 5 must not show the mark yet. It appears at level 6, the same level at which the
// button changes.
TEST_F(UpgradePopup, TheMaximumMarkReplacesTheNextValuesOnlyPastTheMaximum)
{
    // Added once for both levels, since closing the popups leaves the inventory as it is.
    Own(1, 13);
    for (int level : {5, 6}) {
        Offer(13, level, 5, 10, 0);
        Settle();
        EXPECT_EQ(level > 5, Shows(0, 0, 800, 480, LobbySpriteFixtures::ItemPopupColor(166))) << level;
        Popups()->CloseAll();
    }
}

// The stat panel shows the value now and after the upgrade side by side, each with its plus
// sign, not one over the other.
TEST_F(UpgradePopup, TheValuesNowAndAfterStandApart)
{
    Own(1, 14, 40);
    Offer(14, 1, 5, 10, 0, 3);
    Settle();
    // The panel is located by its colour, so the two halves below are measured from where it was
    // really drawn and not from fixed coordinates.
    const testsupport::ColourArea panel =
        testsupport::FindColour(env.Gl(), 0, 0, 800, 480, LobbySpriteFixtures::ItemPopupColor(169));
    ASSERT_GT(panel.count, 0) << "the stat panel";
    const int left = panel.bounds.left, top = panel.bounds.top;
    // Each side stops short of the middle by the width of a glyph.
    const int side = panel.bounds.Width() / 2 - 10, height = panel.bounds.Height();
    // Both searches use the same glyph colour, so the areas must not overlap. For a panel 200
    // wide, side is 90: the first area covers the first 90 columns, the second ends on the panel's
    // right edge, and 20 columns in the middle belong to neither.
    const testsupport::BoxColor plus = testsupport::UiSpriteFixtures::GlyphColor(1, 13);
    EXPECT_TRUE(Shows(left, top, side, height, plus)) << "now, in the panel's left half";
    EXPECT_TRUE(Shows(panel.bounds.right + 1 - side, top, side, height, plus)) << "after, in its right half";
}

// Checks both sides of each limit: 70 still gets size 19 and 71 gets 18, 100 still gets 18 and 101
// gets 16.
TEST_F(UpgradePopup, LongerDescriptionsUseSmallerType)
{
    struct Case {
        size_t bytes;
        int size;
    };
    for (const Case& c : {Case{70, 19}, Case{71, 18}, Case{100, 18}, Case{101, 16}})
        EXPECT_EQ(c.size, PopupItemUpgrade::DescriptionFontSize(c.bytes)) << c.bytes;
}

// Item 14 is owned but both popups are told about number 999, so a write that went to the wrong
// item would show in item 14.
TEST_F(UpgradePopup, AnOfferOrResultForAnItemNoLongerOwnedWritesNothing)
{
    ItemData* item = Own(1, 14);
    item->upgradeCount = 2;
    item->upgradeValue = 9;
    // For an owned item, level 2 of 5 would bring button 29. Without the item the popup has button
    // 11 in its place and no entry.
    PopupItemUpgrade* offer = Offer(999, 2, 5, 10, 0);
    ASSERT_NE(nullptr, offer);
    EXPECT_EQ((std::vector<int>{11, 104}), PopupInspector::Find(handle)->ButtonIds());
    EXPECT_EQ(0, offer->GetEntryCount());
    Settle();

    // The handle now stands for the result popup, although the offer was not closed, and the
    // button check below reads the result popup.
    Open<PopupItemUpgradeResult>(8);
    ItemUpgradeResult result;
    result.itemSequenceNumber = 999;
    result.levelAfter = 3;
    result.bonusAfter = 40;
    Popups()->SetUpgradeResult(handle, result);
    Settle();
    EXPECT_EQ(std::vector<int>{11}, PopupInspector::Find(handle)->ButtonIds());
    // The result carried level 3 and bonus 40; the owned item keeps its 2 and 9.
    EXPECT_EQ(2, item->upgradeCount);
    EXPECT_EQ(9, item->upgradeValue);
}

TEST_F(UpgradePopup, TheResultWritesTheItemAndFlashesWhiteForASecond)
{
    ItemData* item = Own(1, 15);
    // For an item of kind 1 the stat line takes its value from slot 7, hence the 60 expected
    // below.
    item->statSlots[7] = 60;
    item->upgradeCount = 2;
    item->upgradeValue = 9;
    auto* popup = Open<PopupItemUpgradeResult>(8);
    ASSERT_NE(nullptr, popup);
    ItemUpgradeResult result;
    result.itemSequenceNumber = 15;
    result.levelAfter = 3;
    result.bonusBefore = 9;
    result.bonusAfter = 14;
    Popups()->SetUpgradeResult(handle, result);
    // Read before any frame has run: handing over the result writes the item at once, not when the
    // popup is drawn.
    EXPECT_EQ(3, item->upgradeCount);
    EXPECT_EQ(14, item->upgradeValue);
    const PopupItemBase::StatLine& old = popup->GetStatLine(0);
    const PopupItemBase::StatLine& now = popup->GetStatLine(1);
    EXPECT_EQ(old.iconFrame, now.iconFrame);
    EXPECT_EQ(old.value, now.value);
    EXPECT_EQ(60, now.value);
    EXPECT_EQ(9, old.bonus) << "no first option";
    EXPECT_EQ(14, now.bonus);

    // A point of the card's background under the flash.
    const testsupport::BoxColor card = LobbySpriteFixtures::ItemPopupColor(0);
    // One frame draws the popup early in the flash. The 8 x 8 area probed next lies just inside
    // the card's lower left corner, at x 196 to 203 and y 446 to 453.
    env.Frame();
    EXPECT_TRUE(popup->IsFlashing());
    EXPECT_FALSE(Shows(196, 446, 8, 8, card)) << "white at the start";
    Settle(70);
    EXPECT_FALSE(popup->IsFlashing());
    EXPECT_TRUE(Shows(196, 446, 8, 8, card)) << "clear after a second";
}

// The title names the outcome: frame 43 over a success, frame 44 over any failure code.
TEST_F(UpgradePopup, TheTitleSaysWhetherTheUpgradeFailed)
{
    struct Case {
        uint8_t result;
        int shown;
        int hidden;
    };
    // Code 0 is the success. Both 1 and 255, the largest value of the byte, must give the failure
    // title.
    const Case cases[] = {{0, 43, 44}, {1, 44, 43}, {255, 44, 43}};
    Own(1, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        Open<PopupItemUpgradeResult>(8);
        ItemUpgradeResult result;
        result.itemSequenceNumber = 15;
        result.result = c.result;
        Popups()->SetUpgradeResult(handle, result);
        // The flash whitens the card, so the title's colour is looked for only after it has ended.
        Settle(70);
        // The title is centred at (400, 60) on the card's top edge.
        EXPECT_TRUE(Shows(380, 50, 40, 20, LobbySpriteFixtures::ItemPopupColor(c.shown)));
        EXPECT_FALSE(Shows(380, 50, 40, 20, LobbySpriteFixtures::ItemPopupColor(c.hidden)));
        Popups()->ClosePopup(handle);
        Settle(2);
    }
}

class SaleResultPopup : public ItemPopups {
  protected:
    // The total is passed in and not added up from the items: the test below gives 500 for items
    // whose base value is 0.
    PopupItemSellResult* Sold(const std::vector<int32_t>& seqs, int total)
    {
        auto* popup = Open<PopupItemSellResult>(9, 24);
        popup->SetSoldItems(seqs.data(), static_cast<int>(seqs.size()), total);
        return popup;
    }
    // Drags the knob from the track's middle to `y`.
    void DragKnob(const ItemListPanel& panel, double y)
    {
        // Leaves the touch down after one frame, so the caller can read the offset while the knob
        // is held and must end the touch itself. The target y may lie beyond either end of the
        // track.
        const VtRect track = panel.GetTrack();
        const double x = track.x + track.width / 2;
        env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(x, track.y + track.height / 2));
        env.Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(x, y));
        env.Frame();
    }
};

TEST_F(SaleResultPopup, RowsAreMadeOnlyForOwnedItemsAndTheListScrollsPastThree)
{
    for (int32_t seq = 1; seq <= 4; ++seq)
        Own(seq % 4, seq);
    PopupItemSellResult* three = Sold({1, 2, 999, 3}, 500);
    // Number 999 is not owned. It gets no row, so there are 3 entries, but it stays in the sold
    // list and still counts in the content height, which is that of 4 rows.
    ASSERT_NE(nullptr, three);
    EXPECT_EQ(3, three->GetEntryCount());
    EXPECT_EQ(500, three->GetTotal());
    EXPECT_EQ(std::vector<int32_t>({1, 2, 999, 3}), three->GetSoldItems());
    EXPECT_EQ(std::vector<int>{11}, PopupInspector::Find(handle)->ButtonIds());
    const double rowHeight = LobbySpriteFixtures::ItemPopupFrame(5).height - 10;
    EXPECT_DOUBLE_EQ(4 * rowHeight, three->GetPanel().GetContentHeight()) << "k x (h5 - 10), listed numbers";
    Popups()->CloseAll();

    struct Case {
        std::vector<int32_t> seqs;
        bool scrolls;
    };
    // Three rows fit the window, so the same drag leaves the offset at 0; a fourth row makes the
    // list scroll.
    for (const Case& c : {Case{{1, 2, 3}, false}, Case{{1, 2, 3, 4}, true}}) {
        PopupItemSellResult* popup = Sold(c.seqs, 0);
        Settle();
        const VtRect track = popup->GetPanel().GetTrack();
        // Aims 40 below the end of the track, so the knob is pulled as far as it will go.
        DragKnob(popup->GetPanel(), track.y + track.height + 40);
        EXPECT_EQ(c.scrolls, popup->GetPanel().GetScrollOffset().y > 0.0) << c.seqs.size();
        env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(track.x, track.y));
        if (c.scrolls) {
            // The new drag begins at the middle of the track again and ends 40 above its top.
            // Offset and knob must stop at 0 and not turn negative.
            DragKnob(popup->GetPanel(), track.y - 40);
            EXPECT_DOUBLE_EQ(0.0, popup->GetPanel().GetScrollOffset().y) << "above the track: the top";
            EXPECT_DOUBLE_EQ(0.0, popup->GetPanel().GetKnobOffset().y);
            env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(track.x, track.y));
        }
        Popups()->CloseAll();
    }
}

// The rows reach the screen through the off-screen texture, and directly when there is none.
TEST_F(SaleResultPopup, TheRowsShowThroughTheListTextureOrWithoutIt)
{
    Own(1, 1);
    PopupItemSellResult* popup = Sold({1}, 0);
    // The first half of the test needs the texture; -1 would mean the popup had none.
    ASSERT_NE(-1, popup->GetListTexture());
    Settle();
    // The first row's plate starts at the list's left edge (x 200), from y 70.
    const testsupport::BoxColor plate = LobbySpriteFixtures::ItemPopupColor(5);
    EXPECT_TRUE(Shows(200, 72, 20, 20, plate));
    EXPECT_FALSE(Shows(200, 40, 20, 20, plate)) << "clipped to the list window";

    // Deletes the texture while the popup still has its number, so the following frames have to
    // draw the rows without it.
    VtGraphic2D::GetInstance()->FrameBuffer().FrameBufferList_Delete(popup->GetListTexture());
    Settle(2);
    EXPECT_TRUE(Shows(200, 72, 20, 20, plate)) << "drawn directly";
}

class AutoSellPopup : public ItemPopups {
  protected:
    // Hands over the numbers and lets the popup settle, so rows, window and track can be used on
    // return.
    PopupAutoSell* Propose(const std::vector<int32_t>& seqs)
    {
        auto* popup = Open<PopupAutoSell>(40, 24);
        popup->SetList(seqs.data(), static_cast<int>(seqs.size()));
        Settle();
        return popup;
    }
    // Collects the ticks in row order, so one comparison shows which row changed.
    static std::vector<bool> Ticks(const PopupAutoSell& popup)
    {
        std::vector<bool> ticks;
        for (int i = 0; i < popup.GetRowCount(); ++i)
            ticks.push_back(popup.GetRow(i).ticked);
        return ticks;
    }
};

TEST_F(AutoSellPopup, EveryRowStartsTickedAndTheTotalFollowsTheTicks)
{
    Own(1, 1, 100);
    Own(2, 2, 250);
    Own(3, 3, 1040);
    // Number 999 is dropped from the rows and from the selection. The total is 100 + 250 + 1040 =
    // 1390.
    PopupAutoSell* popup = Propose({1, 999, 2, 3});
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(3, popup->GetRowCount());
    EXPECT_EQ(1390, popup->GetTotal());
    EXPECT_EQ((std::vector<int>{11, 104}), PopupInspector::Find(handle)->ButtonIds());
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3}), popup->GetSelection().seqs);
    // Clicks each row's tick once, which unticks it. The total and selection are read after a
    // frame, when the popup has had its turn to handle the clicks.
    for (int i = 0; i < popup->GetRowCount(); ++i)
        popup->GetRow(i).tick->ForceClick();
    env.Frame();
    EXPECT_EQ(0, popup->GetTotal());
    EXPECT_EQ(0, popup->GetSelection().GetCount());
}

TEST_F(AutoSellPopup, ATapTogglesTheRowUnderTheFingerAndATouchFromOutsideNone)
{
    // Five rows are more than the window holds, so the last one can be reached only by scrolling.
    for (int32_t seq = 1; seq <= 5; ++seq)
        Own(seq % 4, seq, 10);
    PopupAutoSell* popup = Propose({1, 2, 3, 4, 5});
    const VtRect window = popup->GetPanel().GetWindow();
    const VtRect track = popup->GetPanel().GetTrack();
    // Scroll to the end with the knob, then tap the middle of the last row.
    env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(track.x + 2, track.y + 2));
    env.Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(track.x + 2, track.y + track.height + 20));
    env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(track.x + 2, track.y + track.height + 20));
    Settle(2);
    const double offset = popup->GetPanel().GetScrollOffset().y;
    ASSERT_GT(offset, 0.0);
    const double rowHeight = LobbySpriteFixtures::ItemPopupFrame(5).height - 10;
    // The row's place in the content, less the scroll offset, gives its place on screen. With rows
    // 60 high and an offset of 100, the middle of row 4 is at window.y - 100 + 240 + 5 + 30, or
    // window.y + 175.
    const VtPoint lastRow = VtPoint::Make(window.x + 30, window.y - offset + 4 * rowHeight + 5 + rowHeight / 2);
    // A point outside the window would toggle nothing and make the failure below hard to read.
    ASSERT_TRUE(VtRect::IsPointInside(window, lastRow));
    env.Touch(LobbyTestEnvironment::kBegan, lastRow);
    env.Touch(LobbyTestEnvironment::kEnded, lastRow);
    env.Frame();
    EXPECT_EQ((std::vector<bool>{true, true, true, true, false}), Ticks(*popup));

    // Begun above the window, ended on a row: nothing toggles.
    env.Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(lastRow.x, window.y - 5));
    // The finger ends on the same row as the tap before, so only the starting point differs. A
    // toggle would show as the last tick turning back to true.
    env.Touch(LobbyTestEnvironment::kMoved, lastRow);
    env.Touch(LobbyTestEnvironment::kEnded, lastRow);
    env.Frame();
    EXPECT_EQ((std::vector<bool>{true, true, true, true, false}), Ticks(*popup));
}

} // namespace itempopupstest
