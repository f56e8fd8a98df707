// The army page's popups, its two purchases ("open_deck.php" for a deck slot,
// "level_up_army.php" for an army level), their replies and the purchase applied on the
// device when the server cannot be reached.

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/stageselect/deck/DeckPageRequests.h"
#include "game/stageselect/deck/DeckSheet.h"

#include <algorithm>
#include <tinyxml.h>

#include <string>

namespace {

constexpr int kFinished = 2;
constexpr int kShopButton = 11;
constexpr int kCloseButton = 104;
constexpr int kSlotConfirmButton = 19;
constexpr int kLevelUpConfirmButton = 37;
constexpr int kConfirmTutorialStep = 7;
constexpr int kLevelAchievement = 8;
constexpr int kMaximumLevel = 255;
constexpr const char* kArmyLevelUpScript = "level_up_army.php";

} // namespace

void ArmyDeckPanel::CloseCurrentPopup()
{
    DeckPageRequests::Close(&m_currentPopup);
}

void ArmyDeckPanel::HandlePopups()
{
    // The shortage popup comes first, so one opened by a confirmation in HandleCurrentPopup is not
    // examined until the next frame.
    HandleShortagePopup();
    HandleCurrentPopup();
}

void ArmyDeckPanel::HandleShortagePopup()
{
    DeckPageRequests::HandleShortage(&m_shortagePopup);
}

void ArmyDeckPanel::HandleCurrentPopup()
{
    if (m_currentPopup == -1)
        return;
    // m_currentPopup may be the slot offer, the level-up popup or a waiting popup, and the button
    // number decides which action follows. It is closed before the confirmation runs because that
    // stores the handle of the next popup in the same field; closing afterwards would take the new
    // one away.
    if (Popups()->IsButtonClicked(m_currentPopup, kSlotConfirmButton)) {
        CloseCurrentPopup();
        ConfirmSlotPurchase();
    } else if (Popups()->IsButtonClicked(m_currentPopup, kCloseButton) ||
               Popups()->IsButtonClicked(m_currentPopup, kShopButton)) {
        CloseCurrentPopup();
    } else if (Popups()->IsButtonClicked(m_currentPopup, kLevelUpConfirmButton)) {
        CloseCurrentPopup();
        ConfirmLevelUp();
    }
}

void ArmyDeckPanel::OpenShortage(bool leaf)
{
    m_shortagePopup = DeckPageRequests::OpenShortage(leaf);
}

void ArmyDeckPanel::ConfirmSlotPurchase()
{
    m_currentPopup = DeckPageRequests::ConfirmSlot(&m_shortagePopup);
}

void ArmyDeckPanel::ConfirmLevelUp()
{
    // The balance is tested at confirmation because the level-up popup opens even when the price
    // is not covered. Exactly the price is enough: 500 blue pays for 500. A refusal returns before
    // the tutorial step completes and before anything is sent.
    if (Player()->GetPlayerValues()->blue < m_levelUpPrice) {
        OpenShortage(false);
        SoundManager::GetInstance()->PlaySound(kSoundRefused);
        return;
    }
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == DeckSheet::kDeckTutorial && tutorial->IsStepActive(kConfirmTutorialStep))
        tutorial->CompleteStep();
    m_currentPopup = DeckPageRequests::OpenWaiting();
    SendLevelUpRequest();
}

void ArmyDeckPanel::SendLevelUpRequest()
{
    const ArmySlot* army = SelectedArmy();
    if (!army)
        return;
    RequestParams params;
    params.SetInt("seq", Player()->GetUserSeq()).SetInt("byArmyIndex", army->unitIndex);
    // Remembered apart from m_selected, which a click can change before the reply arrives.
    // FinishLevelUp clears it.
    m_pendingArmy = army->unitIndex;
    DeckPageRequests::Send(HP_LEVELUP_ARMY, kArmyLevelUpScript, params);
}

void ArmyDeckPanel::PollReplies()
{
    RXHttp* http = RXHttp::GetInstance();
    for (int id : {HP_OPEN_DECK, HP_LEVELUP_ARMY}) {
        RXHttpRequest* reply = http->TakeOwnResponse(id);
        if (!reply)
            continue;
        // The reply's own id decides, not the id asked for, because a save-data upload sent ahead
        // of the purchase can come back in its place.
        if (reply->id == HP_OPEN_DECK)
            OnSlotReply(*reply);
        else if (reply->id == HP_LEVELUP_ARMY)
            OnLevelUpReply(*reply);
        else
            OnSaveDataReply(*reply);
    }
}

