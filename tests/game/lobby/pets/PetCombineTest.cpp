// The collection screen's combine view: materials from the mask, the price with its
// discount, the currency and level checks, the combine reply and the result applied after
// the wheel, and a material bought from the purchase popup.

#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/text/TextScript.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "tests/game/lobby/pets/PetScreenFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/PetSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <cstdint>

namespace {

using pettest::Collection;
using pettest::Fields;
using pettest::Row;
using testsupport::XmlReply;

// Pet 8 combines from pets 1 and 3 for 15 blue with 10 % off; limit level 2.
class PetCombine : public pettest::PetScreenFixture {
  protected:
    PetCombine() : PetScreenFixture(Pixels::Read) {}

    // Opens the screen with pets 1, 3 and 8, selects pet 8 and enters its combine view. The
    // currency argument names the cost field that gets 15, and ownedMaterials from 0 to 2 marks
    // pet 1 and then pet 3 as owned. The mask 5 is binary 101, so bits 0 and 2 name pets 1 and 3.
    // The discount rate counts tenths of a percent, so 100 is 10 %.
    void OpenCombine(const std::string& currency = "combinebluecost", int ownedMaterials = 2)
    {
        OpenScreen(
            Collection(
                {
                    Row(1, {{"pethave", ownedMaterials >= 1 ? "1" : "0"}, {"blue", "30"}, {"shopidx", "11"}}),
                    Row(3, {{"pethave", ownedMaterials >= 2 ? "1" : "0"}, {"leaf", "5"}, {"shopidx", "13"}}),
                    Row(8, {{"combineenable", "1"}, {"combinepet", "5"}, {currency, "15"}, {"discountrate", "100"}}),
                })
                .Int("limitlevel", 2));
        SelectPet(8);
        // The pet has to be selected first, since the action button works on the selection.
        TapButton(layer->GetActionButton());
        ASSERT_TRUE(layer->IsCombineView());
    }
    // Sets the balances held on the player's side; a combine or purchase reply may overwrite them
    // later.
    static void SetPurse(int blue, int leaf)
    {
        UserDataManager::GetInstance()->SetBlue(blue);
        UserDataManager::GetInstance()->SetLeaf(leaf);
    }
    // The balances 2 and 9 differ from any purse set in this file, so a test can tell that they
    // came from the reply.
    static XmlReply Success() { return XmlReply().Int("ret", 0).Int("blue", 2).Int("leaf", 9); }
    // The button that opened the combine view is pressed again; inside the view it starts the
    // combining.
    void Combine() { TapButton(layer->GetActionButton()); }
};

TEST_F(PetCombine, MaterialsComeFromTheLowestMaskBits)
{
    struct Case {
        const char* mask;
        std::vector<int> types;
        double x0, step;
    };
    // Bit n stands for pet n + 1: 37 is 32 + 4 + 1, so pets 1, 3 and 6. 63 has six bits set, of
    // which the lowest four are taken. 128 is bit 7, so pet 8 is its own material. The start and
    // step of the row depend on how many materials there are.
    const Case cases[] = {
        {"37", {1, 3, 6}, -97, 140},
        {"63", {1, 2, 3, 4}, -128, 120},
        {"6", {2, 3}, -44, 160},
        {"128", {8}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<Fields> rows;
        // Pets 1 to 7 are all in the collection, so a material left out is due to the mask and not
        // to a missing entry.
        for (int t = 1; t <= 7; ++t)
            rows.push_back(Row(t));
        rows.push_back(Row(8, {{"combineenable", "1"}, {"combinepet", c.mask}}));
        OpenScreen(Collection(rows));
        SelectPet(8);
        TapButton(layer->GetActionButton());
        ASSERT_TRUE(layer->IsCombineView());
        ASSERT_EQ(static_cast<int>(c.types.size()), layer->GetMaterialCount());
        const VtPoint centre = layer->GetCentre();
        for (size_t i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(c.types[i], layer->GetMaterial(static_cast<int>(i))->petType);
            const VtRect at = layer->GetMaterialButton(static_cast<int>(i))->GetRect();
            // With three materials the buttons start at -97, 43 and 183 from the centre.
            EXPECT_DOUBLE_EQ(centre.x + c.x0 + c.step * static_cast<double>(i), at.x);
            EXPECT_DOUBLE_EQ(centre.y - 12, at.y);
        }
        // None of the rows marks a pet as owned.
        EXPECT_FALSE(layer->AreAllMaterialsOwned());
        layer->Close();
    }
}

TEST_F(PetCombine, DiscountedPriceIsTruncatedForTheCheckAndRoundedUpForTheEye)
{
    // 15 less 10 % is 13.5. The price that is checked drops the fraction to 13, the price on
    // screen goes up to 14, and a rate of 0 leaves 15 as it is.
    EXPECT_EQ(13, SceneLobbyLayerPetCollection::DiscountedCost(15, 100));
    EXPECT_EQ(14, SceneLobbyLayerPetCollection::ShownDiscountedCost(15, 100));
    EXPECT_EQ(15, SceneLobbyLayerPetCollection::DiscountedCost(15, 0));
}

TEST_F(PetCombine, ShortCurrencyOffersTheShopAndSendsNothing)
{
    struct Case {
        const char* costField;
        int blue, leaf;
        const char* message;
    };
    // The needed currency is 12, one short of the discounted 13, while the other stands at 100. A
    // check against the wrong currency would let the combine through.
    const Case cases[] = {
        {"combinebluecost", 12, 100, "Not enough blue."},
        {"combineleafcost", 100, 12, "Not enough leaf."},
    };
    // Both materials are at the limit level 2, so the refusal can come from the currency alone.
    GivePet(1, 2);
    GivePet(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costField);
        SetPurse(c.blue, c.leaf);
        OpenCombine(c.costField);
        Combine();
        const auto boxes = PopupsOfType(kPopupMessageBox);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(c.message, boxes[0].text);
        EXPECT_EQ(20, boxes[0].param);
        EXPECT_EQ(0, Requests("pet_combine"));
        ASSERT_TRUE(testsupport::PopupInspector::ClickButton(boxes[0].handle, 104));
        // The screen notices the answer to its box in the next frame and then forgets the handle,
        // which reads -1.
        Frame();
        EXPECT_EQ(-1, layer->GetCurrencyBox());
        layer->Close();
        // Popups outlive the layer, so they are cleared to let the next round count exactly one
        // box.
        PopupManager::GetInstance()->CloseAll();
    }
    // 13 blue is the smallest purse that is enough. The queued reply is a refusal, so the request
    // is seen without a wheel starting.
    SetPurse(13, 0);
    OpenCombine();
    server.QueueReply("pet_combine", XmlReply().Int("ret", 5));
    Combine();
    EXPECT_TRUE(PopupsOfType(kPopupMessageBox).empty()) << "13 is enough for 15 less 10 %";
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("pet_combine", testsupport::kWaitLimitSeconds, &request));
    // The request carries the same number as combinepet in the row of pet 8.
    EXPECT_EQ("5", request.params["petdata"]);
}

