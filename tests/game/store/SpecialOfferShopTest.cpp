// The special-offer pet shop on the loopback game server: the offer file (listing, damage),
// taps and drags on the row, the close corner, the purchase popup it opens, the purchase
// reply (its own id only) and the purchase applied on the device, the tutorial, and the
// drawn row read back from the offscreen screen.

#include "game/store/SpecialOfferShop.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/store/CurrencyShop.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/PetShopSpriteFixtures.h"
#include "tests/support/sprites/PetSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/SpecialOfferTableFile.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PetShopSpriteFixtures;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::SpecialOfferFileRow;
using testsupport::SpecialOfferTableFile;
using testsupport::XmlReply;

constexpr int kPetTypes = 8;
constexpr int kTutorialCategory = ::SpecialOfferShop::kTutorialCategory;
// The fixture panel (700 x 360) under the 40-point top bar of an 800 x 480 screen.
constexpr double kCentreX = 400, kCentreY = 260;
// The panel's left edge is 400 - 350 = 50, and the list starts 20 further in, at 70.
constexpr double kListX = kCentreX - 350 + 20;
constexpr double kRowY = kCentreY + 25;

// The level record id of pet type t at level L.
int LevelRecord(int petType, int level)
{
    // Five consecutive ids per type, so types never overlap: type 1 has 50 to 54, type 2 has 55 to
    // 59. The offer file uses other character indexes (103 for type 3, where this gives 61 - 1 =
    // 60), which lets a test tell which source an id came from.
    return petType * 5 + level + 44;
}

// The centre of row i of the row, unscrolled.
VtPoint RowCentre(int i)
{
    return VtPoint::Make(kListX + PetShopSpriteFixtures::kRowWidth / 2.0 + i * PetShopSpriteFixtures::kRowWidth, kRowY);
}

// A success reply for a level 1 pet. The blue and leaf arguments are the amounts left after the
// purchase, not its price.
XmlReply Bought(int petType, int blue, int leaf)
{
    return XmlReply()
        .Int("bySuccess", 1)
        .Text("szMessage", "")
        .Int("nItemSeq", 900)
        .Int("shCharacterIDX", LevelRecord(petType, 1))
        .Int("byPetType", petType)
        .Int("byPetLevel", 1)
        .Int("nMyBlue", blue)
        .Int("nMyLeaf", leaf);
}

// Well-formed XML that even carries the success flag, but under a "client" root. The shop has to
// turn it down for its root, not for a missing field.
std::string NoServerRoot()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><client><bySuccess>1</bySuccess></client>";
}

// Runs a shop against a loopback server with the pictures, texts, pets and purse it needs. Tests
// write an offer file, call Open, and then drive the shop with Tap and Frame; nothing moves on
// between calls unless frames are run.
class ShopFixture : public ::testing::Test {
  protected:
    explicit ShopFixture(LobbyTestEnvironment::Pixels pixels = LobbyTestEnvironment::Pixels::Unread) : env(pixels) {}

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::PetSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(PetShopSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("serv_msg_000", "The purchase is kept on this device.")
            .Add("petshop_sold_out", "This offer has ended.")
            .Add("petshop_not_enough_blue", "Short of blue for this pet.")
            .Add("petshop_not_enough_leaf", "Short of leaf for this pet.")
            .Write(env.Bundle(), "string_en.xml");
        // The text table must be in the bundle before this load, as the tests compare popup texts
        // with these entries.
        TextScript::GetInstance()->Load(0);
        port::Settings::Set("http_header_timeout", "2");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        testsupport::SetOwnSocialUser("shopper", -1);
        Player()->SetUserSeq(42);
        // The player is a shared object, so pets and purse are set anew here rather than taken
        // from whichever test ran before.
        Player()->ClearPets();
        SetPurse(500, 500);
        AddPetTable();
        // The pet-shop guide has been shown; the tutorial test starts it afresh.
        TutorialManager::GetInstance()->SetShownFlags(8);
        // -1 stands for no running category; a shop that leaves the guide alone keeps it at -1.
        TutorialManager::GetInstance()->SetCategory(-1);
    }
    void TearDown() override
    {
        // The shop goes first, then the popups it opened, so that no popup is left over to catch
        // the touches of the next test.
        shop.reset();
        PopupManager::GetInstance()->CloseAll();
    }

    static void AddPetTable()
    {
        GameDataTable* table = GameDataTable::GetInstance();
        // Gives 8 x 5 = 40 level records, plus one name and one description per type. The texts
        // are keyed by pet type, not by record id.
        for (int t = 1; t <= kPetTypes; ++t) {
            for (int level = 1; level <= 5; ++level) {
                CharacterProperty pet;
                pet.id = static_cast<int16_t>(LevelRecord(t, level));
                pet.hp = 100 * t;
                std::snprintf(pet.name, sizeof pet.name, "Pet %d level %d", t, level);
                table->AddCharacter(&pet);
            }
            const std::string name = "Offer pet " + std::to_string(t);
            table->SetGameText(t, name.c_str(), ("All about " + name + ".").c_str());
        }
    }
    static void SetPurse(int blue, int leaf)
    {
        Player()->SetBlue(blue);
        Player()->SetLeaf(leaf);
    }
    static void GivePet(int petType, int level, bool equipped = false)
    {
        PetRecord pet;
        pet.petType = static_cast<uint8_t>(petType);
        pet.petLevel = static_cast<uint8_t>(level);
        pet.dataTableId = static_cast<int16_t>(LevelRecord(petType, level));
        // The pet is stored before it is selected, so that the selection finds it.
        Player()->SetPet(pet);
        if (equipped)
            Player()->SelectPet(petType);
    }

