/*
 * Runs the purchase of an offered pet, from its popup to the player's new pet and balances. Open
 * fills the popup and Update closes it once it is done, leading to a currency shop tab when money
 * was short. A server reply arrives in OnReply, which takes the new balances from it; ApplyLocally
 * works them out from the popup instead. Both finish through TakeBoughtPet, which closes the
 * popup, so whatever is needed from the popup must be read before that call.
 */
#include "game/store/SpecialOfferPurchase.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/store/SpecialOffer.h"
#include "game/store/SpecialOfferShop.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdint>

namespace {

constexpr int kPetAchievementKinds[] = {3, 4, 5};
constexpr const char* kNoPopupMessage = "serv_msg_000";
constexpr int kMessageParam = 24;
constexpr int kMessageButton = 11;
constexpr int kBlueShop = 2;
constexpr int kLeafShop = 1;
constexpr int kShopLayer = 22;

// The amount left after paying a price; a price of 0 or less is not charged.
int32_t AfterPaying(int32_t amount, int32_t price)
{
    // An amount of 100 and a price of 30 leave 70, a price of -1 leaves 100, and 20 against 50
    // stops at 0. The subtraction is done in 64 bits so that it cannot overflow.
    return static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(amount) - std::max(price, 0), 0));
}

} // namespace

SpecialOfferPurchase::SpecialOfferPurchase(SpecialOfferShop& shop) : m_shop(shop) {}

void SpecialOfferPurchase::Open(const SpecialOffer& offer)
{
    PetShopItem item;
    item.description = offer.description;
    const PetRecord* owned = UserDataManager::GetInstance()->FindPet(offer.petType);
    // For a pet already owned the popup gets the player's own record and level, and the item's
    // prices and contents index keep their defaults.
    if (owned) {
        item.characterId = owned->dataTableId;
        item.petType = owned->petType;
        item.level = owned->petLevel;
    } else {
        item.characterId = offer.characterIndex;
        item.petType = offer.petType;
        item.level = offer.petLevel;
        item.contentsIndex = offer.contentsId;
        // The popup gets the charged price, not the row's shown one: 99 at 25 % is 74 here and 75
        // in the row.
        item.bluePrice = offer.ChargedPrice(offer.bluePrice);
        item.leafPrice = offer.ChargedPrice(offer.leafPrice);
    }
    PopupManager* popups = PopupManager::GetInstance();
    m_purchasePopup = popups->OpenPopup(kPopupPetShopBuy, PopupManager::kTextSize, "");
    if (auto* popup = popups->FindPopupAs<PetShopPopupBuy>(m_purchasePopup, kPopupPetShopBuy))
        popup->SetupBuy(owned != nullptr, item);
    SoundManager::GetInstance()->PlaySound(kSoundSelect);
}

void SpecialOfferPurchase::Update()
{
    const auto* popup = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(m_purchasePopup, kPopupPetShopBuy);
    // The popup can be closed from elsewhere; the stale handle is then forgotten.
    if (!popup) {
        m_purchasePopup = -1;
        return;
    }
    if (!popup->IsDone())
        return;
    MoneyManager* money = MoneyManager::GetInstance();
    // The result is read before Close, since the popup must not be used after it. Results other
    // than the two shortages open no tab.
    if (popup->GetResult() == PetShopPopupBuy::kBlueShort)
        money->OpenShopTab(kBlueShop);
    else if (popup->GetResult() == PetShopPopupBuy::kLeafShort)
        money->OpenShopTab(kLeafShop);
    money->SetLobbyStartLayer(kShopLayer);
    Close();
}

void SpecialOfferPurchase::Close()
{
    if (m_purchasePopup != -1)
        PopupManager::GetInstance()->ClosePopup(m_purchasePopup);
    m_purchasePopup = -1;
}

void SpecialOfferPurchase::UpdateMessagePopup()
{
    if (m_messagePopup != -1 && PopupManager::GetInstance()->IsButtonClicked(m_messagePopup, kMessageButton))
        CloseMessagePopup();
}

void SpecialOfferPurchase::ShowMessage(const char* text)
{
    // One message at a time: a text that comes while another is open is dropped, not queued.
    if (m_messagePopup != -1)
        return;
    m_messagePopup = PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, kMessageParam, text);
    PopupManager::GetInstance()->AddButton(m_messagePopup, kMessageButton);
}

void SpecialOfferPurchase::CloseMessagePopup()
{
    if (m_messagePopup != -1)
        PopupManager::GetInstance()->ClosePopup(m_messagePopup);
    m_messagePopup = -1;
}

void SpecialOfferPurchase::OnReply(RXHttpRequest* reply, int tutorialStep)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    // With no server element to read, the purchase is passed to the shop to be applied locally.
    if (!server) {
        m_shop.ApplyPurchaseLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        const char* key = XmlGetChildText(server, "szMessage");
        // A refusal changes neither pet nor balances. A reply without the message field looks up
        // an empty key, so no null is passed on.
        m_shop.ShowMessage(TextScript::GetInstance()->GetText(key ? key : ""));
        return;
    }
    const int petType = XmlGetChildInt(server, "byPetType");
    const int blue = XmlGetChildInt(server, "nMyBlue");
    const int leaf = XmlGetChildInt(server, "nMyLeaf");
    TakeBoughtPet(XmlGetChildInt(server, "shCharacterIDX"), petType, XmlGetChildInt(server, "byPetLevel"),
                  tutorialStep);
    // The old balances are needed for the log, so they are read before SetBlue and SetLeaf. With
    // 500 before and 420 in the reply, 80 is logged as spent.
    const PlayerValues* before = Player()->GetPlayerValues();
    GameLogManager::GetInstance()->LogPetBuy(petType, before->blue - blue, before->leaf - leaf);
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
}

void SpecialOfferPurchase::ApplyLocally(int tutorialStep)
{
    // The popup is the source of what was bought, so it must still be open here; otherwise a
    // message is shown and nothing is applied.
    const auto* popup = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(m_purchasePopup, kPopupPetShopBuy);
    if (!popup) {
        m_shop.ShowMessage(TextScript::GetInstance()->GetText(kNoPopupMessage));
        return;
    }
    // A copy, because TakeBoughtPet closes the popup while these values are still in use.
    const PetShopItem bought = popup->GetPurchaseInfo();
    const PlayerValues* values = Player()->GetPlayerValues();
    const int32_t blue = AfterPaying(values->blue, bought.bluePrice);
    const int32_t leaf = AfterPaying(values->leaf, bought.leafPrice);
    TakeBoughtPet(bought.characterId, bought.petType, bought.level, tutorialStep);
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
    // Saved last, so that the pet and both balances have been set by then.
    Player()->SaveDataFile();
}

// The common end of both purchase paths. It does not touch the balances; the callers set them
// afterwards.
void SpecialOfferPurchase::TakeBoughtPet(int characterIndex, int petType, int petLevel, int tutorialStep)
{
    Close();
    PetRecord pet;
    pet.selected = 1;
    pet.dataTableId = static_cast<int16_t>(characterIndex);
    pet.petType = static_cast<uint8_t>(petType);
    pet.petLevel = static_cast<uint8_t>(petLevel);
    // The record is handed over before its type is selected, so the selection follows the new pet.
    Player()->SetPet(pet);
    Player()->SelectPet(petType);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    for (int kind : kPetAchievementKinds)
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    // Both must match: buying another pet during that step, or this type at another time, does not
    // move the tutorial on.
    if (petType == SpecialOfferShop::kTutorialPetType && tutorialStep == kPurchaseStep)
        TutorialManager::GetInstance()->CompleteStep();
}
