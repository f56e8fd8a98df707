/*
 * Runs the whole program in a harness, goes from the lobby into the equipment screen by touch and
 * checks the drawn result as pixels. Positions are computed from the fixture sprites and the
 * page's own layout, so a tap lands where a player would see the target. The order matters: files
 * and player state first, then start, scene change, settling frames, the tap on the entry, and the
 * card checks. The tap on the hero item comes last because its popup would cover the list.
 */
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/lobby/SceneLobby.h"
#include "port/app/TouchPoint.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/app/SceneHostHarness.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace inventorypagehosttest {

using testsupport::LobbySpriteFixtures;
using testsupport::PlayerStateBuilder;
using testsupport::PopupInspector;

constexpr int kEquipmentLayer = 3;
// Frames given to a scene or layer change to finish before the test looks at the result.
constexpr int kSettleFrames = 40;
constexpr int kNamePlate = 78;
// The home screen's equipment entry: the screen centre plus (248, -35), picture symbol 1.
constexpr int kEquipmentPicture = 1;
// 400 and 240 are half of the 800 x 480 screen. Half the picture's size is added because the
// offset names its corner and the tap should hit its middle.
const VtPoint kEquipmentEntry = VtPoint::Make(400 + 248 + LobbySpriteFixtures::SymbolWidth(kEquipmentPicture) / 2.0,
                                              240 - 35 + LobbySpriteFixtures::SymbolHeight(kEquipmentPicture) / 2.0);

// Gives null when the running scene is not the lobby, so the test asserts on it before going on.
SceneLobby* HostLobby()
{
    return dynamic_cast<SceneLobby*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

// A finger down and up with a frame after each, as the main thread delivers them.
void Tap(testsupport::SceneHostHarness& harness, VtPoint at)
{
    // Phase 0 is the press and 3 the release. The previous position equals the current one, so the
    // touch carries no movement and cannot pass for a drag.
    for (int phase : {0, 3}) {
        port::TouchPoint point;
        point.x = point.previousX = at.x;
        point.y = point.previousY = at.y;
        point.phase = phase;
        VtTouch_Dispatch(phase, {point});
        VantrelSceneManager::GetInstance()->Event_Touch();
        harness.Frame();
    }
}

// The whole program, from the home screen's equipment entry to an item's popup.
TEST(InventoryPageHost, ShowsEquipment)
{
    testsupport::SceneHostHarness harness;
    testsupport::LobbyTestEnvironment::PrepareGameFiles(harness.Bundle());
    // The equipment entry stands by army unit 0 in the camp.
    PlayerStateBuilder().Values().Army(0, true, 0, 3, 0).Item(0, 11, false).Item(2, 12, false).Item(5, 13, false);
    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    RXProjectSceneMain::ChangeScene(kLobbyScene);
    harness.Frames(kSettleFrames);
    ASSERT_NE(nullptr, HostLobby());

    Tap(harness, kEquipmentEntry);
    harness.Frames(kSettleFrames);
    // The cast gives null if another layer opened, which separates a missed entry from a broken
    // page.
    auto* screen = dynamic_cast<SceneLobbyEquipment*>(HostLobby()->GetLayer());
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(kEquipmentLayer, screen->GetLayerId());
    const EquipmentItemPage* page = screen->GetPage();
    ASSERT_NE(nullptr, page);
    const EquipmentTabButton* list = page->GetSubTab(page->GetSelectedSubTab());

    // Every owned item has its card, drawn where the list puts it.
    const VtRect view = page->GetListView();
    // Card rectangles are relative to the list's content. The view's origin and the scroll offset
    // move them onto the screen, and the margin applies to x alone.
    auto centre = [&](const Item& card) {
        const VtRect rect = card.GetRect();
        return VtPoint::Make(view.x + page->GetListMargin() + page->GetScrollOffset().x + rect.x + rect.width / 2,
                             view.y + page->GetScrollOffset().y + rect.y + rect.height / 2);
    };
    std::vector<int> shown;
    const Item* heroItem = nullptr;
    for (int n = 0; n < list->GetCardCount(); ++n) {
        const Item& card = *list->GetCard(n);
        // A negative sequence number marks an empty place in the bag.
        if (card.GetSeq() < 0)
            continue;
        shown.push_back(card.GetSeq());
        if (card.GetSeq() == 11)
            heroItem = &card;
        // An item's card ends in its name plate; an empty place has none.
        const double plateY =
            centre(card).y + card.GetRect().height / 2 - LobbySpriteFixtures::ShopBox(kNamePlate).height / 2;
        EXPECT_TRUE(SameColour(LobbySpriteFixtures::ShopColor(kNamePlate), harness.PixelAt(centre(card).x, plateY)))
            << "card of item " << card.GetSeq();
    }
    // The order counts too: the list shows the items as 11, 12, 13.
    EXPECT_EQ((std::vector<int>{11, 12, 13}), shown);

    // An unset and an empty variable both fall back to the local folder. The picture is written
    // before the tap, so it shows the list without a popup.
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(port::PngWriter::Write(folder + "/equipment.png", 800, 480, harness.Pixels()));

    ASSERT_NE(nullptr, heroItem);
    Tap(harness, centre(*heroItem));
    const std::vector<testsupport::PopupListing> popups = PopupInspector::List();
    // Exactly one popup must be open, which also makes index 0 valid below.
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ(kPopupItemCard, popups[0].type);
    EXPECT_EQ(11, PopupManager::GetInstance()->GetItemSeq(popups[0].handle));
    EXPECT_EQ((std::vector<int>{21, 29, 104}), popups[0].ButtonIds()) << "a hero item in mode 0: sell, upgrade, close";
}

} // namespace inventorypagehosttest