// The upload that went ahead of a held purchase: on success the purchase goes out; when it
// failed the purchase is applied on the device instead.
void ArmyDeckPanel::OnSaveDataReply(RXHttpRequest& reply)
{
    RXHttp* http = RXHttp::GetInstance();
    if (reply.status == kFinished) {
        http->RecvSaveData(&reply, true);
        return;
    }
    // Only two purchases are polled for, so a held request that is not the slot purchase is the
    // level-up.
    if (http->GetDeferredRequestId() == HP_OPEN_DECK)
        ApplySlotPurchaseLocally();
    else
        ApplyLevelUpLocally();
}

void ArmyDeckPanel::OnSlotReply(RXHttpRequest& reply)
{
    // The waiting popup goes first, since the handle returned by the reply handling replaces it.
    CloseCurrentPopup();
    m_currentPopup = DeckPageRequests::OnSlotReply(reply);
}

void ArmyDeckPanel::OnLevelUpReply(RXHttpRequest& reply)
{
    CloseCurrentPopup();
    // TakeVerdict is given three outcomes to pick from: the level applied on the device, the
    // figures from the server, or a popup with the server's message.
    DeckPageRequests::TakeVerdict(
        reply, [this] { ApplyLevelUpLocally(); }, [this](const TiXmlElement& server) { ApplyLevelUp(server); },
        [](const TiXmlElement& server) {
            Popups()->OpenPopup(kPopupAutoText, DeckPageRequests::kMessageParam,
                                Text(XmlGetChildText(&server, "szMessage")));
        });
}

void ArmyDeckPanel::ApplyLevelUp(const TiXmlElement& server)
{
    const int army = XmlGetChildInt(&server, "byArmyIndex");
    const int level = XmlGetChildInt(&server, "byArmyLevel");
    const int blue = XmlGetChildInt(&server, "nMyBlue");
    const int leaf = XmlGetChildInt(&server, "nMyLeaf");
    ArmySlot* selected = SelectedArmy();
    if (selected && selected->unitIndex == army)
        selected->level = level;
    const PlayerValues* values = Player()->GetPlayerValues();
    // Logged before the balances are set, because the amounts spent are the old balance minus the
    // new one: blue going from 500 to 380 logs 120.
    GameLogManager::GetInstance()->LogArmyLevelUp(army, level, values->blue - blue, values->leaf - leaf);
    // The server sends whole balances, not differences, so they replace the local ones.
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
    DeckPageRequests::CheckAchievements(
        {kLevelAchievement, DeckPageRequests::kBlueAchievement, DeckPageRequests::kLeafAchievement});
    FinishLevelUp();
}

// Common end of both level-up paths. The recorded time starts the effect in Draw, and clearing
// m_pendingArmy marks the request as settled, so a later ApplyLevelUpLocally changes no level or
// balance.
void ArmyDeckPanel::FinishLevelUp()
{
    SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
    m_currentPopup = -1;
    m_levelUpTime = TimeManager::GetInstance()->GetTotalTime();
    m_pendingArmy = -1;
}

void ArmyDeckPanel::ApplySlotPurchaseLocally()
{
    CloseCurrentPopup();
    DeckPageRequests::ApplySlotLocally();
}

void ArmyDeckPanel::ApplyLevelUpLocally()
{
    CloseCurrentPopup();
    // No request is outstanding, so there is nothing to charge for.
    if (m_pendingArmy < 0)
        return;
    ArmySlot* selected = SelectedArmy();
    // Level 254 becomes 255 and 255 stays; this is a fixed bound, separate from the cap that sets
    // the maximum look.
    if (selected && selected->unitIndex == m_pendingArmy)
        selected->level = std::min(selected->level + 1, kMaximumLevel);
    Player()->SetBlue(Player()->GetPlayerValues()->blue - m_levelUpPrice);
    DeckPageRequests::CheckAchievements(
        {kLevelAchievement, DeckPageRequests::kBlueAchievement, DeckPageRequests::kLeafAchievement});
    FinishLevelUp();
    // Written last so that the file is saved after the level and the blue have changed.
    Player()->SaveDataFile();
}
