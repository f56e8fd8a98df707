/*
 * Drives one purchase of a blue product from the tap in the shop to the number drawn in the money
 * bar. The server's answers are scripted first, then the shop is shown and its first row
 * confirmed, and frames run until the success popup appears. Only then are the traces checked: one
 * registration, one consumed purchase, one report to the game server, the player's stored amount
 * and the bar's pixels.
 */
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/MoneyManager.h"
#include "port/core/Settings.h"
#include "tests/game/store/CurrencyShopFixture.h"
#include "tests/support/net/BillingServer.h"
#include "tests/support/render/MoneyBarText.h"

#include <json/json.h>

namespace {

using namespace store_test;
using testsupport::BillingServer;

class StorePurchaseRoad : public CurrencyShopFixture {
  protected:
    // The last check reads the bar from the rendered surface, so this fixture asks for readable
    // pixels.
    StorePurchaseRoad() : CurrencyShopFixture(OfferTestBed::Pixels::Read) {}
};

// A tap on a blue product of the store: the shop, the reporter, the publisher network and
// bridge, the billing flow against the game server's billing scripts, the billing library
// and the sandbox store, then the purchase report; the bar shows the new blue amount.
TEST_F(StorePurchaseRoad, ATapOnABlueProductEndsWithTheNewBlueAmountInTheBar)
{
    port::Settings::Set("store_mode", "sandbox");
    BillingServer billing(bed.Server());
    Json::Value gameData;
    gameData["blue"] = 150;
    billing.SetGameData(gameData);
    StoreProduct pack;
    pack.idx = 100;
    pack.productId = "pack_100";
    Reporter()->AddStoreProduct(pack);
    Product blue = Make(100, 1, 50);
    blue.won = 1100;
    // Queued before the tap, because the report goes out while the frames below are running.
    bed.Server().QueueReply("salesbuyresult", GameServerFake::SalesBuyResultReply(1, "", 100, OfferTestBed::kLeaf, 150,
                                                                                  OfferTestBed::kSoul));
    ShowWith(2, {blue}, 1);
    ASSERT_EQ((std::vector<int>{100}), Indexes(shop->GetVisibleList()));
    ASSERT_TRUE(shop->GetVisibleList()[0]->storePaid);

    ConfirmFirstRow();
    // The shop is updated by hand on each pass; if the success text never becomes the newest
    // popup, the test stops here.
    ASSERT_TRUE(bed.FramesUntil([this] {
        shop->Update();
        const auto message = OfferTestBed::Newest(kPopupMessageBox);
        return message && message->text == OfferTestBed::Text("bls_purchase_successed");
    }));

    const std::vector<std::string> registered = billing.BodiesOf(BillingServer::kRegister);
    ASSERT_EQ(1u, registered.size());
    EXPECT_NE(std::string::npos, registered[0].find("\"pack_100\"")) << registered[0];
    EXPECT_EQ(1u, billing.Consumed().size());
    const auto reports = bed.RequestsOf("salesbuyresult");
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("100", reports[0].params.at("salesidx"));
    EXPECT_EQ("1", reports[0].params.at("salestype"));
    EXPECT_EQ("1", reports[0].params.at("buypayment"));
    EXPECT_NE(std::string::npos, reports[0].params.at("receipt").find("\"blue\" : 150")) << "the game data";
    EXPECT_EQ(150, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    // Built after the amount has changed, so the pixels read next show 150.
    MoneyManager::GetInstance()->BuildButtons();
    EXPECT_EQ("150", testsupport::MoneyBarText::Read(bed.Env().Gl(), 2));
}

} // namespace
