// The special-offer shop's side of a pet purchase: the reply to request 66, and the
// purchase applied locally when no usable reply came.

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/store/SpecialOfferShop.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdint>

namespace {

constexpr int kPetAchievementKinds[] = {3, 4, 5};
constexpr const char* kNoPopupMessage = "serv_msg_000";

// The amount left after paying a price; a price of 0 or less is not charged.
int32_t AfterPaying(int32_t amount, int32_t price)
{
    return static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(amount) - std::max(price, 0), 0));
}

} // namespace

void SpecialOfferShop::PollPurchaseReply()
{
    if (RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_PETSHOP_BUY))
        OnPurchaseReply(reply);
}

void SpecialOfferShop::OnPurchaseReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        ApplyPurchaseLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        const char* key = XmlGetChildText(server, "szMessage");
        ShowMessage(TextScript::GetInstance()->GetText(key ? key : ""));
        return;
    }
    const int petType = XmlGetChildInt(server, "byPetType");
    const int blue = XmlGetChildInt(server, "nMyBlue");
    const int leaf = XmlGetChildInt(server, "nMyLeaf");
    TakeBoughtPet(XmlGetChildInt(server, "shCharacterIDX"), petType, XmlGetChildInt(server, "byPetLevel"));
    const PlayerValues* before = Player()->GetPlayerValues();
    GameLogManager::GetInstance()->LogPetBuy(petType, before->leaf - leaf, before->blue - blue);
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
}

void SpecialOfferShop::ApplyPurchaseLocally()
{
    const auto* popup = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(m_purchasePopup, kPopupPetShopBuy);
    if (!popup) {
        ShowMessage(TextScript::GetInstance()->GetText(kNoPopupMessage));
        return;
    }
    const PetShopItem bought = popup->GetPurchaseInfo();
    const PlayerValues* values = Player()->GetPlayerValues();
    const int32_t blue = AfterPaying(values->blue, bought.bluePrice);
    const int32_t leaf = AfterPaying(values->leaf, bought.leafPrice);
    TakeBoughtPet(bought.characterId, bought.petType, bought.level);
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
    Player()->SaveDataFile();
}

void SpecialOfferShop::TakeBoughtPet(int characterIndex, int petType, int petLevel)
{
    ClosePurchasePopup();
    PetRecord pet;
    pet.selected = 1;
    pet.dataTableId = static_cast<int16_t>(characterIndex);
    pet.petType = static_cast<uint8_t>(petType);
    pet.petLevel = static_cast<uint8_t>(petLevel);
    Player()->SetPet(pet);
    Player()->SelectPet(petType);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    for (int kind : kPetAchievementKinds)
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    if (petType == kTutorialPetType && m_tutorialStep == kPurchaseStep)
        TutorialManager::GetInstance()->CompleteStep();
}