TEST_F(PetCombine, MaterialsBelowTheLimitOrMissingAreRefused)
{
    struct Case {
        const char* name;
        int secondLevel;
        std::string templateText;
        std::string toast;
    };
    // The limit replaces %d, but a template with %s or %n is shown unchanged, so a text table
    // cannot make the formatting read or write through an argument that is not there. In the last
    // case the collection says pet 3 is owned, yet the player has no record of it; that is refused
    // like a level too low.
    const Case cases[] = {
        {"below the limit", 1, "Materials need level %d.", "Materials need level 2."},
        {"a text conversion", 1, "Materials need %s.", "Materials need %s."},
        {"a write conversion", 1, "Materials need %n.", "Materials need %n."},
        {"no pet record", 0, "Materials need level %d.", "Materials need level 2."},
    };
    SetPurse(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The template has to be written and loaded before the combine is tried, because each
        // round uses another one.
        testsupport::TextTableWriter().Add("petmix_lv_fail", c.templateText).Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        // Without this, the pet 3 given in an earlier round would still be there in the case that
        // needs it missing.
        UserDataManager::GetInstance()->ClearPets();
        GivePet(1, 2);
        if (c.secondLevel > 0)
            GivePet(3, c.secondLevel);
        OpenCombine();
        Combine();
        const auto toasts = PopupsOfType(pettest::kToast);
        ASSERT_EQ(1u, toasts.size());
        EXPECT_EQ(c.toast, toasts[0].text);
        layer->Close();
        PopupManager::GetInstance()->CloseAll();
    }
    // The purse was full in every round, so the materials alone kept the request from being sent.
    EXPECT_EQ(0, Requests("pet_combine"));
}

