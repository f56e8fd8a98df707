// The collection screen's list view: the collection reply read into entries and counts,
// the cell grid and its content height, failures, level browsing, selection and the
// scroll-bar drag.

#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "tests/game/lobby/pets/PetScreenFixture.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/PetSpriteFixtures.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"

#include <cstdint>
#include <set>

namespace {

using pettest::Collection;
using pettest::Fields;
using pettest::Row;
using testsupport::LobbyTestEnvironment;
using testsupport::PetSpriteFixtures;

// Number of the sprite set that holds the pet icons; the icon of pet type t is looked up as t - 1.
constexpr int kPetIcons = 207;

// Adds to the shared pet screen fixture what the list view tests need: filled lists, colour probes
// and cell positions. It asks for Pixels::Read because the tests look at drawn pixels.
class PetCollection : public pettest::PetScreenFixture {
  protected:
    PetCollection() : PetScreenFixture(Pixels::Read) {}

    // Opens the screen with count pets. Types run from 1 and start over after kPetTypes, so a list
    // longer than the number of types still gets valid rows.
    void OpenWithPets(int count)
    {
        std::vector<Fields> rows;
        for (int t = 1; t <= count; ++t)
            rows.push_back(Row((t - 1) % pettest::kPetTypes + 1));
        OpenScreen(Collection(rows));
    }
    bool Shows(const testsupport::BoxColor& box, double x, double y)
    {
        // A difference of up to 4 is let through, so slight rounding in drawing does not fail a
        // probe.
        return testsupport::InkRow::Near({box.r, box.g, box.b, 255}, env.PixelAt(x, y), 4);
    }
    // The top-left corner of a cell on the screen.
    VtPoint CellCorner(const PetCollectionEntry& entry) const
    {
        // Cell rectangles are relative to the list's content, so the view's corner is added and
        // the vertical scroll taken off. A cell at y 141 in a list scrolled by 38 appears 103
        // below the top of the view.
        const VtRect view = layer->GetListScroll()->GetViewRect();
        const VtRect cell = entry.button->GetRect();
        return VtPoint::Make(view.x + cell.x, view.y + cell.y - layer->GetListScroll()->GetOffset().y);
    }
};

TEST_F(PetCollection, ReplyRowsBecomeEntries)
{
    // Bit 63 is used because it does not fit a signed 64-bit number: with 5 added the reply holds
    // 9223372036854775813, which has to be read as unsigned.
    const uint64_t topBit = uint64_t(1) << 63;
    OpenScreen(Collection({
                              Row(1, {{"pethave", "1"}}),
                              Row(2, {{"petlv", "2"}, {"petoldlevel", "4"}}),
                              Row(99, {{"pethave", "1"}}),
                              Row(3, {{"leaf", "-5"}, {"blue", "30"}}),
                              Row(4, {{"combineenable", "1"}, {"combineleafcost", "0"}, {"combinebluecost", "0"}}),
                              Row(5, {{"combineenable", "1"},
                                      {"combinepet", std::to_string(topBit | 5)},
                                      {"petlv", "5"},
                                      {"combineleafcost", "7"},
                                      {"leaf", "40"}}),
                              Row(6, {{"combineenable", "1"}, {"combinepet", "-9223372036854775807"}}),
                          })
                   .Int("limitlevel", 3));
    struct Expected {
        int petType, level, purchaseCurrency, purchasePrice, combineCurrency, combineCost;
        uint64_t mask;
    };
    // Pet 2 takes its old level 4 over petlv 2. Pet 3 has a negative leaf price and ends with
    // currency 0 and price 0, although 30 blue was sent too. Pet 5 gets currency 2 for both leaf
    // prices, 40 to buy and 7 to combine. The negative mask of pet 6 wraps as unsigned 64-bit
    // arithmetic does: 2^64 - (2^63 - 1) is 2^63 + 1, thus the top bit and bit 0.
    const Expected expected[] = {
        {1, 1, 1, 0, 0, 0, 0}, {2, 4, 1, 0, 0, 0, 0},           {3, 1, 0, 0, 0, 0, 0},
        {4, 1, 1, 0, 1, 0, 0}, {5, 5, 2, 40, 2, 7, topBit | 5}, {6, 1, 1, 0, 1, 0, topBit | 1},
    };
    // Seven rows were sent and the one for pet 99 is dropped. The check is fatal because the loop
    // below indexes six entries.
    ASSERT_EQ(6, layer->GetTotalCount()) << "the pet without a level-1 record uses no cell";
    for (int i = 0; i < 6; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.petType);
        const PetCollectionEntry* entry = layer->GetEntries()[static_cast<size_t>(i)].get();
        // The index counts kept entries, not reply rows: pet 3 is the fourth row but has index 2.
        EXPECT_EQ(i, entry->index);
        EXPECT_EQ(e.petType, entry->petType);
        EXPECT_EQ(e.level, entry->level);
        EXPECT_EQ(e.purchaseCurrency, entry->purchaseCurrency);
        EXPECT_EQ(e.purchasePrice, entry->purchasePrice);
        EXPECT_EQ(e.combineCurrency, entry->combineCurrency);
        EXPECT_EQ(e.combineCost, entry->combineCost);
        EXPECT_EQ(e.mask, entry->materialMask);
    }
    EXPECT_EQ(1, layer->GetOwnedCount()) << "the skipped pet's owned flag does not count";
    // Pet 5 at level 5 is the one counted; pet 2 at level 4 is not.
    EXPECT_EQ(1, layer->GetMaxLevelCount());
    EXPECT_EQ(3, layer->GetLimitLevel());

