#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/game/store/CurrencyShopFixture.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/render/NumberGlyphs.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <algorithm>

#include <cstdio>
#include <vector>

// The suite carries the class's name; the named namespace keeps the two apart.
namespace currency_shop_test {

using namespace store_test;
using testsupport::GameServerFake;
using testsupport::OfferTestBed;
using testsupport::PopupInspector;
using testsupport::ShopSpriteFixtures;

class CurrencyShop : public CurrencyShopFixture {};

class CurrencyShopDrawing : public CurrencyShopFixture {
  protected:
    CurrencyShopDrawing() : CurrencyShopFixture(OfferTestBed::Pixels::Read) {}
};

// Leaf is always bought in the store, blue only with the gold flag, soul always with leaf.
TEST_F(CurrencyShop, TheGoldFlagDecidesWhetherBlueIsPaidInTheStore)
{
    for (int gold : {0, 1}) {
        OpenWith({Make(1, 0, 100, 10), Make(2, 1, 50, 0), Make(3, 2, 0, 5)}, gold);
        const auto& products = ::CurrencyShop::GetProducts();
        ASSERT_EQ(3u, products.size()) << gold;
        EXPECT_TRUE(products[0]->storePaid) << gold;
        EXPECT_EQ(gold != 0, products[1]->storePaid) << gold;
        EXPECT_FALSE(products[2]->storePaid) << gold;
        EXPECT_EQ(10, products[0]->bonusPercent);
        EXPECT_EQ(0, products[2]->bonusPercent) << "basic 0 gives no percentage";
    }
}

TEST_F(CurrencyShop, TheRequestAsksForTheUserAndTypeZero)
{
    OpenWith({Make(1, 0, 100, 10)}, 0);
    const auto requests = bed.RequestsOf(kListScript);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(std::to_string(OfferTestBed::kUserSeq), requests[0].params.at("seq"));
    EXPECT_EQ("0", requests[0].params.at("type"));
    EXPECT_EQ(0, UserDataManager::GetInstance()->GetShopRequestType());
}

// Method 0 hides idx above 100, method 1 idx below 100; on tab 2 a blue product is shown
// from idx 200 on without the gold flag, whatever the method, and up to 200 with it.
TEST_F(CurrencyShop, RefreshListFollowsTabPaymentMethodIndexAndGoldFlag)
{
    std::vector<Product> products;
    for (int salesType : {0, 1, 2})
        for (int idx : {99, 100, 101, 199, 200, 250})
            products.push_back(Make(idx, salesType));
    const std::string all1 = "L100 L101 L199 L200 L250 B100 B101 B199 B200 B250 S100 S101 S199 S200 S250";
    struct Case {
        int tab;
        int method;
        int gold;
        std::string shown;
    };
    const Case cases[] = {
        {0, 0, 0, "L99 L100 B99 B100 S99 S100"},
        {0, 0, 1, "L99 L100 B99 B100 S99 S100"},
        {0, 1, 0, all1},
        {0, 1, 1, all1},
        {1, 0, 0, "L99 L100"},
        {1, 0, 1, "L99 L100"},
        {1, 1, 0, "L100 L101 L199 L200 L250"},
        {1, 1, 1, "L100 L101 L199 L200 L250"},
        {2, 0, 0, "B200 B250"},
        {2, 0, 1, "B99 B100"},
        {2, 1, 0, "B200 B250"},
        {2, 1, 1, "B100 B101 B199 B200"},
        {3, 0, 0, "S99 S100"},
        {3, 0, 1, "S99 S100"},
        {3, 1, 0, "S100 S101 S199 S200 S250"},
        {3, 1, 1, "S100 S101 S199 S200 S250"},
        {4, 0, 0, ""},
        {4, 1, 1, ""},
    };
    for (int gold : {0, 1}) {
        OpenWith(products, gold);
        for (const Case& c : cases) {
            if (c.gold != gold)
                continue;
            UsePaymentMethod(c.method);
            ASSERT_EQ(c.method, Reporter()->GetPaymentMethod());
            ::CurrencyShop::SetTab(c.tab);
            shop->RefreshList();
            EXPECT_EQ(c.shown, Shown(shop->GetVisibleList()))
                << "tab " << c.tab << " method " << c.method << " gold " << c.gold;
        }
    }
}

TEST_F(CurrencyShop, AnEventTextIsKeptInThePlayersLanguage)
{
    OpenWith({Make(1, 0, 100, 10, "Double bonus today")}, 0);
    ASSERT_EQ(1u, ::CurrencyShop::GetProducts().size());
    EXPECT_EQ("Double bonus today", ::CurrencyShop::GetProducts()[0]->eventText);
}

// A failed or unreadable list closes the shop and leaves the server error for the next screen;
// the products of an earlier list are not half replaced.
TEST_F(CurrencyShop, ABadListClosesTheShopWithTheServerErrorPending)
{
    testsupport::XmlReply missingBonus;
    missingBonus.Row(
        "data", {{"idx", "1"}, {"salestype", "0"}, {"itemtype", "0"}, {"dollar", "1"}, {"won", "1"}, {"basic", "1"}});
    struct Case {
        const char* name;
        testsupport::XmlReply reply;
        testsupport::FakeReplyOptions::Key key;
    };
    const Case cases[] = {{"other key", GameServerFake::ProductListReply({Make(1, 0, 1, 0)}, 0),
                           testsupport::FakeReplyOptions::Key::Other},
                          {"no bonus", missingBonus, testsupport::FakeReplyOptions::Key::Current}};
    for (const Case& c : cases) {
        PopupManager::GetInstance()->SetServerErrorPending(false);
        testsupport::FakeReplyOptions options;
        options.key = c.key;
        options.otherKey = "another key";
        OpenWithReply(c.reply, options);
        EXPECT_TRUE(RunUntilClosed()) << c.name;
        EXPECT_TRUE(PopupManager::GetInstance()->IsServerErrorPending()) << c.name;
        EXPECT_TRUE(::CurrencyShop::GetProducts().empty()) << c.name;
    }
}

TEST_F(CurrencyShop, TheDestructorClearsOnlyThePresentTarget)
{
    SocialUser* target = reinterpret_cast<SocialUser*>(&bed);
    ::CurrencyShop::s_presentTarget = target;
    ::CurrencyShop::SetTab(3);
    shop = std::make_unique<::CurrencyShop>(false);
    shop.reset();
    EXPECT_EQ(nullptr, ::CurrencyShop::s_presentTarget);
    EXPECT_EQ(3, ::CurrencyShop::GetTab());
}

// Only a row drawn with its centre inside the list takes a tap; the third row is drawn,
// faded, beyond the list's edge and takes none. A touch on the list but on no row opens nothing.
TEST_F(CurrencyShop, OnlyRowsWithTheirCentreInTheListTakeTaps)
{
    ShowWith(1, {Make(1, 0), Make(2, 0), Make(3, 0)});
    const auto& rows = shop->GetVisibleList();
    ASSERT_EQ((std::vector<int>{1, 2, 3}), Indexes(rows));
    EXPECT_TRUE(rows[0]->rowVisible);
    EXPECT_TRUE(rows[1]->rowVisible);
    EXPECT_FALSE(rows[2]->rowVisible);

    Tap(700, kRowY);
    Tap(RowCentre(1), 120);
    EXPECT_EQ("", NewestBoxText()) << "the faded row and the list above the rows open nothing";

    Tap(RowCentre(1), kRowY);
    EXPECT_NE("", NewestBoxText());
    EXPECT_NE(std::string::npos, NewestBoxText().find("|100|")) << NewestBoxText();
}

// A press that moves by exactly 10 points is still a tap; one more point makes it a drag.
TEST_F(CurrencyShop, ADragStartsBeyondTenPoints)
{
    ShowWith(1, {Make(1, 0), Make(2, 0)});
    const struct {
        double move;
        bool opens;
    } cases[] = {{10, true}, {-10, true}, {11, false}, {-11, false}};
    for (const auto& c : cases) {
        DismissBox();
        Stroke(VtPoint::Make(RowCentre(0), kRowY), VtPoint::Make(RowCentre(0) + c.move, kRowY));
        EXPECT_EQ(c.opens, OfferTestBed::Newest(kPopupMessageBox).has_value()) << c.move;
    }
}

// The confirmation: the kind's texts and amounts, the price line of the payment, the friend
// of a present and the event text, in this order.
TEST_F(CurrencyShop, TheConfirmationNamesTheProductThePriceTheFriendAndTheEvent)
{
    SocialUser friendUser;
    std::snprintf(friendUser.m_szNickname, sizeof(friendUser.m_szNickname), "Mina");
    const std::string leafHead = "Buy leaf|leaf got|100|leaf bonus|10|Total|110|Price";
    struct Case {
        const char* name;
        int tab;
        int gold;
        int method;
        Product product;
        bool present;
        std::string expected;
    };
    Product soul = Make(5, 2, 3, 0);
    soul.price = 8;
    Product blueForLeaf = Make(250, 1, 40, 4, "Sale");
    blueForLeaf.price = 20;
    const Case cases[] = {
        {"store, dollars", 1, 0, 0, Make(7, 0, 100, 10), false, leafHead + "/USD 1.99"},
        {"store, method 1", 1, 0, 1, Make(107, 0, 100, 10), false, leafHead + "/CAY 199"},
        {"present with event", 1, 0, 0, Make(7, 0, 100, 10, "Today only"), true,
         leafHead + "/USD 1.99\nTo : Mina\r\nToday only"},
        {"soul for leaf", 3, 0, 0, soul, false, "Buy soul|soul got|3|soul bonus|0|Total|3|Price/8 leaf"},
        {"blue for leaf", 2, 0, 0, blueForLeaf, false,
         "Buy blue|blue got|40|blue bonus|4|Total|44|Price/20 leaf\r\nSale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::CurrencyShop::s_presentTarget = c.present ? &friendUser : nullptr;
        ShowWith(c.tab, {c.product}, c.gold);
        if (c.method == 1) {
            UsePaymentMethod(1);
            shop->RefreshList();
            DrawShop();
        }
        Tap(RowCentre(0), kRowY);
        EXPECT_EQ(c.expected, NewestBoxText());
        shop.reset();
    }
}

// Not enough leaf: the blue product's text or the general one; OK offers leaf instead
// (tab 1, no present) and lists the leaf products once billing is ready.
TEST_F(CurrencyShop, NotEnoughLeafOffersTheLeafTab)
{
    SocialUser friendUser;
    struct Case {
        int tab;
        Product product;
        const char* key;
    };
    Product blue = Make(250, 1);
    blue.price = OfferTestBed::kLeaf + 1;
    Product soul = Make(6, 2);
    soul.price = OfferTestBed::kLeaf + 1;
    const Case cases[] = {{2, blue, "purchase_coin_fail"}, {3, soul, "serv_msg_002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Reporter()->ClosePaymentSelect();
        ::CurrencyShop::s_presentTarget = &friendUser;
        ShowWith(c.tab, {c.product, Make(9, 0)});
        ConfirmFirstRow();
        const auto shortage = OfferTestBed::Newest(kPopupMessageBox);
        ASSERT_TRUE(shortage);
        EXPECT_EQ(OfferTestBed::Text(c.key), shortage->text);
        EXPECT_TRUE(bed.RequestsOf("salesbuyresult").empty());

        ASSERT_TRUE(PopupInspector::ClickButton(shortage->handle, 11));
        shop->Update();
        EXPECT_EQ(1, ::CurrencyShop::GetTab());
        EXPECT_EQ(nullptr, ::CurrencyShop::s_presentTarget);
        EXPECT_EQ((std::vector<int>{9}), Indexes(shop->GetVisibleList()));
        shop.reset();
    }
}

// Read back: the background, whole rows inside the list, the row beyond the edge faded and
// cut at the list's edge, and the top bar at the corner.
TEST_F(CurrencyShopDrawing, TheShopDrawsItsRowsClippedToTheList)
{
    ShowWith(1, {Make(1, 0), Make(2, 0), Make(3, 0)});
    const testsupport::BoxColor back = ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kBackground).color;
    const testsupport::BoxColor row = ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kRow).color;
    const testsupport::BoxColor bar = testsupport::LobbySpriteFixtures::BackColor();
    auto at = [this](double x, double y) { return bed.Env().PixelAt(x, y); };
    auto rgba = [](testsupport::BoxColor c) { return testsupport::Rgba{c.r, c.g, c.b, 255}; };
    using testsupport::InkRow;
    EXPECT_TRUE(InkRow::Near(rgba(back), at(60, 300))) << "left of the list";
    EXPECT_TRUE(InkRow::Near(rgba(row), at(75, 300))) << "the first row's left end";
    EXPECT_TRUE(InkRow::Near(rgba(row), at(RowCentre(1) - 120, 300)));
    EXPECT_TRUE(InkRow::Near(rgba(back), at(740, 300))) << "the third row is cut at the list's edge";
    const double alpha = 1.0 - (RowCentre(2) - 730) / 140.0;
    const testsupport::Rgba faded = at(700, 300);
    EXPECT_NEAR(row.r * alpha + back.r * (1 - alpha), faded.r, 3);
    EXPECT_NEAR(row.g * alpha + back.g * (1 - alpha), faded.g, 3);
    EXPECT_TRUE(InkRow::Near(rgba(bar), at(5, 5))) << "the top bar";
    EXPECT_TRUE(InkRow::Near({255, 255, 255, 255}, at(400, 460))) << "below the background";
}

// A store price reads dollars, the point and two cents after the dollar mark, mark and amount
// centred together on the price plate; a bonus amount stands on the left half of its badge.
// The first row is centred at (210, 270): its price plate at (210, 335), its badge at its centre.
TEST_F(CurrencyShopDrawing, AStorePriceShowsItsCentsAfterTheMarkCentredAndTheBonusOnItsBadge)
{
    using testsupport::FindColour;
    using testsupport::UiSpriteFixtures;
    constexpr int kFont = 0;
    constexpr int kPoint = 16;
    // The digits shown; the point's one inked column can blend away between pixels.
    const struct {
        int cents;
        std::vector<int> digits;
    } cases[] = {
        {405, {0, 4, 5}},
        {1203, {0, 1, 2, 3}},
        {99, {0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        Product product = Make(1, 0, 100, 10);
        product.price = c.cents;
        UsePaymentMethod(0);
        ShowWith(1, {product});
        const int plateX = 130, plateY = 315, plateWidth = 160, plateHeight = 40;
        std::vector<int> digits =
            testsupport::FindNumberGlyphs(bed.Env().Gl(), kFont, plateX, plateY, plateWidth, plateHeight);
        digits.erase(std::remove(digits.begin(), digits.end(), kPoint), digits.end());
        EXPECT_EQ(c.digits, digits);
        const testsupport::ColourArea mark = FindColour(bed.Env().Gl(), plateX, plateY, plateWidth, plateHeight,
                                                        ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kDollar).color);
        ASSERT_GT(mark.count, 0) << "the dollar mark";
        int amountLeft = plateX + plateWidth;
        int amountRight = plateX;
        for (int glyph : c.digits) {
            const testsupport::ColourArea ink = FindColour(bed.Env().Gl(), plateX, plateY, plateWidth, plateHeight,
                                                           UiSpriteFixtures::GlyphColor(kFont, glyph));
            if (ink.count == 0)
                continue;
            amountLeft = std::min(amountLeft, ink.bounds.left);
            amountRight = std::max(amountRight, ink.bounds.right);
        }
        EXPECT_LT(mark.bounds.right, amountLeft) << "the mark before the amount";
        EXPECT_NEAR(RowCentre(0), (mark.bounds.left + amountRight) / 2.0, 3.0) << "mark and amount centred";

        const int badgeX = 180, badgeY = 258, badgeWidth = 60, badgeHeight = 24;
        EXPECT_GT(FindColour(bed.Env().Gl(), badgeX, badgeY, badgeWidth, badgeHeight,
                             ShopSpriteFixtures::BoxOf(ShopSpriteFixtures::kBonus).color)
                      .count,
                  0)
            << "the badge";
        EXPECT_EQ((std::vector<int>{0, 1}),
                  testsupport::FindNumberGlyphs(bed.Env().Gl(), kFont, badgeX, badgeY, badgeWidth / 2, badgeHeight))
            << "10 on the badge's left half";
        shop.reset();
    }
}

} // namespace currency_shop_test
