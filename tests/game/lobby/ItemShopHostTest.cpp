/*
 * Runs the whole program through its scene host, from the home screen to a purchase in the item
 * shop, with a fake server answering. Player state, item tables and shop contents are laid down
 * before the host starts, because the screens read them on the way. Each tap is aimed from the
 * live layout and followed by frames that let the screen settle. The purchase is then checked in
 * the order the player sees it: the item in the bag, the turning wheel, the re-roll popup.
 */
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "port/core/Settings.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/app/SceneHostHarness.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/tables/ItemShopContentsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace itemshophosttest {

using testsupport::LobbySpriteFixtures;
using testsupport::PopupInspector;

// Frames run after each step of navigation before its result is looked up.
constexpr int kSettleFrames = 40;
// The tap on the entry aims at its middle: the corner is 400 - 50 = 350 across and 240 - 176 = 64
// down, and half of this picture's size is added to each.
constexpr int kShopEntryPicture = 2;
// The number the server gives the bought item, and the key by which the test finds it in the bag
// afterwards.
constexpr int kNewSeq = 900;

SceneLobby* HostLobby()
{
    // Null while another kind of scene is current, so the caller asserts on it before going
    // further.
    return dynamic_cast<SceneLobby*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The whole program, from the home screen's shop entry to a bought item and its re-roll popup.
TEST(ItemShopTx, HostBuysItem)
{
    testsupport::SceneHostHarness harness;
    testsupport::LobbyTestEnvironment::PrepareGameFiles(harness.Bundle());
    testsupport::FakeServer server;
    UserDataManager* player = UserDataManager::GetInstance();
    // The shop entry stands by army unit 1 in the camp.
    testsupport::PlayerStateBuilder().Values().Army(1, true, 1, 3, 0);
    player->GetInventory(0)->capacity = 10;
    player->SetBlue(1000);
    // Kind 0 and index 1 match byItemType and shItemIndex in the reply, so the bought item has a
    // table entry.
    ItemProperty property;
    property.kind = 0;
    property.index = 1;
    property.baseStat = 40;
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
    std::string error;
    ASSERT_TRUE(testsupport::ItemShopContentsFile()
                    .Add(testsupport::ItemShopContentsFile::Row(11, 0, 1))
                    .WriteInto(player->GetSaveFolderPath(), &error))
        << error;
    // The reply carries balances, not prices: blue goes from 1000 to the 900 named here, while the
    // leaf count is sent back as it stands. Queued early, it waits under its script name until the
    // purchase asks for it.
    server.QueueReply("item_shop_contents_buy", testsupport::XmlReply()
                                                    .Int("bySuccess", 1)
                                                    .Int("nItemDBSeq", kNewSeq)
                                                    .Int("byItemType", 0)
                                                    .Int("shItemIndex", 1)
                                                    .Int("byItemGrade", 1)
                                                    .Int("byOptionType1", 1)
                                                    .Int("byOptionType2", 0)
                                                    .Int("shOptionValue1", 7)
                                                    .Int("nMyBlue", 900)
                                                    .Int("nMyLeaf", player->GetPlayerValues()->leaf));

    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    RXProjectSceneMain::ChangeScene(kLobbyScene);
    harness.Frames(kSettleFrames);
    ASSERT_NE(nullptr, HostLobby());

    // Home screen: the shop entry, then the item shop category.
    harness.TapAcrossFrames(400 - 50 + LobbySpriteFixtures::SymbolWidth(kShopEntryPicture) / 2.0,
                            240 - 176 + LobbySpriteFixtures::SymbolHeight(kShopEntryPicture) / 2.0);
    harness.Frames(kSettleFrames);
    auto* shop = dynamic_cast<SceneLobbyLayerShop*>(HostLobby()->GetLayer());
    ASSERT_NE(nullptr, shop);
    const VtPoint category = Centre(shop->GetCategoryButton(SceneLobbyLayerShop::kItemShop)->GetRect());
    harness.TapAcrossFrames(category.x, category.y);
    harness.Frames(kSettleFrames);
    ASSERT_NE(nullptr, shop->GetItemShop());
    EquipmentShop* page = shop->GetItemShop()->GetPage();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(page->IsReady());

    // The game server answers the purchase.
    port::Settings::Set("http_header_timeout", "1");
    // Switched only once the shop page is ready, so the purchase is the request that meets this
    // server.
    testsupport::SceneHostHarness::UseOnlyGameServer(server.GameBase());
    testsupport::SetOwnSocialUser("p5150", -1);
    player->SetUserSeq(5150);

    // A card, then its blue buy button.
    const VtRect card = page->GetSubTab(0)->GetCard(0)->GetRect();
    // The card's rectangle is relative to the grid's content. The screen point adds the view's
    // corner, then the side margin across and the scroll position down, then half the card's size.
    const VtRect view = page->GetGridView();
    harness.TapAcrossFrames(view.x + page->GetGridMargin() + card.x + card.width / 2,
                            view.y + page->GetScrollPosition().y + card.y + card.height / 2);
    harness.Frames(kSettleFrames);
    const std::optional<testsupport::PopupListing> purchase = PopupInspector::Find(page->GetPurchasePopup());
    ASSERT_TRUE(purchase);
    // 117 is the id of the blue buy button inside the popup.
    const VtPoint buy = Centre(purchase->ButtonRect(117));
    harness.TapAcrossFrames(buy.x, buy.y);
    // The option popup's handle is -1 until the reply has been handled. It is set while the wheel
    // still turns, so the handle alone does not mean that the popup can be seen.
    ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return page->GetOptionPopup() != -1; }, [&] { harness.Frame(); }));

    // The item lands in the bag and the wheel turns, then the re-roll popup shows.
    const ItemData* item = player->FindItemBySeq(kNewSeq);
    ASSERT_NE(nullptr, item);
    // The reply's byItemGrade of 1 is kept as grade 2, one higher.
    EXPECT_EQ(2, item->grade);
    EXPECT_EQ(900, player->GetPlayerValues()->blue);
    EXPECT_TRUE(page->IsRouletteShowing());
    // The bound of 1200 frames turns a wheel that never stops into a failed check instead of an
    // endless loop.
    for (int frames = 0; page->IsRouletteShowing() && frames < 1200; ++frames)
        harness.Frame();
    EXPECT_FALSE(page->IsRouletteShowing());
    // The popup is looked up after the wheel has gone and two more frames have run, since only
    // then must it be visible.
    harness.Frames(2);
    const std::optional<testsupport::PopupListing> reroll = PopupInspector::Find(page->GetOptionPopup());
    ASSERT_TRUE(reroll);
    EXPECT_TRUE(reroll->visible);
    EXPECT_EQ(kPopupItemOptionReload, reroll->type);

    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(port::PngWriter::Write(folder + "/item-shop.png", 800, 480, harness.Pixels()));
}

} // namespace itemshophosttest