    // The reply is queued before Init asks for the collection again. It names no limit level, and
    // its single row has to replace the six old entries, not add to them.
    server.QueueReply("pet_dogam", Collection({Row(1)}));
    ASSERT_TRUE(layer->Init());
    ASSERT_TRUE(FramesUntil([&] { return layer->IsReplyReceived(); }));
    EXPECT_EQ(3, layer->GetLimitLevel()) << "a reply without the limit keeps it";
    EXPECT_EQ(1, layer->GetTotalCount());
}

TEST_F(PetCollection, GridRowsAre128ApartAndContentGrows133PerRow)
{
    OpenWithPets(8);
    for (int i = 0; i < 8; ++i) {
        const VtRect cell = layer->GetEntries()[static_cast<size_t>(i)]->button->GetRect();
        // Four cells make a row, 129 apart. Entry 5 is in column 1 of the second row, so it sits
        // at x 135 and y 141, which is 13 + 128.
        EXPECT_EQ((i % 4) * 129 + 6, cell.x) << i;
        EXPECT_EQ(i < 4 ? 13 : 141, cell.y) << i;
        EXPECT_EQ(125, cell.width);
    }
    EXPECT_EQ(2 * 133, layer->GetListScroll()->GetContentSize().y);
}

TEST_F(PetCollection, EmptyOrFailedCollectionShowsNoPets)
{
    OpenScreen(Collection({}));
    EXPECT_EQ(133, layer->GetListScroll()->GetContentSize().y) << "one row for an empty list";
    EXPECT_EQ(0, layer->GetTotalCount());
    EXPECT_EQ(0, layer->GetOwnedCount());
    // An empty collection is a valid answer, so no toast appears.
    EXPECT_TRUE(PopupsOfType(pettest::kToast).empty());
    layer->Close();

    testsupport::FakeReplyOptions failure;
    // The failed reply still carries a row for pet 1, so a count of 0 shows that its body is not
    // read.
    failure.status = 500;
    server.QueueReply("pet_dogam", Collection({Row(1)}), failure);
    layer = std::make_unique<SceneLobbyLayerPetCollection>(23, nullptr);
    ASSERT_TRUE(layer->Open());
    // The flag has to turn true for a failed request as well, or the screen would go on waiting.
    ASSERT_TRUE(FramesUntil([&] { return layer->IsReplyReceived(); }, 10));
    EXPECT_EQ(0, layer->GetTotalCount());
    const auto toasts = PopupsOfType(pettest::kToast);
    ASSERT_EQ(1u, toasts.size());
    EXPECT_EQ("", toasts[0].text);
}

TEST_F(PetCollection, LevelsBrowseFromOneToThePetsLevel)
{
    OpenScreen(Collection({Row(2, {{"petlv", "3"}})}));
    Tap(CellCentre(*layer->GetEntries()[0]));
    ASSERT_NE(nullptr, layer->GetSelected());
    // Selecting a pet starts the preview at the pet's own level, which is also the upper end of
    // browsing.
    EXPECT_EQ(3, layer->GetPreviewLevel());
    TapButton(layer->GetLevelUpButton());
    EXPECT_EQ(3, layer->GetPreviewLevel()) << "not above the pet's level";
    // The third tap finds the preview already at 1 and must leave it there.
    for (int expected : {2, 1, 1}) {
        TapButton(layer->GetLevelDownButton());
        EXPECT_EQ(expected, layer->GetPreviewLevel());
    }
    TapButton(layer->GetLevelUpButton());
    EXPECT_EQ(2, layer->GetPreviewLevel());
}

TEST_F(PetCollection, OneCellIsTakenPerFrame)
{
    OpenWithPets(3);
    PetCollectionEntry* first = Entry(1);
    PetCollectionEntry* third = Entry(3);
    // Both clicks are pending before a single frame runs, which real touches would rarely bring
    // about.
    first->button->ForceClick();
    third->button->ForceClick();
    Frame();
    EXPECT_EQ(first, layer->GetSelected());
    Frame();
    EXPECT_EQ(third, layer->GetSelected()) << "the other click waits for the next frame";
}

