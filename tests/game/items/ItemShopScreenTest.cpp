/*
 * Steps the lobby's item shop screen through frames and taps to check when a touch counts. The
 * fixture writes a one-row contents file, opens the screen and hosts it; the tests then read the
 * screen's fade, next layer, alive flag and page. Taps are ignored while a fade runs, and
 * afterwards the page is offered a touch before the back button. A test that needs a responsive
 * screen therefore runs kFadeFrames first.
 */
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/tables/ItemShopContentsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace itemshopscreentest {

using testsupport::LobbyTestEnvironment;
using testsupport::ScreenHostScene;

const VtPoint kBackButton = VtPoint::Make(35, 35);
// 0.35 s and the update that ends the fade.
constexpr int kFadeFrames = 23;

// The item shop screen hosted as the lobby shop screen hosts it.
class ItemShopScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        std::string error;
        // The row has to be on disk before Open, since FirstCard relies on the first sub-tab
        // having a card.
        ASSERT_TRUE(testsupport::ItemShopContentsFile()
                        .Add(testsupport::ItemShopContentsFile::Row(11, 0, 1))
                        .WriteInto(env.SaveFolder(), &error))
            << error;
        screen = std::make_unique<SceneLobbyEquipmentShop>();
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
    }
    void TearDown() override
    {
        // The host is cleared before the screen is destroyed, so that it keeps no pointer to a
        // dead layer. The cast picks the overload of Host.
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        screen.reset();
        ScreenHostScene::Uninstall();
    }

    void Frames(int count) { env.Frames(*m_scene, count); }
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }
    // Turns the card's rectangle, which is relative to the scrolled grid, into a screen point at
    // its centre: the view's origin, then the grid margin across and the scroll offset down, then
    // half the card's size.
    VtPoint FirstCard() const
    {
        const EquipmentShop* page = screen->GetPage();
        const VtRect rect = page->GetSubTab(0)->GetCard(0)->GetRect();
        const VtRect view = page->GetGridView();
        return VtPoint::Make(view.x + page->GetGridMargin() + rect.x + rect.width / 2,
                             view.y + page->GetScrollPosition().y + rect.y + rect.height / 2);
    }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<SceneLobbyEquipmentShop> screen;

  private:
    ScreenHostScene* m_scene = nullptr;
};

TEST_F(ItemShopScreen, TouchesDuringTheOpeningFadeReachNeitherThePageNorTheBackButton)
{
    ASSERT_NE(nullptr, screen->GetPage());
    EXPECT_EQ(EquimentInterface::kHeroTab, screen->GetPage()->GetTab());
    Tap(FirstCard());
    Tap(kBackButton);
    EXPECT_EQ(-1, screen->GetPage()->GetPurchasePopup());
    EXPECT_EQ(0, screen->GetNextLayer());
    // Shows that both taps fell inside the fade; had it already ended, the checks above would
    // prove nothing.
    EXPECT_LT(screen->GetFade().GetX(), 1.0f);

    Frames(kFadeFrames);
    Tap(FirstCard());
    EXPECT_NE(-1, screen->GetPage()->GetPurchasePopup()) << "after the fade the page answers";
}

TEST_F(ItemShopScreen, TheAliveFlagDropsOnlyAfterTheClosingFade)
{
    Frames(kFadeFrames);
    EXPECT_TRUE(screen->IsAlive()) << "the opening fade ends at y = 0";
    EXPECT_FALSE(screen->GetFade().IsActive());

    Tap(kBackButton);
    EXPECT_EQ(19, screen->GetNextLayer());
    // The start time would change if the second press began another fade.
    const double closingStart = screen->GetFade().startTime;
    Tap(kBackButton);
    EXPECT_EQ(closingStart, screen->GetFade().startTime) << "a second press during the fade restarts nothing";
    EXPECT_TRUE(screen->IsAlive());
    Frames(kFadeFrames);
    EXPECT_FALSE(screen->IsAlive());
    EXPECT_FLOAT_EQ(0.0f, screen->GetFade().GetX());
}

TEST_F(ItemShopScreen, ATouchThePageTakesDoesNotReachTheBackButton)
{
    Frames(kFadeFrames);
    // While its wheel turns the page takes every touch.
    screen->GetPage()->StartRoulette();
    Tap(kBackButton);
    EXPECT_EQ(0, screen->GetNextLayer());
    EXPECT_FALSE(screen->GetBackButton()->IsClicked());
}

} // namespace itemshopscreentest
