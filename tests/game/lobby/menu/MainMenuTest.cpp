/*
 * Checks which buttons a MainMenu creates for a kind, where they stand, and what is drawn on top
 * of them: the alternate look, badges, the stage cost and event marks. Tests set up player or
 * table data through the shared managers, build a menu with Init, draw it on white and probe
 * points worked out from the button rectangles. Colours from the sprite fixtures tell which
 * animation covers a point.
 */
#include "game/lobby/menu/MainMenu.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace mainmenutest {

using testsupport::BoxColor;
using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using Menu = ::MainMenu;

constexpr double kScreenWidth = 800.0;
// Heights of animations 2 to 6 of the fixture sheet.
constexpr int kFiveButtonsHeight = 60 + 64 + 56 + 70 + 50;

std::vector<int> ButtonIds(const Menu& menu)
{
    std::vector<int> ids;
    // Ids come out in ascending order, which the expected lists rely on. A button above
    // kOptionsButton would go unnoticed here.
    for (int id = 0; id <= Menu::kOptionsButton; ++id) {
        if (menu.GetButton(id))
            ids.push_back(id);
    }
    return ids;
}

class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(LobbySpriteFixtures::WriteScreenSets(env.Bundle())); }

    void Draw(Menu& menu)
    {
        // Time advances before each draw, which the cost animation test needs when it draws 30 and
        // then 60 frames in a row.
        env.Tick();
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        menu.Draw();
    }
    bool Shows(double x, double y, const BoxColor& colour) { return SameColour(colour, env.PixelAt(x, y)); }

    LobbyTestEnvironment env;
};

// The first button follows the kind; three or five buttons stack from the centre minus half
// the height of all five sized animations, at the right edge.
TEST_F(MainMenu, ButtonsFollowKindAndExtrasAndStackFromAboveTheCentre)
{
    // Kinds 0, 1 and 2 give the first button the same id; kind 5 shows that an unknown kind falls
    // back to button 0. The extras add buttons 5 and 6 at the end.
    const struct {
        int kind;
        bool extras;
        std::vector<int> ids;
    } cases[] = {
        {0, false, {0, 3, 4}},
        {1, true, {1, 3, 4, 5, 6}},
        {2, false, {2, 3, 4}},
        {5, false, {0, 3, 4}},
    };
    for (const auto& c : cases) {
        Menu menu;
        ASSERT_TRUE(menu.Init(275.0f, c.kind, c.extras));
        EXPECT_EQ(c.ids, ButtonIds(menu)) << c.kind;
        // The five heights add up to 300, so with a centre of 275 the first button starts at 125.
        // A menu of three buttons starts there too, since the two missing heights still count.
        double y = 275 - kFiveButtonsHeight / 2;
        for (int id : c.ids) {
            const LobbySpriteFixtures::Box box = LobbySpriteFixtures::MenuButtonBox(id);
            const VtRect rect = menu.GetButton(id)->GetRect();
            // The rectangle is moved in by half of a tenth of the width, less 2. A box 100 wide
            // would start at 800 - 100 + 5 - 2 = 703.
            EXPECT_DOUBLE_EQ(kScreenWidth - box.width + box.width * 0.1 / 2 - 2, rect.x) << c.kind << " " << id;
            EXPECT_DOUBLE_EQ(y, rect.y) << c.kind << " " << id;
            EXPECT_DOUBLE_EQ(box.height, rect.height) << c.kind << " " << id;
            // Buttons touch without a gap: the next top is this top plus the full height of the
            // box.
            y += box.height;
        }
        if (!c.extras) {
            // Asking after a button this menu never created has to answer false.
            EXPECT_FALSE(menu.IsButtonClicked(Menu::kAchievementsButton)) << c.kind;
        }
    }
}

TEST_F(MainMenu, ButtonOneTakesItsAlternateLookWhileTheFlagIsSet)
{
    Menu menu;
    menu.Init(240.0f, Menu::kStageSelectButton, true);
    const VtRect rect = menu.GetButton(Menu::kStageSelectButton)->GetRect();
    Draw(menu);
    // Nothing has set the flag yet, so this also shows that the alternate look, animation 13, is
    // on after Init.
    EXPECT_TRUE(Shows(rect.x + 5, rect.y + 5, LobbySpriteFixtures::MenuButtonColor(13)));
    menu.SetAlternateLook(false);
    Draw(menu);
    EXPECT_TRUE(Shows(rect.x + 5, rect.y + 5, LobbySpriteFixtures::MenuButtonColor(1)));
}

// New items and claimable rewards are counted again at every draw, not only at Init.
TEST_F(MainMenu, BadgesAreRecountedEveryDraw)
{
    Menu menu;
    menu.Init(240.0f, Menu::kStageSelectButton, true);
    EXPECT_EQ(0, menu.GetNewItemBadgeCount());
    // The items arrive after Init has counted none. Two of the three carry the new flag, in
    // different categories, so the next draw has to count 2.
    PlayerStateBuilder().Item(0, 501, true).Item(2, 502, true).Item(2, 503, false);
    Draw(menu);
    EXPECT_EQ(2, menu.GetNewItemBadgeCount());
    const VtRect equipment = menu.GetButton(Menu::kEquipmentButton)->GetRect();
    // The badge's corner sits at the button's corner moved in by a tenth of its size.
    const double x = equipment.x + equipment.width * 0.1;
    const double y = equipment.y + equipment.height * 0.1;
    // The probe lies 17 inside the badge's corner both ways.
    EXPECT_TRUE(Shows(x + 17, y + 17, LobbySpriteFixtures::MenuButtonColor(Menu::kBadgeAnimation)));
}