    void WriteOffers(const SpecialOfferTableFile& file)
    {
        std::string error;
        // A failed ASSERT leaves this helper only; the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(file.WriteInto(env.SaveFolder(), &error)) << error;
    }
    // Offers of these pet types, level 1, always listed, blue price 10 x type.
    void WriteOffers(const std::vector<int>& petTypes)
    {
        SpecialOfferTableFile file;
        // The arguments are contents id, pet type, blue price and leaf price. Id and type are
        // equal here, so tests that must tell them apart build their own rows.
        for (int petType : petTypes)
            file.Add(SpecialOfferTableFile::Offer(petType, petType, 10 * petType, 0));
        WriteOffers(file);
    }

    // Creates the shop and runs it until it has opened.
    void Open()
    {
        shop = std::make_unique<::SpecialOfferShop>();
        // Both conditions matter: the shop ignores touches on its close corner while it is still
        // fading in.
        ASSERT_TRUE(FramesUntil([&] { return shop->GetState() == ::SpecialOfferShop::kShown && Opened(); }));
    }
    bool Opened() const { return shop->GetFade() >= 1.0; }

    // One frame as an owner runs the shop, drawn on white.
    void Frame()
    {
        // The order counts. Popups update before the shop, so the shop sees a popup's change in
        // the same frame. A shop that has closed is deleted before drawing, hence the second
        // check, and popups are drawn last to lie on top.
        env.Tick();
        PopupManager::GetInstance()->Update();
        if (shop) {
            shop->Update();
            if (!shop->IsOpen())
                shop.reset();
        }
        // Clearing first keeps pixels of an earlier frame from answering a colour search.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        if (shop)
            shop->Draw();
        PopupManager::GetInstance()->Draw();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    bool FramesUntil(const std::function<bool()>& done)
    {
        // Each wait step is a whole frame, so the shop and its popups keep running while a reply
        // is on its way.
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }

    // Popups first, else the shop.
    void Touch(int phase, VtPoint at)
    {
        // The call on env comes first: it offers the touch to the popups and tells whether one
        // took it. The shop's Touch has no arguments, so the position has to reach it through what
        // env.Touch recorded. The null check allows a lift after the shop has closed.
        if (!env.Touch(phase, at) && shop)
            shop->Touch();
    }
    void Tap(VtPoint at)
    {
        Touch(LobbyTestEnvironment::kBegan, at);
        Frame();
        Touch(LobbyTestEnvironment::kEnded, at);
        Frame();
    }

    PetShopPopupBuy* PurchasePopup() const
    {
        // Gives null when no purchase popup is open under the shop's handle, which the tests use
        // as the sign that it closed.
        return PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(shop->GetPurchasePopup(), kPopupPetShopBuy);
    }
    // Picks row i and presses the popup's buy button; true once the purchase went out.
    bool Buy(int i)
    {
        Tap(RowCentre(i));
        if (!PurchasePopup())
            return false;
        // Frames pass between the pick and the press so that the popup has time to open.
        Frames(20);
        // Counted just before the press, so an earlier request cannot pass for this purchase.
        const size_t before = server.Requests().size();
        EXPECT_TRUE(PopupInspector::ClickButton(shop->GetPurchasePopup(), PetShopPopupBuy::kBuyButton));
        Frames(20);
        return server.WaitForRequests(before + 1, testsupport::kWaitLimitSeconds) &&
               server.Requests().back().script == "pet_shop_contents_buy";
    }
    // Runs frames until the shop took the purchase reply (the popup or its message changed).
    bool AwaitReply()
    {
        // An applied purchase closes the popup; a refusal keeps it open and puts a message above
        // it. Waiting for either covers both outcomes.
        return FramesUntil([&] { return !PurchasePopup() || shop->GetMessagePopup() != -1; });
    }
    std::vector<int> ListedTypes() const
    {
        std::vector<int> types;
        for (const SpecialOffer& offer : shop->GetOffers())
            types.push_back(offer.petType);
        // Keeps the shop's own order, so a comparison checks the sequence as well as the contents.
        return types;
    }
    testsupport::ColourArea Find(double x, double y, double width, double height, testsupport::BoxColor colour)
    {
        return testsupport::FindColour(env.Gl(), static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                       static_cast<int>(height), colour);
    }
    bool Shows(int set, int symbol, VtPoint at)
    {
        // Searches a 5 x 5 square around the point, where one pixel of the sprite's colour is
        // enough. This tolerates rounding of the position, but needs a fixture that reads pixels.
        return Find(at.x - 2, at.y - 2, 5, 5, PetShopSpriteFixtures::Color(set, symbol)).count > 0;
    }

    // Members are destroyed in reverse order, so the shop goes before the server and the
    // environment it runs on.
    LobbyTestEnvironment env;
    testsupport::FakeServer server;
    std::unique_ptr<::SpecialOfferShop> shop;
};

// This fixture bears the name of the class under test and hides it inside this namespace, which is
// why the shop itself is written ::SpecialOfferShop.
class SpecialOfferShop : public ShopFixture {};

class SpecialOfferShopDrawing : public ShopFixture {
  protected:
    // Pixels are read back in this fixture alone; tests that call Find or Shows belong here.
    SpecialOfferShopDrawing() : ShopFixture(LobbyTestEnvironment::Pixels::Read) {}
};

// ---------------------------------------------------------------------------------------
// The offer file

TEST_F(SpecialOfferShopDrawing, AnEmptyListHasNothingToPick)
{
    SpecialOfferTableFile none;
    SpecialOfferTableFile levelTwo;
    // These records are intact, but level 2 offers are not listed, so the list must end up as
    // empty as with no records.
    for (int petType : {1, 2}) {
        SpecialOfferFileRow row = SpecialOfferTableFile::Offer(petType, petType, 10, 0);
        row.petLevel = 2;
        levelTwo.Add(row);
    }
    const struct {
        const char* name;
        const SpecialOfferTableFile* file;
    } cases[] = {{"N = 0", &none}, {"only level 2", &levelTwo}, {"no file", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the previous case. Without this the "no file" case would read the
        // level 2 offers again.
        std::remove((env.SaveFolder() + "/bin/spcl.bin").c_str());
        if (c.file)
            WriteOffers(*c.file);
        Open();
        EXPECT_TRUE(shop->GetOffers().empty());
        // Taps where the first two rows would be, so a pick that used the position without
        // checking the list would show up.
        Tap(RowCentre(0));
        Tap(RowCentre(1));
        EXPECT_EQ(-1, shop->GetPurchasePopup());
        EXPECT_EQ(nullptr, shop->GetPickedOffer());
        EXPECT_TRUE(PopupInspector::OfType(kPopupPetShopBuy).empty());
        // The panel still shows.
        EXPECT_TRUE(Shows(PetShopSpriteFixtures::kShopSet, 0, VtPoint::Make(kCentreX, kCentreY - 170)));
        shop.reset();
    }
}

TEST_F(SpecialOfferShop, ListingRuleZeroWaitsForThePetAndTheOffersKeepTheirFields)
{
    GivePet(2, 1);
    SpecialOfferTableFile file;
    // Rule 0 lists an offer only if the player has that pet: type 1 is missing and drops out, type
    // 2 is owned and stays. The rules 1 and 7 list types 3 and 4 although neither is owned.
    const int rules[] = {0, 0, 1, 7};
    for (int petType = 1; petType <= 4; ++petType) {
        SpecialOfferFileRow row = SpecialOfferTableFile::Offer(100 + petType, petType, 10 * petType, 20 * petType);
        row.listingRule = rules[petType - 1];
        row.badge = petType == 3 ? 1 : 0;
        row.discount = 5 * petType;
        file.Add(row);
    }
    WriteOffers(file);
    Open();
    EXPECT_EQ((std::vector<int>{2, 3, 4}), ListedTypes());
    // Index 1 is type 3, because type 1 was left out and type 2 moved to the front.
    const SpecialOffer& third = shop->GetOffers()[1];
    EXPECT_EQ(103, third.contentsId);
    EXPECT_EQ(103, third.characterIndex);
    EXPECT_EQ(1, third.badge);
    EXPECT_EQ(15, third.discount);
    EXPECT_EQ(30, third.bluePrice);
    EXPECT_EQ(60, third.leafPrice);
    EXPECT_EQ("Offer pet 3", third.name) << "the names come from the game texts, not the file";
    EXPECT_EQ("All about Offer pet 3.", third.description);
}

TEST_F(SpecialOfferShop, ADamagedFileGivesTheRecordsThatAreThere)
{
    // The declared count is an upper limit, not a promise. With 50 declared and 3 present, the 3
    // are listed and one line is logged; a cut inside the third record drops that one and keeps 2.
    // A negative count lists nothing although three records follow, and is not logged.
    const struct {
        const char* name;
        std::function<void(SpecialOfferTableFile*)> damage;
        size_t listed;
        bool logged;
    } cases[] = {
        {"count of 50 for 3", [](SpecialOfferTableFile* f) { f->DeclaredCount(50); }, 3, true},
        {"huge count", [](SpecialOfferTableFile* f) { f->DeclaredCount(0x7FFFFFFF); }, 3, true},
        {"cut in the third record", [](SpecialOfferTableFile* f) { f->TruncatedAfter(2, 100); }, 2, true},
        {"cut in the count", [](SpecialOfferTableFile* f) { f->TruncatedAfter(0, 0).DeclaredCount(3); }, 0, true},
        {"negative count", [](SpecialOfferTableFile* f) { f->DeclaredCount(-2); }, 0, false},
        {"whole", [](SpecialOfferTableFile*) {}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialOfferTableFile file;
        for (int petType : {1, 2, 3})
            file.Add(SpecialOfferTableFile::Offer(petType, petType, 10, 0));
        // Damage is applied after the three good rows are added, so every case starts from the
        // same file.
        c.damage(&file);
        WriteOffers(file);
        // Created before the shop opens and anew for each case, so the count covers this load
        // alone.
        testsupport::LogCapture log;
        Open();
        EXPECT_EQ(c.listed, shop->GetOffers().size());
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count("SpecialOfferShop::LoadOffers()"));
        shop.reset();
    }
}

// ---------------------------------------------------------------------------------------
// Touches

TEST_F(SpecialOfferShopDrawing, ADiscountShowsThePriceMinusTheCutAndChargesTheTruncatedRest)
{
    // The shown and the charged price round differently. For 99 at 25 % the cut of 24.75 is
    // truncated to 24, so 75 is shown, while the rest of 74.25 is truncated to 74 and charged. The
    // absent digit rules out the neighbouring result: 4 would mean 74 was drawn, and 8 would mean
    // 100 at 41 % came out as 58.
    const struct {
        int price;
        int discount;
        int charged;
        std::vector<int> shownDigits;
        int absentDigit;
    } cases[] = {{99, 25, 74, {7, 5}, 4}, {100, 25, 75, {7, 5}, 4}, {100, 41, 59, {5, 9}, 8}, {40, 0, 40, {}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " at " + std::to_string(c.discount) + " %");
        SpecialOfferTableFile file;
        SpecialOfferFileRow row = SpecialOfferTableFile::Offer(7, 3, c.price, 0);
        row.discount = c.discount;
        file.Add(row);
        WriteOffers(file);
        Open();
        Frame();
        // The discounted price: font 4, right-aligned 15 left of the blue mark and 25 higher.
        const VtPoint mark = VtPoint::Make(RowCentre(0).x + 100 - 40, kRowY + 95);
        const double right = mark.x - 15, middle = mark.y - 25;
        // Counts pixels of one digit in font 4, in a box from 60 left of the right edge to 2 past
        // it. Digits have their own colours, so a colour found there names the digit.
        const auto discountDigits = [&](int digit) {
            return Find(right - 60, middle - 20, 62, 40, testsupport::UiSpriteFixtures::GlyphColor(4, digit)).count;
        };
        for (int digit : c.shownDigits) {
            EXPECT_GT(discountDigits(digit), 0) << digit;
        }
        if (c.absentDigit >= 0) {
            EXPECT_EQ(0, discountDigits(c.absentDigit));
        }
        // The discount mark must appear exactly when the discount is not zero.
        EXPECT_EQ(c.discount != 0,
                  Shows(PetShopSpriteFixtures::kShopSet, 102, VtPoint::Make(RowCentre(0).x, kRowY + 95)));
        Tap(RowCentre(0));
        ASSERT_NE(nullptr, PurchasePopup());
        EXPECT_EQ(c.charged, PurchasePopup()->GetPurchaseInfo().bluePrice);
        EXPECT_EQ(0, PurchasePopup()->GetPurchaseInfo().leafPrice);
        EXPECT_EQ(7, PurchasePopup()->GetPurchaseInfo().contentsIndex);
        EXPECT_EQ(3, PurchasePopup()->GetPurchaseInfo().petType);
        // For a pet not yet owned, the character id is the file's 103, not the level record 60.
        EXPECT_EQ(103, PurchasePopup()->GetPurchaseInfo().characterId);
        shop.reset();
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(SpecialOfferShop, MovesAddUpToADragThatPicksNothingWhileAPlainLiftPicks)
{
    WriteOffers(std::vector<int>{1, 2, 3, 4, 5});
    Open();
    // The limit is 10: a total of 10 still picks, 11 in either direction is a drag. Small moves
    // are summed, so 4 + 4 = 8 picks while 4 + 4 + 4 = 12 does not.
    const struct {
        const char* name;
        std::vector<double> moves;
        bool picks;
    } cases[] = {
        {"no move", {}, true},
        {"one move of 11 to the right", {11}, false},
        {"one move of 11 to the left", {-11}, false},
        {"moves of 4, 4 and 4", {4, 4, 4}, false},
        {"moves of 4 and 4", {4, 4}, true},
        {"one move of 10", {10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VtPoint down = VtPoint::Make(RowCentre(1).x, kRowY);
        Touch(LobbyTestEnvironment::kBegan, down);
        // A move is placed dx away from the touch-down point, not from the move before. Three
        // moves of 4 therefore report the same spot, and are still expected to count as 12.
        for (double dx : c.moves)
            Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(down.x + dx, down.y));
        const VtPoint up = VtPoint::Make(down.x + (c.moves.empty() ? 0 : c.moves.back()), down.y);
        Touch(LobbyTestEnvironment::kEnded, up);
        Frame();
        // The drag state outlasts the lift and has to be cleared by the next touch, since a
        // picking case follows the dragging ones on the same shop.
        EXPECT_EQ(!c.picks, shop->IsDragging());
        if (c.picks) {
            ASSERT_NE(nullptr, shop->GetPickedOffer());
            EXPECT_EQ(2, shop->GetPickedOffer()->petType) << "the offer under the lift";
            EXPECT_NE(nullptr, PurchasePopup());
        } else {
            EXPECT_EQ(nullptr, shop->GetPickedOffer());
            EXPECT_EQ(nullptr, PurchasePopup());
        }
        // An open popup would take the next case's touches; the frame after it lets the shop
        // notice that its popup is gone.
        PopupManager::GetInstance()->CloseAll();
        Frame();
    }
}

TEST_F(SpecialOfferShop, TheCloseCornerWaitsForTheOpeningAndAnswersOnce)
{
    WriteOffers(std::vector<int>{1});
    // Created by hand instead of through Open, because the first tap has to land while the shop is
    // still fading in.
    shop = std::make_unique<::SpecialOfferShop>();
    Frames(5);
    ASSERT_FALSE(Opened());
    Tap(VtPoint::Make(30, 30));
    ASSERT_TRUE(FramesUntil([&] { return Opened(); }));
    EXPECT_TRUE(shop->IsOpen());
    Frames(2);
    EXPECT_GE(shop->GetFade(), 1.0) << "the touch during the opening was ignored";

    // The beginning of the touch already starts the closing; no lift is needed.
    Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(30, 30));
    Frames(6);
    const double fading = shop->GetFade();
    EXPECT_LT(fading, 1.0);
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(30, 30));
    // A restarted fade would jump back up, so a value below the last one proves that the first
    // fade simply goes on.
    Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(30, 30));
    Frame();
    EXPECT_LT(shop->GetFade(), fading) << "a second touch does not start the fade again";
    ASSERT_TRUE(FramesUntil([&] { return shop == nullptr; })) << "the owner deletes the closed shop";
    // This lift arrives when there is no shop any more, as happens when a finger stays down
    // through the closing.
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(30, 30));
}

TEST_F(SpecialOfferShop, AnOwnedPetIsOfferedForEquippingAtNoPrice)
{
    GivePet(2, 3);
    WriteOffers(std::vector<int>{1, 2});
    Open();
    Tap(RowCentre(1));
    ASSERT_NE(nullptr, PurchasePopup());
    const PetShopItem& item = PurchasePopup()->GetPurchaseInfo();
    // The owned pet decides the id: type 2 at level 3 gives 10 + 3 + 44 = 57, not the index in the
    // offer file. The offer's blue price of 20 and its contents id are replaced by 0, as nothing
    // is to be bought.
    EXPECT_EQ(LevelRecord(2, 3), item.characterId);
    EXPECT_EQ(3, item.level);
    EXPECT_EQ(0, item.contentsIndex);
    EXPECT_EQ(0, item.bluePrice);
    EXPECT_EQ(0, item.leafPrice);
    EXPECT_EQ("All about Offer pet 2.", item.description);
    EXPECT_NE(nullptr, PurchasePopup()->GetButton(PetShopPopupBuy::kSelectButton)) << "select mode";
}

// ---------------------------------------------------------------------------------------
// The purchase

TEST_F(SpecialOfferShopDrawing, ASuccessfulPurchaseStoresEquipsSetsTheAmountsAndLogs)
{
    GameLogManager::GetInstance()->SetEnabled(true);
    // Records sent earlier are counted first, so that the test can ask for exactly one more.
    testsupport::GameLogRecords gameLogs;
    const size_t logsBefore = gameLogs.Sent().size();
    // Another pet is equipped beforehand, so the later check shows that the selection really moved
    // to the new one.
    GivePet(1, 2, true);
    SetPurse(100, 80);
    WriteOffers(std::vector<int>{1, 4});
    Open();
    // Queued before the purchase, so the answer is ready when the request arrives. It leaves 75
    // leaf although the offer costs no leaf, which separates the server's amounts from a local
    // sum.
    server.QueueReply("pet_shop_contents_buy", Bought(4, 60, 75));
    ASSERT_TRUE(Buy(1));
    EXPECT_EQ("4", server.Requests().back().params.at("nContentsIDX"));
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(-1, shop->GetPurchasePopup());
    EXPECT_TRUE(PopupInspector::OfType(kPopupPetShopBuy).empty());
    const PetRecord* pet = Player()->FindPet(4);
    ASSERT_NE(nullptr, pet);
    // The record id is the reply's 65, not the 104 of the offer file.
    EXPECT_EQ(LevelRecord(4, 1), pet->dataTableId);
    EXPECT_EQ(1, pet->petLevel);
    ASSERT_NE(nullptr, Player()->GetSelectedPet());
    EXPECT_EQ(4, Player()->GetSelectedPet()->petType);
    EXPECT_EQ(60, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(75, Player()->GetPlayerValues()->leaf);
    const auto logs = gameLogs.SentAtLeast(logsBefore + 1);
    ASSERT_EQ(logsBefore + 1, logs.size());
    EXPECT_EQ(4, logs.back().members.at("petidx").asInt());
    // The amounts spent are the purse before minus the purse in the reply: 100 - 60 = 40 here, and
    // 80 - 75 = 5 for leaf, not the offer's prices.
    EXPECT_EQ(40, logs.back().members.at("usegold").asInt()) << "blue spent";
    EXPECT_EQ(5, logs.back().members.at("useblue").asInt()) << "leaf spent";

    // The bought pet's row now shows the owned price and the level mark.
    Frames(2);
    const VtPoint row = RowCentre(1);
    EXPECT_TRUE(Shows(PetShopSpriteFixtures::kShopSet, 72, VtPoint::Make(row.x, row.y + 95)));
    EXPECT_TRUE(Shows(PetShopSpriteFixtures::kLevelMarkSet, 60, VtPoint::Make(row.x - 60, row.y - 60)));
    // The blue mark goes together with the price, since the pet is no longer for sale.
    EXPECT_FALSE(Shows(PetShopSpriteFixtures::kShopSet, 4, VtPoint::Make(row.x + 60, row.y + 95)));
}

TEST_F(SpecialOfferShop, ARefusalShowsTheServersTextAndChangesNothing)
{
    SetPurse(100, 80);
    WriteOffers(std::vector<int>{4});
    Open();
    // The message is a key into the text table, not finished text. The blue amount of 1 is there
    // as a trap: a refusal must leave the purse at 100.
    server.QueueReply("pet_shop_contents_buy",
                      XmlReply().Int("bySuccess", 3).Text("szMessage", "petshop_sold_out").Int("nMyBlue", 1));
    ASSERT_TRUE(Buy(0));
    ASSERT_TRUE(AwaitReply());
    const std::vector<PopupListing> boxes = PopupInspector::OfType(kPopupMessageBox);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(Text("petshop_sold_out"), boxes[0].text);
    EXPECT_EQ(std::vector<int>{11}, boxes[0].ButtonIds());
    EXPECT_NE(nullptr, PurchasePopup()) << "the purchase popup stays open";
    EXPECT_EQ(nullptr, Player()->FindPet(4));
    EXPECT_EQ(100, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(80, Player()->GetPlayerValues()->leaf);
    ASSERT_TRUE(PopupInspector::ClickButton(shop->GetMessagePopup(), 11));
    Frames(2);
    // Pressing the button must also release the shop's handle, because AwaitReply and the shop's
    // users read -1 as no message.
    EXPECT_EQ(-1, shop->GetMessagePopup());
    EXPECT_TRUE(PopupInspector::OfType(kPopupMessageBox).empty());
}

TEST_F(SpecialOfferShop, AShortageTakesThePlayerToTheCurrencyShopAndTheShopClosesThePopup)
{
    // The offer costs 40 blue, so 5 is too little, while leaf is plentiful and cannot be the
    // cause.
    SetPurse(5, 500);
    WriteOffers(std::vector<int>{4});
    Open();
    Tap(RowCentre(0));
    ASSERT_NE(nullptr, PurchasePopup());
    Frames(20);
    // Pressed directly rather than through Buy, which waits for a request that must not be sent
    // here.
    ASSERT_TRUE(PopupInspector::ClickButton(shop->GetPurchasePopup(), PetShopPopupBuy::kBuyButton));
    Frames(20);
    const std::vector<PopupListing> boxes = PopupInspector::OfType(kPopupMessageBox);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(Text("petshop_not_enough_blue"), boxes[0].text);
    ASSERT_TRUE(PopupInspector::ClickButton(boxes[0].handle, 11));
    Frames(3);
    EXPECT_EQ(-1, shop->GetPurchasePopup());
    EXPECT_TRUE(PopupInspector::OfType(kPopupPetShopBuy).empty());
    EXPECT_EQ(2, CurrencyShop::GetTab());
    EXPECT_EQ(22, MoneyManager::GetInstance()->GetLobbyStartLayer());
    EXPECT_TRUE(server.Requests().empty()) << "nothing was bought";
}

TEST_F(SpecialOfferShop, WithoutAUsableReplyThePurchaseIsAppliedAndSaved)
{
    testsupport::FakeReplyOptions failed;
    // The body of this reply is a valid success with other amounts; the status alone has to make
    // it unusable.
    failed.status = 500;
    const struct {
        const char* name;
        std::function<void(testsupport::FakeServer&)> queue;
    } cases[] = {
        {"HTTP 500",
         [&](testsupport::FakeServer& s) { s.QueueReply("pet_shop_contents_buy", Bought(4, 1, 1), failed); }},
        {"no \"server\" root",
         [](testsupport::FakeServer& s) { s.QueueRawReply("pet_shop_contents_buy", NoServerRoot()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player()->ClearPets();
        // Without an old save file, a successful load at the end proves that this purchase wrote
        // one.
        Player()->DeleteDataFile();
        SetPurse(100, 80);
        SpecialOfferTableFile file;
        SpecialOfferFileRow row = SpecialOfferTableFile::Offer(9, 4, 30, 20);
        // Half of 30 and 20 is 15 and 10, which takes the purse from 100 and 80 to 85 and 70. Had
        // the body of the failed reply been used, both amounts would be 1.
        row.discount = 50;
        file.Add(row);
        WriteOffers(file);
        Open();
        c.queue(server);
        ASSERT_TRUE(Buy(0));
        ASSERT_TRUE(AwaitReply());
        EXPECT_EQ(-1, shop->GetPurchasePopup());
        const PetRecord* pet = Player()->FindPet(4);
        ASSERT_NE(nullptr, pet);
        EXPECT_EQ(104, pet->dataTableId) << "the offer's character index";
        ASSERT_NE(nullptr, Player()->GetSelectedPet());
        EXPECT_EQ(4, Player()->GetSelectedPet()->petType);
        EXPECT_EQ(85, Player()->GetPlayerValues()->blue) << "the discounted prices were taken";
        EXPECT_EQ(70, Player()->GetPlayerValues()->leaf);
        EXPECT_TRUE(Player()->LoadDataFile()) << "the local save waits for the next request";
        shop.reset();
    }
}

TEST_F(SpecialOfferShop, AFailedReplyAfterThePopupWentShowsTheNoticeAndOtherRepliesStay)
{
    WriteOffers(std::vector<int>{4});
    Open();
    testsupport::FakeReplyOptions failed;
    failed.status = 500;
    server.QueueReply("pet_shop_contents_buy", Bought(4, 1, 1), failed);
    server.QueueReply("item_shop_contents_buy", XmlReply().Int("bySuccess", 1));
    RXHttp* http = RXHttp::GetInstance();
    RequestParams params;
    params.SetInt("seq", 42);
    // Sent straight through the HTTP layer with no offer picked and no popup open, as if the popup
    // had gone before its reply came. The shop then shows the notice but has no purchase to apply,
    // so no pet is added.
    http->Request(HP_PETSHOP_BUY, (server.GameBase() + "pet_shop_contents_buy.php").c_str(), params);
    http->Request(HP_ITEMSHOP_BUY, (server.GameBase() + "item_shop_contents_buy.php").c_str(), params);
    ASSERT_TRUE(FramesUntil([&] { return shop->GetMessagePopup() != -1; }));
    const std::optional<PopupListing> message = PopupInspector::Find(shop->GetMessagePopup());
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(Text("serv_msg_000"), message->text);
    EXPECT_EQ(nullptr, Player()->FindPet(4));
    // The reply is kept in a variable because the condition may be asked again after the reply was
    // taken.
    RXHttpRequest* other = nullptr;
    EXPECT_TRUE(FramesUntil([&] {
        if (!other)
            other = http->TakeResponseById(HP_ITEMSHOP_BUY);
        return other != nullptr;
    })) << "another screen's reply is left for it";
}

// ---------------------------------------------------------------------------------------
// The tutorial

TEST_F(SpecialOfferShop, TheFirstShopRunsTheGuideThroughTouchesThePickThePurchaseAndTheClose)
{
    testsupport::TutorialScriptWriter script;
    // Supplies steps 0 to 6, the whole range that the shop walks through below.
    for (int step = 0; step <= 6; ++step)
        script.Step(kTutorialCategory, step, 0);
    env.UseTutorialScript(script.Document());
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->SetCategory(-1);
    // SetUp marks the guide as shown, and a shop starts it only while that mark is absent, so the
    // test cannot go on unless it has been cleared.
    ASSERT_FALSE(tutorial->HasShownFlags(8));
    WriteOffers(std::vector<int>{2, 3});
    Open();
    EXPECT_TRUE(tutorial->HasShownFlags(8));
    EXPECT_EQ(kTutorialCategory, tutorial->GetCategory());
    // In these steps a tap on a row only advances the guide by one; the row under the finger is
    // not picked.
    for (int step : {0, 1, 2}) {
        ASSERT_EQ(step, shop->GetTutorialStep());
        Tap(RowCentre(1));
        EXPECT_EQ(nullptr, PurchasePopup()) << "step " << step << " holds the touch back";
    }
    ASSERT_EQ(3, shop->GetTutorialStep());
    Tap(RowCentre(0));
    EXPECT_EQ(3, shop->GetTutorialStep()) << "only the pet of type 3 moves the guide on";
    // The tap on the other pet may have opened its popup, which would cover the row for the next
    // tap.
    PopupManager::GetInstance()->CloseAll();
    Frame();
    Tap(RowCentre(1));
    EXPECT_EQ(4, shop->GetTutorialStep());
    ASSERT_NE(nullptr, PurchasePopup());
    server.QueueReply("pet_shop_contents_buy", Bought(3, 400, 500));
    Frames(20);
    ASSERT_TRUE(PopupInspector::ClickButton(shop->GetPurchasePopup(), PetShopPopupBuy::kBuyButton));
    ASSERT_TRUE(AwaitReply());
    Frame();
    // The guide moves from 4 to 5 through the finished purchase, not through a touch.
    ASSERT_EQ(5, shop->GetTutorialStep());
    Tap(RowCentre(0));
    EXPECT_EQ(nullptr, PurchasePopup());
    ASSERT_EQ(6, shop->GetTutorialStep());
    // In the last step the close corner both ends the guide and closes the shop.
    Tap(VtPoint::Make(30, 30));
    EXPECT_TRUE(tutorial->IsCategoryComplete(kTutorialCategory));

    // A later shop leaves the tutorial alone.
    shop.reset();
    // Reset so that a category started by the second shop could not be mistaken for the one left
    // from the first.
    tutorial->SetCategory(-1);
    Open();
    EXPECT_EQ(-1, tutorial->GetCategory());
    EXPECT_EQ(-1, shop->GetTutorialStep());
}

// ---------------------------------------------------------------------------------------
// Drawing

TEST_F(SpecialOfferShopDrawing, RowsShowTheirPicturesMarksAndPrices)
{
    GivePet(1, 3, true);
    SpecialOfferTableFile file;
    file.Add(SpecialOfferTableFile::Offer(1, 1, 10, 0));
    // One row with both a badge and a discount, so that the two corner marks are checked on the
    // same picture.
    SpecialOfferFileRow discounted = SpecialOfferTableFile::Offer(2, 2, 99, 0);
    discounted.discount = 25;
    discounted.badge = 1;
    file.Add(discounted);
    // A contents id of -1 makes an empty slot: it keeps its place in the row but is drawn without
    // a pet and cannot be picked.
    SpecialOfferFileRow empty = SpecialOfferTableFile::Offer(-1, 5, 0, 0);
    file.Add(empty);
    file.Add(SpecialOfferTableFile::Offer(6, 6, 0, 30));
    WriteOffers(file);
    Open();
    Frames(2);
    const int shopSet = PetShopSpriteFixtures::kShopSet;
    const VtPoint owned = RowCentre(0), offer = RowCentre(1), slot = RowCentre(2);
    EXPECT_TRUE(Shows(shopSet, 72, VtPoint::Make(owned.x, owned.y + 95))) << "owned price";
    EXPECT_TRUE(Shows(PetShopSpriteFixtures::kLevelMarkSet, 60, VtPoint::Make(owned.x - 60, owned.y - 60)));
    EXPECT_TRUE(Shows(shopSet, 1, owned)) << "equipped mark";
    EXPECT_TRUE(Shows(shopSet, 4, VtPoint::Make(offer.x + 60, offer.y + 95))) << "blue mark";
    EXPECT_TRUE(Shows(shopSet, 102, VtPoint::Make(offer.x, offer.y + 95))) << "discount";
    EXPECT_TRUE(Shows(shopSet, 100, VtPoint::Make(offer.x - 95, offer.y - 115))) << "badge";
    EXPECT_TRUE(Shows(shopSet, 101, VtPoint::Make(offer.x + 93, offer.y + 112))) << "discount corner";
    EXPECT_TRUE(Shows(PetShopSpriteFixtures::kIconSet, 1, VtPoint::Make(offer.x, offer.y))) << "icon of type 2";
    EXPECT_TRUE(Shows(shopSet, 73, slot)) << "empty slot";
    EXPECT_FALSE(Shows(shopSet, 32, VtPoint::Make(slot.x - 95, slot.y))) << "an empty slot has no row";
    EXPECT_TRUE(Shows(PetShopSpriteFixtures::kBackgroundSet, 7, VtPoint::Make(5, 5)));
    // The fourth row's centre lies past the list's right edge: it shows faded, and the clip
    // cuts it at the edge, where the panel shows.
    const double listRight = kListX + PetShopSpriteFixtures::kPanelWidth - 40;
    // Just inside the edge neither colour is found in full: the row covers the panel, and its
    // fading alters its own colour. Just outside, the panel's plain colour must be back.
    EXPECT_FALSE(Shows(shopSet, 0, VtPoint::Make(listRight - 5, kRowY - 80)));
    EXPECT_FALSE(Shows(shopSet, 32, VtPoint::Make(listRight - 5, kRowY - 80)));
    EXPECT_TRUE(Shows(shopSet, 0, VtPoint::Make(listRight + 5, kRowY - 80)));
    // A tap on the empty slot picks nothing.
    Tap(slot);
    // The slot has a place in the list and pet type 5 in the file, so the pick has to be refused
    // by its contents id.
    EXPECT_EQ(nullptr, PurchasePopup());
}

} // namespace
