// The pet purchase popup: the currency checks and the purchase request, the tap delay,
// select mode, the shortage box's way to the currency shop and the description scroll.

#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/store/CurrencyShop.h"
#include "tests/game/lobby/pets/PetScreenFixture.h"

namespace {

using testsupport::PopupInspector;

// Opens the popup on its own, without the collection screen, so the fixture's layer stays null and
// a frame drives only the popups. The first argument of SetupBuy picks the mode: false gives the
// buy button, true the select button. SetupInfo shows the pet with neither.
class PetPurchasePopup : public pettest::PetScreenFixture {
  protected:
    // Builds an item for pet type 3 at level 1, whose record id is (3 - 1) * 5 + 1 + 49 = 60. The
    // contents index 77 is the value the purchase request has to carry.
    static PetShopItem Item(int bluePrice, int leafPrice, const std::string& description = "A small pet.")
    {
        PetShopItem item;
        item.characterId = pettest::LevelRecord(3, 1);
        item.petType = 3;
        item.level = 1;
        item.contentsIndex = 77;
        item.bluePrice = bluePrice;
        item.leafPrice = leafPrice;
        item.description = description;
        return item;
    }
    // The ASSERT macros of gtest work only in functions that return void, so a popup that isn't
    // found is reported here and null is still returned.
    PetShopPopupBuy* Open()
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupPetShopBuy, 24, "");
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(handle, kPopupPetShopBuy);
        EXPECT_NE(nullptr, popup);
        return popup;
    }
    // Taps the footer button and lets the delay pass.
    void TapFooter(PetShopPopupBuy* popup, int button)
    {
        Frames(20);
        TapButton(popup->GetButton(button));
        // The tap itself runs two frames, one per touch phase. These twenty come to about a third
        // of a second, past the quarter second the popup waits before it acts.
        Frames(20);
    }
    static void SetPurse(int blue, int leaf)
    {
        UserDataManager::GetInstance()->SetBlue(blue);
        UserDataManager::GetInstance()->SetLeaf(leaf);
    }

    PopupHandle handle = -1;
};

TEST_F(PetPurchasePopup, BlueIsCheckedBeforeLeafAndOnlyPricedCurrenciesCount)
{
    struct Case {
        int bluePrice, leafPrice, blue, leaf;
        const char* message;
        int shortage;
    };
    // Row by row: with both currencies short, blue is named; blue at exactly its price passes, so
    // leaf is named; a zero blue price isn't checked, and 19 leaf is one too few for 20; an exact
    // purse buys; a free item buys with an empty purse.
    const Case cases[] = {
        {50, 20, 10, 10, "petshop_not_enough_blue", PetShopPopupBuy::kBlueShort},
        {50, 20, 50, 10, "petshop_not_enough_leaf", PetShopPopupBuy::kLeafShort},
        {0, 20, 0, 19, "petshop_not_enough_leaf", PetShopPopupBuy::kLeafShort},
        {50, 20, 50, 20, nullptr, PetShopPopupBuy::kNoShortage},
        {0, 0, 0, 0, nullptr, PetShopPopupBuy::kNoShortage},
    };
    // The server keeps its requests across the cases, so the wait below needs the running total: 1
    // for the fourth case, 2 for the fifth.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bluePrice) + "/" + std::to_string(c.leafPrice));
        SetPurse(c.blue, c.leaf);
        PetShopPopupBuy* popup = Open();
        popup->SetupBuy(false, Item(c.bluePrice, c.leafPrice));
        TapFooter(popup, PetShopPopupBuy::kBuyButton);
        EXPECT_EQ(c.shortage, popup->GetResult());
        const auto boxes = PopupsOfType(kPopupMessageBox);
        if (c.message) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(TextScript::GetInstance()->GetText(c.message), boxes[0].text);
        } else {
            EXPECT_TRUE(boxes.empty());
            ++sent;
            ASSERT_TRUE(server.WaitForRequests(static_cast<size_t>(sent), testsupport::kWaitLimitSeconds));
            const testsupport::FakeRequestRecord request = server.Requests().back();
            EXPECT_EQ("pet_shop_contents_buy", request.script);
            EXPECT_EQ("42", request.params.at("seq"));
            EXPECT_EQ("77", request.params.at("nContentsIDX"));
        }
        EXPECT_FALSE(popup->IsDone()) << "the popup stays open; its opener reads the reply";
        // A box left open would be counted in the next case, which expects exactly one or none.
        PopupManager::GetInstance()->CloseAll();
    }
    // The total stays at two, so none of the three shortage cases sent anything.
    EXPECT_EQ(sent, Requests("pet_shop_contents_buy"));
}

TEST_F(PetPurchasePopup, TwoTapsWithinTheDelaySendOneRequest)
{
    // A purse of 100 covers the price of 10 several times over, so a shortage can't be what holds
    // back a second request.
    SetPurse(100, 100);
    PetShopPopupBuy* popup = Open();
    popup->SetupBuy(false, Item(10, 0));
    Frames(20);
    TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
    TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
    Frames(30);
    ASSERT_TRUE(server.WaitFor("pet_shop_contents_buy", testsupport::kWaitLimitSeconds));
    // The wait ends with the first request, so these frames give a second one time to show up
    // before the count.
    Frames(10);
    EXPECT_EQ(1, Requests("pet_shop_contents_buy"));
    EXPECT_EQ(10, popup->GetPurchaseInfo().bluePrice);
    EXPECT_EQ(77, popup->GetPurchaseInfo().contentsIndex);
}