TEST_F(PetCollection, KnobDragMovesTheListAndAListThatFitsStaysStill)
{
    OpenWithPets(12);
    const VtRect bar = layer->GetScrollBar();
    // Twelve pets fill three rows, so the content is 399 high and can travel 399 - 323 = 76. The
    // middle of the bar then means an offset of 38.
    const double range = 3 * 133 - 323;
    Scroll* list = layer->GetListScroll();
    const double x = bar.x + bar.width / 2;
    Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(x, bar.y + bar.height / 2));
    EXPECT_DOUBLE_EQ(range / 2, list->GetOffset().y);
    EXPECT_DOUBLE_EQ(bar.height / 2, layer->GetKnobOffset());
    // The finger is still down from the first touch, so the drag goes on outside the bar and the
    // offset is held at its ends.
    Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(x, bar.y - 40));
    EXPECT_DOUBLE_EQ(0, list->GetOffset().y) << "above the bar: the top";
    Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(x, bar.y + bar.height + 40));
    EXPECT_DOUBLE_EQ(range, list->GetOffset().y) << "below the bar: the bottom";
    EXPECT_DOUBLE_EQ(bar.height, layer->GetKnobOffset());
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(x, bar.y + bar.height + 40));
    layer->Close();

    // Four pets make one row of 133, less than 323. The travel would come out negative, so the
    // offset has to stay at 0 however the knob is dragged.
    OpenWithPets(4);
    const VtRect fits = layer->GetScrollBar();
    Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(x, fits.y + fits.height / 2));
    Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(x, fits.y + fits.height));
    EXPECT_DOUBLE_EQ(0, layer->GetListScroll()->GetOffset().y);
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(x, fits.y + fits.height));
}

// Each cell shows its pet's icon over the cell face, and the marks of its state: owned, not
// owned, fifth level, new, event, combinable and the selection.
TEST_F(PetCollection, CellsShowTheirPetsIconAndStateMarks)
{
    ASSERT_TRUE(PetSpriteFixtures::Write(env.Bundle()));
    OpenScreen(Collection({
        Row(1, {{"pethave", "1"}, {"petlv", "5"}}),
        Row(2, {{"combineenable", "1"}}),
        Row(3, {{"pethave", "1"}, {"newflag", "1"}, {"eventflag", "1"}}),
        Row(4),
    }));
    // Pet 4 is neither owned nor combinable, so the selection is the one thing that sets its cell
    // apart.
    SelectPet(4);
    Frame();

    // The animations expected for pets 1 to 4. All cells have 11; owned pets add 21, pets not
    // owned 12 and 13. Level five adds 19, combinable 22 and the selection 18, while 14 and 20
    // come with the new and event flags of pet 3.
    const std::set<int> marks[] = {{11, 19, 21}, {11, 12, 13, 22}, {11, 14, 20, 21}, {11, 12, 13, 18}};
    for (int petType = 1; petType <= 4; ++petType) {
        SCOPED_TRACE("pet " + std::to_string(petType));
        const VtPoint corner = CellCorner(*Entry(petType));
        EXPECT_TRUE(Shows(testsupport::PopupSpriteFixtures::LotteryColor(kPetIcons, petType - 1), corner.x + 67,
                          corner.y + 67));
        for (int mark : {11, 12, 13, 14, 18, 19, 20, 21, 22}) {
            const PetSpriteFixtures::Box box = PetSpriteFixtures::ScreenBox(mark);
            const bool drawn = marks[petType - 1].count(mark) != 0;
            // A mark that should be absent is checked too: its centre must show the cell face.
            // This works as long as no other mark or the icon covers that centre.
            const int shown = drawn ? mark : PetSpriteFixtures::kCellFace;
            EXPECT_TRUE(Shows(PetSpriteFixtures::ScreenColor(PetSpriteFixtures::kListSet, shown),
                              corner.x + box.centreX, corner.y + box.centreY))
                << "mark " << mark << (drawn ? " missing" : " drawn");
        }
    }
}

// The preview wears the costume piece of the level being browsed.
TEST_F(PetCollection, ThePreviewWearsTheBrowsedLevel)
{
    ASSERT_TRUE(PetSpriteFixtures::Write(env.Bundle()));
    OpenScreen(Collection({Row(2, {{"pethave", "1"}, {"petlv", "3"}})}));
    SelectPet(2);
    const double x = 400 - 277, y = 290 - 27;
    // The screen opens on level 3 and the tap at the end of each round steps down one. Pieces
    // count from 0, so level 3 wears piece 2. The last tap, at level 1, has no effect.
    for (int level : {3, 2, 1}) {
        Frame();
        EXPECT_TRUE(Shows(PetSpriteFixtures::PieceColor(2, level - 1), x, y)) << "level " << level;
        TapButton(layer->GetLevelDownButton());
    }
}

TEST_F(PetCollection, BackButtonAsksForTheHomeScreen)
{
    OpenWithPets(1);
    TapButton(layer->GetBackButton());
    EXPECT_EQ(19, layer->GetNextLayer());
}

} // namespace