// Stage 4 of world 3 costs 7.
void AddCostedStage()
{
    StageRecord stage;
    stage.world = 3;
    stage.stage = 4;
    stage.soulCost = 7;
    StageTable::GetInstance()->AddStage(&stage);
}

// The cost number's centre on the start button.
VtPoint CostPoint(const Menu& menu)
{
    const VtRect rect = menu.GetButton(Menu::kStartButton)->GetRect();
    return VtPoint::Make(rect.x + rect.width / 2 + 15, rect.y + rect.height / 2 + 22);
}

TEST_F(MainMenu, TheCostShowsOnlyForAWholeStage)
{
    AddCostedStage();
    const struct {
        // A missing stage or world (-1) hides the cost, and so does stage 5 of world 3, which
        // AddCostedStage does not add.
        int world, stage;
        bool shown;
    } cases[] = {{3, 4, true}, {3, -1, false}, {-1, 4, false}, {3, 5, false}};
    for (const auto& c : cases) {
        Menu menu;
        menu.Init(240.0f, Menu::kStartButton, false);
        menu.SetStage(c.world, c.stage);
        Draw(menu);
        const VtPoint at = CostPoint(menu);
        // The probe sees the number by what it hides: the start button's plain colour at this
        // point means no cost was drawn, hence the negation.
        EXPECT_EQ(!c.shown, Shows(at.x, at.y, LobbySpriteFixtures::MenuButtonColor(Menu::kStartButton)))
            << c.world << " " << c.stage;
    }
}

TEST_F(MainMenu, ASecondCostAnimationRestartsFromTheBottom)
{
    AddCostedStage();
    Menu menu;
    menu.Init(240.0f, Menu::kStartButton, false);
    menu.SetStage(3, 4);
    menu.StartCostAnimation();
    for (int i = 0; i < 30; ++i)
        Draw(menu);
    // The tween must have left its start before the restart, or the check for 0 below would prove
    // nothing.
    ASSERT_GT(menu.GetCostTween()->GetY(), 10.0f);
    menu.StartCostAnimation();
    EXPECT_FLOAT_EQ(0.0f, menu.GetCostTween()->GetY());
    EXPECT_TRUE(menu.GetCostTween()->IsActive());
    for (int i = 0; i < 60; ++i)
        Draw(menu);
    EXPECT_FLOAT_EQ(50.0f, menu.GetCostTween()->GetY()) << "kept at its end after 0.8 s";
}

TEST_F(MainMenu, EventMasksPickTheMarkAnimationLaterRulesWinning)
{
    // 0x1 alone gives 75 and 0x800 alone gives 91; with both set, as in 0x801, the later rule wins
    // and gives 91. In the last case bit 33 brings 94 along with 0x1000. The shifts start from
    // 1ull because shifting a 32-bit 1 by 32 or more is undefined.
    const struct {
        uint64_t mask;
        int animation;
    } cases[] = {
        {0, 0}, {0x1, 75}, {0x800, 91}, {0x801, 91}, {1ull << 32, 94}, {0x80000000, 94}, {0x1000 | 1ull << 33, 94},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.animation, Menu::EventMarkAnimation(c.mask)) << std::hex << c.mask;
}

// High-word bit 0 marks the shop button with animation 94; a start-button menu shows no marks.
TEST_F(MainMenu, HighBitZeroMarksTheShopButtonOfAHomeMenuOnly)
{
    // The bits are set once, before either menu exists, so the two kinds differ in nothing but the
    // kind and its extras.
    UserDataManager::GetInstance()->SetEventBits(1ull << 32);
    const BoxColor mark = LobbySpriteFixtures::EventMarkColor(94);
    for (int kind : {Menu::kStageSelectButton, Menu::kStartButton}) {
        Menu menu;
        menu.Init(240.0f, kind, kind == Menu::kStageSelectButton);
        Draw(menu);
        const VtRect shop = menu.GetButton(Menu::kShopButton)->GetRect();
        // The probe lies 6 in from the left edge and 6 below the middle of the button.
        EXPECT_EQ(kind == Menu::kStageSelectButton, Shows(shop.x + 6, shop.y + shop.height / 2 + 6, mark)) << kind;
        const VtRect equipment = menu.GetButton(Menu::kEquipmentButton)->GetRect();
        // The equipment button stays unmarked in both menus, so the mark belongs to the shop
        // button and not to the whole column.
        EXPECT_FALSE(Shows(equipment.x + 6, equipment.y + equipment.height / 2 + 6, mark)) << kind;
    }
}

} // namespace mainmenutest