// A footer tap acts a quarter of a second later, and a second tap while it waits adds no
// action of its own.
TEST_F(PetPurchasePopup, AFooterTapActsAQuarterSecondLaterAndASecondTapMeanwhileAddsNothing)
{
    GivePet(3, 1, true);
    UserDataManager::GetInstance()->SelectPet(3);
    PetShopPopupBuy* popup = Open();
    popup->SetupBuy(true, Item(0, 0));
    Frames(20);
    TapButton(popup->GetButton(PetShopPopupBuy::kSelectButton));
    // Thirteen frames are about 0.2 s and the five further down make it 0.3 s, so the two sets of
    // checks stand on either side of the quarter second.
    Frames(13);
    EXPECT_FALSE(popup->IsDone()) << "0.2 s after the tap";
    EXPECT_NE(nullptr, UserDataManager::GetInstance()->GetSelectedPet());
    Frames(5);
    EXPECT_TRUE(popup->IsDone()) << "0.3 s after the tap";
    EXPECT_EQ(nullptr, UserDataManager::GetInstance()->GetSelectedPet());
    PopupManager::GetInstance()->CloseAll();

    SetPurse(100, 100);
    popup = Open();
    popup->SetupBuy(false, Item(10, 0));
    Frames(20);
    TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
    // Six frames put the second tap roughly a tenth of a second after the first. The thirty that
    // follow outlast a full delay counted from either tap.
    Frames(6);
    TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
    Frames(30);
    ASSERT_TRUE(server.WaitFor("pet_shop_contents_buy", testsupport::kWaitLimitSeconds));
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    Frames(10);
    EXPECT_EQ(1, Requests("pet_shop_contents_buy"));
}

TEST_F(PetPurchasePopup, SelectModeTogglesTheCompanion)
{
    GivePet(3, 1, true);
    GivePet(4, 1);
    UserDataManager::GetInstance()->SelectPet(3);
    PetShopPopupBuy* popup = Open();
    popup->SetupBuy(true, Item(0, 0));
    EXPECT_TRUE(popup->IsCompanion());
    TapFooter(popup, PetShopPopupBuy::kSelectButton);
    EXPECT_TRUE(popup->IsDone());
    EXPECT_EQ(nullptr, UserDataManager::GetInstance()->GetSelectedPet()) << "the companion was taken off";
    PopupManager::GetInstance()->CloseAll();

    // Only the pet type changes; characterId stays 60, the record of type 3. The companion still
    // becomes pet 4, so the type is what selects.
    PetShopItem other = Item(0, 0);
    other.petType = 4;
    popup = Open();
    popup->SetupBuy(true, other);
    EXPECT_FALSE(popup->IsCompanion());
    TapFooter(popup, PetShopPopupBuy::kSelectButton);
    EXPECT_TRUE(popup->IsDone());
    const PetRecord* companion = UserDataManager::GetInstance()->GetSelectedPet();
    ASSERT_NE(nullptr, companion);
    EXPECT_EQ(4, companion->petType);
    EXPECT_EQ(0, Requests("pet_shop_contents_buy"));
}

TEST_F(PetPurchasePopup, ShortageBoxOpensTheCurrencyShopTab)
{
    struct Case {
        int bluePrice, leafPrice, tab;
    };
    // Missing blue leads to tab 2 and missing leaf to tab 1. As the tabs differ, the second case
    // can't pass on the tab the first one left behind.
    for (const Case& c : {Case{50, 0, 2}, Case{0, 50, 1}}) {
        SetPurse(0, 0);
        PetShopPopupBuy* popup = Open();
        popup->SetupBuy(false, Item(c.bluePrice, c.leafPrice));
        TapFooter(popup, PetShopPopupBuy::kBuyButton);
        const auto boxes = PopupsOfType(kPopupMessageBox);
        ASSERT_EQ(1u, boxes.size());
        // Button 11 of the box leads on to the shop. One frame later the popup is done and its
        // shortage result is cleared.
        ASSERT_TRUE(PopupInspector::ClickButton(boxes[0].handle, 11));
        Frame();
        EXPECT_EQ(c.tab, CurrencyShop::GetTab());
        EXPECT_EQ(22, MoneyManager::GetInstance()->GetLobbyStartLayer());
        EXPECT_TRUE(popup->IsDone());
        EXPECT_EQ(PetShopPopupBuy::kNoShortage, popup->GetResult());
        EXPECT_TRUE(PopupsOfType(kPopupMessageBox).empty());
        PopupManager::GetInstance()->CloseAll();
        // The manager outlives the popup, so without this reset the second case would find 22
        // already there.
        MoneyManager::GetInstance()->SetLobbyStartLayer(0);
    }
}

TEST_F(PetPurchasePopup, OnlyATallDescriptionScrolls)
{
    PetShopPopupBuy* popup = Open();
    popup->SetupInfo(Item(0, 0, "Short."));
    EXPECT_FALSE(popup->HasDescriptionScroll());
    EXPECT_EQ(nullptr, popup->GetButton(PetShopPopupBuy::kBuyButton));
    EXPECT_EQ(nullptr, popup->GetButton(PetShopPopupBuy::kSelectButton));
    std::string tall;
    for (int line = 0; line < 30; ++line)
        tall += "A line of the pet's long story.\n";
    popup->SetupInfo(Item(0, 0, tall));
    EXPECT_TRUE(popup->HasDescriptionScroll());
    // No check follows: these frames update and draw the popup with its scroll in place.
    Frames(20);
}

} // namespace
