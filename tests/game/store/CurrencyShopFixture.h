#pragma once
// What the currency shop's tests stand on: the purchase test bed with the shop's sheet, a
// shop opened on a product list, its rows placed by a drawing, and taps on them.

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/events/PopupPaymentMethodSelect.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PurchaseResultReporter.h"
#include "tests/game/store/ReporterAccess.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/OfferTestBed.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/sprites/ShopSpriteFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace store_test {

using testsupport::GameServerFake;
using testsupport::OfferTestBed;
using testsupport::PopupInspector;
using testsupport::ShopSpriteFixtures;
using Product = GameServerFake::ShopProduct;

constexpr const char* kListScript = "blueleafshopinformation";

inline Product Make(int idx, int salesType, int basic = 100, int bonus = 0, const std::string& eventText = "")
{
    Product product;
    product.idx = idx;
    product.salesType = salesType;
    product.basic = basic;
    product.bonus = bonus;
    product.eventText = eventText;
    return product;
}

inline std::vector<int> Indexes(const std::vector<CurrencyProduct*>& products)
{
    std::vector<int> indexes;
    for (const CurrencyProduct* product : products)
        indexes.push_back(product->idx);
    return indexes;
}

// "L99 B200 S100": kind letter and idx of each shown product.
inline std::string Shown(const std::vector<CurrencyProduct*>& products)
{
    std::string text;
    for (const CurrencyProduct* product : products)
        text += std::string(text.empty() ? "" : " ") + "LBS"[product->salesType] + std::to_string(product->idx);
    return text;
}

// Payment method 0 as store code 30 prepares it; 1 through the method popup's button 122.
inline void UsePaymentMethod(int method)
{
    Reporter()->ClosePaymentSelect();
    if (method == 0) {
        Reporter()->BeginPayment();
        return;
    }
    PopupManager* popups = PopupManager::GetInstance();
    const int handle = popups->OpenPopup(kPopupPaymentMethodSelect, 24, "");
    popups->AddButton(handle, 122);
    PopupInspector::ClickButton(handle, 122);
    Reporter()->UpdatePaymentSelect();
}

class CurrencyShopFixture : public ::testing::Test {
  protected:
    explicit CurrencyShopFixture(OfferTestBed::Pixels pixels = OfferTestBed::Pixels::Unread) : bed({}, pixels) {}

    void SetUp() override
    {
        CurrencyShop::SetTab(1);
        ASSERT_TRUE(ShopSpriteFixtures::Write(bed.Env().Bundle()));
    }
    void TearDown() override { CurrencyShop::SetTab(0); }

    // Opens the shop and runs frames until its list reply has been taken.
    void OpenWithReply(const testsupport::XmlReply& reply, const testsupport::FakeReplyOptions& options = {})
    {
        bed.Server().QueueReply(kListScript, reply, options);
        shop = std::make_unique<CurrencyShop>(false);
        ASSERT_TRUE(bed.FramesUntil([this] {
            shop->Update();
            return shop->GetState() > CurrencyShop::kWaitList;
        }));
    }
    void OpenWith(const std::vector<Product>& products, int goldPayment)
    {
        OpenWithReply(GameServerFake::ProductListReply(products, goldPayment));
    }
    // Opens the shop on the tab until it is shown, and draws it once, which places its rows.
    void ShowWith(int tab, const std::vector<Product>& products, int goldPayment = 0)
    {
        CurrencyShop::SetTab(tab);
        OpenWith(products, goldPayment);
        ASSERT_TRUE(bed.FramesUntil([this] {
            shop->Update();
            return shop->GetState() == CurrencyShop::kShown;
        }));
        DrawShop();
    }
    void DrawShop()
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        shop->Draw();
    }
    bool RunUntilClosed()
    {
        return bed.FramesUntil([this] {
            shop->Update();
            return shop->IsClosed();
        });
    }
    // A press at `from` that moves to `to` and ends there, then the shop's frame.
    void Stroke(VtPoint from, VtPoint to)
    {
        bed.Env().Touch(testsupport::LobbyTestEnvironment::kBegan, from);
        shop->Touch();
        if (to.x != from.x || to.y != from.y) {
            bed.Env().Touch(testsupport::LobbyTestEnvironment::kMoved, to);
            shop->Touch();
        }
        bed.Env().Touch(testsupport::LobbyTestEnvironment::kEnded, to);
        shop->Touch();
        shop->Update();
    }
    void Tap(double x, double y) { Stroke(VtPoint::Make(x, y), VtPoint::Make(x, y)); }
    // Taps the first row and presses OK in its confirmation.
    void ConfirmFirstRow()
    {
        Tap(RowCentre(0), kRowY);
        const auto confirmation = OfferTestBed::Newest(kPopupMessageBox);
        ASSERT_TRUE(confirmation);
        ASSERT_TRUE(PopupInspector::ClickButton(confirmation->handle, 11));
        shop->Update();
    }
    // The text of the newest message box or confirmation; empty when none is open.
    static std::string NewestBoxText()
    {
        const auto box = OfferTestBed::Newest(kPopupMessageBox);
        return box ? box->text : "";
    }
    // Answers the newest message box or confirmation as a player would: cancel, else OK.
    void DismissBox()
    {
        const auto box = OfferTestBed::Newest(kPopupMessageBox);
        if (!box)
            return;
        const std::vector<int> ids = box->ButtonIds();
        const bool cancel = std::find(ids.begin(), ids.end(), 104) != ids.end();
        PopupInspector::ClickButton(box->handle, cancel ? 104 : 11);
        shop->Update();
    }

    // Rows of the fixture: the list area runs from x 70 to 730, rows are 280 wide and centred
    // on y 270, so the third row's centre (770) lies beyond the list's right edge.
    static constexpr double kRowY = 270;
    static double RowCentre(int row) { return 210 + 280 * row; }

    OfferTestBed bed;
    std::unique_ptr<CurrencyShop> shop;
};

} // namespace store_test