TEST_F(PetCombine, SuccessSpinsTheWheelThenSwapsMaterialsForTheNewPet)
{
    GameLogManager::GetInstance()->SetEnabled(true);
    testsupport::GameLogRecords gameLogs;
    // Taken before the combine, so that the count below covers nothing but the record this combine
    // adds.
    const size_t logsBefore = gameLogs.Sent().size();
    SetPurse(100, 100);
    GivePet(1, 2);
    // Pet 3 is above the limit level and is also the selected companion, so using it up has to
    // clear the selection too.
    GivePet(3, 3, true);
    OpenCombine();
    server.QueueReply("pet_combine", Success());
    Combine();
    ASSERT_TRUE(FramesUntil([&] { return layer->GetRoulette() != nullptr; }));
    EXPECT_EQ(2, layer->GetRoulette()->GetMode());
    // The balances are taken over as soon as the reply arrives; the pets change after the wheel.
    EXPECT_EQ(2, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    EXPECT_EQ(9, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    // If this tap got through, it would leave the combine view while the result was still
    // outstanding.
    TapButton(layer->GetBackButton());
    EXPECT_TRUE(layer->IsCombineView()) << "touches wait for the wheel";
    EXPECT_EQ(PetCollectionEntry::kNotOwned, Entry(8)->ownedState) << "nothing applied before the wheel stops";
    // The limit is raised to 30 seconds so that the wheel can run to its end.
    ASSERT_TRUE(FramesUntil([&] { return layer->GetRoulette() == nullptr; }, 30));

    EXPECT_EQ(PetCollectionEntry::kOwned, Entry(8)->ownedState);
    EXPECT_EQ(1, Entry(8)->level);
    // The material entries stay in the list with their own state, while the player's records of
    // them are removed below.
    EXPECT_EQ(PetCollectionEntry::kUsedUp, Entry(1)->ownedState);
    EXPECT_EQ(PetCollectionEntry::kUsedUp, Entry(3)->ownedState);
    UserDataManager* player = UserDataManager::GetInstance();
    EXPECT_EQ(nullptr, player->FindPet(1));
    EXPECT_EQ(nullptr, player->FindPet(3));
    EXPECT_EQ(nullptr, player->GetSelectedPet()) << "the companion used up is no longer selected";
    const PetRecord* pet = player->FindPet(8);
    ASSERT_NE(nullptr, pet);
    EXPECT_EQ(1, pet->petLevel);
    // This comes to 85, the record id expected for pet 8 at level 1.
    EXPECT_EQ(8 * 5 + 45, pet->dataTableId);
    EXPECT_EQ(0, pet->selected);
    const auto logs = gameLogs.SentAtLeast(logsBefore + 1);
    // Exactly one record may be added; the fatal check also guards the read of the last one.
    ASSERT_EQ(logsBefore + 1, logs.size());
    EXPECT_EQ(8, logs.back().members.at("petidx").asInt());
    // The 15 is logged under usegold although it was paid in blue, and useblue stays 0. What was
    // really charged, 13 at most, is not in the record.
    EXPECT_EQ(15, logs.back().members.at("usegold").asInt()) << "the cost before the discount";
    EXPECT_EQ(0, logs.back().members.at("useblue").asInt());
}

TEST_F(PetCombine, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        XmlReply reply;
        std::string toast;
    };
    // A reply without ret counts as a refusal, so its balances of 1 must not reach the purse. The
    // message in the second reply contains %s to show that it is not used as a format.
    const Case cases[] = {
        {"no ret", XmlReply().Int("blue", 1).Int("leaf", 1), ""},
        {"ret 3 with a message", XmlReply().Int("ret", 3).Text("retmsg", "Try %s later"), "Try %s later"},
    };
    GivePet(1, 2);
    GivePet(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPurse(100, 100);
        OpenCombine();
        server.QueueReply("pet_combine", c.reply);
        Combine();
        ASSERT_TRUE(server.WaitFor("pet_combine", testsupport::kWaitLimitSeconds));
        // The network indicator going away tells that the reply has been handled. The five frames
        // after it give a wheel that should not come the time to appear.
        ASSERT_TRUE(FramesUntil([&] { return PopupsOfType(kPopupNetworkIndicator).empty(); }));
        Frames(5);
        EXPECT_EQ(nullptr, layer->GetRoulette());
        EXPECT_EQ(100, UserDataManager::GetInstance()->GetPlayerValues()->blue);
        const auto toasts = PopupsOfType(pettest::kToast);
        ASSERT_EQ(c.toast.empty() ? 0u : 1u, toasts.size());
        if (!c.toast.empty()) {
            EXPECT_EQ(c.toast, toasts[0].text) << "the server's text as it stands";
        }
        layer->Close();
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(PetCombine, SuccessWithoutABalanceKeepsIt)
{
    SetPurse(100, 100);
    GivePet(1, 2);
    GivePet(3, 2);
    OpenCombine();
    // The reply has no leaf field. A missing balance must leave the purse at 100 and not be read
    // as 0.
    server.QueueReply("pet_combine", XmlReply().Int("ret", 0).Int("blue", 40));
    Combine();
    ASSERT_TRUE(FramesUntil([&] { return layer->GetRoulette() != nullptr; }));
    EXPECT_EQ(40, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    EXPECT_EQ(100, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
}

TEST_F(PetCombine, PurchaseReplyMakesTheMaterialOwned)
{
    SetPurse(100, 100);
    GivePet(1, 2);
    // With one owned material, pet 1 is owned and pet 3, at material index 1, is still to be
    // bought.
    OpenCombine("combinebluecost", 1);
    EXPECT_FALSE(layer->AreAllMaterialsOwned());
    TapButton(layer->GetMaterialButton(1));
    const auto popups = PopupsOfType(kPopupPetShopBuy);
    ASSERT_EQ(1u, popups.size());
    auto* popup = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(popups[0].handle, 21);
    ASSERT_NE(nullptr, popup);
    // The price and the shop index come from the row of pet 3 in the collection reply.
    EXPECT_EQ(5, popup->GetPurchaseInfo().leafPrice);
    EXPECT_EQ(13, popup->GetPurchaseInfo().contentsIndex);

    // The first attempt is turned down. The message is a text key, and the box has to show the
    // text it stands for.
    server.QueueReply("pet_shop_contents_buy", XmlReply().Int("bySuccess", 0).Text("szMessage", "pet_sold_out"));
    Frames(20);
    TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
    ASSERT_TRUE(FramesUntil([&] { return !PopupsOfType(kPopupMessageBox).empty(); }));
    EXPECT_EQ("This pet is sold out.", PopupsOfType(kPopupMessageBox)[0].text);
    // A refused purchase leaves both the entry and the purse alone, and the popup stays open for
    // the second attempt.
    EXPECT_EQ(PetCollectionEntry::kNotOwned, Entry(3)->ownedState);
    EXPECT_EQ(100, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    // The box is answered before the second attempt, so that the screen is back at the popup.
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(layer->GetMessageBox(), 11));
    Frame();
    EXPECT_TRUE(PopupsOfType(kPopupMessageBox).empty());

    // This time the purchase succeeds: the leaf balance is 100 less the price of 5, and level 2
    // meets the limit that the combine below checks.
    server.QueueReply("pet_shop_contents_buy", XmlReply()
                                                   .Int("bySuccess", 1)
                                                   .Int("shCharacterIDX", 3 * 5 + 45)
                                                   .Int("byPetType", 3)
                                                   .Int("byPetLevel", 2)
                                                   .Int("nMyBlue", 100)
                                                   .Int("nMyLeaf", 95));
    Frames(20);
    TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
    // The handle goes back to -1 once the screen has dealt with the finished purchase, so what
    // follows reads settled values.
    ASSERT_TRUE(FramesUntil([&] { return layer->GetPurchasePopup() == -1; }));
    EXPECT_EQ(PetCollectionEntry::kOwned, Entry(3)->ownedState);
    EXPECT_TRUE(layer->AreAllMaterialsOwned());
    // Pet 1 was counted when the screen opened, and the bought pet raises the count to 2.
    EXPECT_EQ(2, layer->GetOwnedCount());
    EXPECT_EQ(95, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    const PetRecord* bought = UserDataManager::GetInstance()->FindPet(3);
    ASSERT_NE(nullptr, bought);
    EXPECT_EQ(2, bought->petLevel);
    EXPECT_EQ(0, bought->selected) << "a material bought here is not made the companion";

    // Popups left from the purchase are cleared so that they cannot catch the tap on the action
    // button.
    PopupManager::GetInstance()->CloseAll();
    server.QueueReply("pet_combine", Success());
    Combine();
    EXPECT_TRUE(server.WaitFor("pet_combine", testsupport::kWaitLimitSeconds)) << "combining proceeds";
}

// Pet 3 is its own material here, so the purchase popup draws the set the combine view
// previews. The popup deletes that set when it goes (the companion is another pet); the view
// takes its preview again, whether the popup was closed or the purchase reply closed it.
TEST_F(PetCombine, PurchaseReplyOrCloseLeavesThePreviewDrawable)
{
    ASSERT_TRUE(testsupport::PetSpriteFixtures::Write(env.Bundle()));
    // Piece 0 is the costume of level 1, the level pet 3 is previewed at.
    const testsupport::BoxColor piece = testsupport::PetSpriteFixtures::PieceColor(3, 0);
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought" : "closed");
        SetPurse(100, 100);
        UserDataManager::GetInstance()->ClearPets();
        // Pet 1 is made the companion, so the set of pet 3 is not kept alive as the companion's.
        GivePet(1, 2, true);
        // The mask 5 in the row of pet 3 names pets 1 and 3, which puts pet 3 itself at material
        // index 1, not owned and for sale at 5 leaf.
        OpenScreen(Collection({
            Row(1, {{"pethave", "1"}}),
            Row(3, {{"combineenable", "1"},
                    {"combinepet", "5"},
                    {"combinebluecost", "15"},
                    {"leaf", "5"},
                    {"shopidx", "13"}}),
        }));
        SelectPet(3);
        TapButton(layer->GetActionButton());
        ASSERT_TRUE(layer->IsCombineView());
        TapButton(layer->GetMaterialButton(1));
        const auto popups = PopupsOfType(kPopupPetShopBuy);
        ASSERT_EQ(1u, popups.size());
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(popups[0].handle, 21);
        ASSERT_NE(nullptr, popup);
        // The case depends on the popup and the preview sharing one pet, so this is checked before
        // going on.
        ASSERT_EQ(3, popup->GetPurchaseInfo().petType);
        Frames(20);
        if (bought) {
            server.QueueReply("pet_shop_contents_buy", XmlReply()
                                                           .Int("bySuccess", 1)
                                                           .Int("shCharacterIDX", pettest::LevelRecord(3, 1))
                                                           .Int("byPetType", 3)
                                                           .Int("byPetLevel", 1)
                                                           .Int("nMyBlue", 100)
                                                           .Int("nMyLeaf", 95));
            TapButton(popup->GetButton(PetShopPopupBuy::kBuyButton));
        } else {
            TapButton(popup->GetButton(PetShopPopupBuy::kCloseButton));
        }
        // Both ways of ending the popup have to clear the handle, whether by the close button or
        // by the reply.
        ASSERT_TRUE(FramesUntil([&] { return layer->GetPurchasePopup() == -1; }));
        // Two more frames let the popup go and the view draw its preview again before the pixel is
        // read.
        Frames(2);
        EXPECT_TRUE(PopupsOfType(kPopupPetShopBuy).empty());
        // The probe at (176, 252) must show the costume piece; if the view had lost its sprite
        // set, the colour would be missing.
        EXPECT_TRUE(testsupport::InkRow::Near({piece.r, piece.g, piece.b, 255}, env.PixelAt(400 - 224, 290 - 38), 4));
        layer->Close();
        // The screen is destroyed before the next round, so that round loads its sprite set anew
        // and does not lean on this one.
        layer.reset();
    }
}

} // namespace
