// The skill page's popups and its three purchases: a deck slot ("open_deck.php"), a skill
// level ("level_up_skill.php") and a pack of skill uses ("skillcount_buy.php", on the
// page's own transfer), their replies and the purchase applied on the device when the
// server cannot be reached. A use purchase is applied once: by its reply or locally,
// whichever comes first clears it.

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/deck/DeckPageRequests.h"
#include "game/stageselect/deck/SkillDeckPanel.h"

#include <tinyxml.h>

namespace {

// The lowest final status, and the one that means success. Anything below it is progress, which
// OnPurchaseStatus drops.
constexpr int kFinished = 2;
constexpr int kShopButton = 11;
constexpr int kCloseButton = 104;
constexpr int kSlotConfirmButton = 19;
constexpr int kTenUsesButton = 108;
constexpr int kThirtyUsesButton = 109;
constexpr int kHundredUsesButton = 110;
constexpr int kLevelUpConfirmButton = 37;
constexpr int kSkillTutorial = 9;
constexpr int kConfirmTutorialStep = 6;
constexpr int kSkillLevelAchievement = 15;
// Keeps the low 8 bits, so a pack of 100 passes unchanged while a value of 300 would become 44.
constexpr int kByteMask = 0xFF;
constexpr const char* kUsesScript = "skillcount_buy.php";
constexpr const char* kSkillLevelUpScript = "level_up_skill.php";

int Blue()
{
    return Player()->GetPlayerValues()->blue;
}

// Completes the tutorial step only when both the skill tutorial and its confirm step are active,
// so calling it on an ordinary purchase changes nothing.
void TutorialConfirmHook()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == kSkillTutorial && tutorial->IsStepActive(kConfirmTutorialStep))
        tutorial->CompleteStep();
}

} // namespace

void SkillDeckPanel::HandlePopups()
{
    DeckPageRequests::HandleShortage(&m_shortagePopup);
    HandleCurrentPopup();
}

void SkillDeckPanel::HandleCurrentPopup()
{
    if (m_currentPopup == -1)
        return;
    // The popup is closed before the caller acts on the click. The handlers may store a new popup
    // in m_currentPopup, and closing afterwards would close that new one instead.
    const auto clicked = [this](int button) {
        if (!Popups()->IsButtonClicked(m_currentPopup, button))
            return false;
        DeckPageRequests::Close(&m_currentPopup);
        return true;
    };
    if (clicked(kSlotConfirmButton))
        RequestOpenDeck();
    else if (clicked(kCloseButton) || clicked(kShopButton))
        return;
    else if (clicked(kTenUsesButton))
        ConfirmPack(10);
    else if (clicked(kThirtyUsesButton))
        ConfirmPack(30);
    else if (clicked(kHundredUsesButton))
        ConfirmPack(100);
    else if (clicked(kLevelUpConfirmButton))
        ConfirmLevelUp();
}

void SkillDeckPanel::OpenShortage()
{
    m_shortagePopup = DeckPageRequests::OpenShortage(false);
}

// The first pack of 10 is let through on a player's first use purchase (the tutorial's);
// the request then still checks the balance.
void SkillDeckPanel::ConfirmPack(int count)
{
    const int price = PackPrice(Player()->GetSkillPrice(m_selected), count);
    const bool firstPurchase = count == 10 && Player()->GetSkillPurchaseCount(0) == 0;
    if (Blue() < price && !firstPurchase) {
        OpenShortage();
        return;
    }
    RequestSkillCountBuy(m_selected, count);
    TutorialConfirmHook();
}

void SkillDeckPanel::ConfirmLevelUp()
{
    // Compares against the price held in m_levelUpPrice. On a shortage nothing is sent, and the
    // tutorial step is not completed either.
    if (Blue() < m_levelUpPrice) {
        OpenShortage();
        return;
    }
    RequestLevelUp();
    // The waiting popup takes over m_currentPopup, which the confirm click has just released.
    // OnLevelUpReply or ApplyLevelUpLocally closes it through the same handle.
    m_currentPopup = DeckPageRequests::OpenWaiting();
    TutorialConfirmHook();
}

// Clears what the previous use purchase left behind, checks the skill and the balance, then
// records the purchase as pending and sends it. Both refusals return before anything is recorded,
// so no local purchase can follow from them.
void SkillDeckPanel::RequestSkillCountBuy(int skill, int count)
{
    // A close time left over from the last purchase would make PollSkillCountBuy ignore the new
    // transfer's status and delete the transfer once that time had passed.
    m_closeTime = 0.0;
    DeletePurchaseTransfer();
    DeckPageRequests::Close(&m_purchasePopup);
    if (!GameDataTable::GetInstance()->GetSkill(skill)) {
        m_purchasePopup =
            DeckPageRequests::OpenMessage(DeckPageRequests::kMessageParam, "skill_not_exist", {kShopButton});
        return;
    }
    if (Blue() < PackPrice(Player()->GetSkillPrice(skill), count)) {
        m_purchasePopup = DeckPageRequests::OpenMessage(DeckPageRequests::kMessageParam, "serv_msg_104", {kShopButton});
        return;
    }
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("skillindex", skill).SetInt("count", count);
    // Recorded before sending, because ApplySkillCountBuyLocally takes the skill and the count
    // from these two fields when the upload or the purchase itself fails.
    m_pendingSkill = skill;
    m_pendingCount = count;
    const std::string url = DeckPageRequests::ScriptUrl(kUsesScript);
    // When LoadDataFile returns true, the player data is uploaded first and the purchase is held
    // back; OnSaveDataReply then starts the page's transfer from the deferred URL and parameters.
    // Otherwise the transfer starts at once.
    if (Player()->LoadDataFile())
        RXHttp::GetInstance()->SaveDataAndRequest(HP_SKILLCOUNT_BUY, url.c_str(), params);
    else
        StartPurchaseTransfer(url.c_str(), params);
    m_purchasePopup = Popups()->OpenPopup(kPopupNetworkIndicator, DeckPageRequests::kMessageParam, nullptr);
}

// Replaces any earlier transfer. The status is zeroed and the callback registered before the
// request starts, so an early final status is neither lost nor overwritten.
void SkillDeckPanel::StartPurchaseTransfer(const char* url, const RequestParams& params)
{
    DeletePurchaseTransfer();
    m_purchaseTransfer = std::make_unique<VtHttpDownload>();
    m_purchaseStatus = 0;
    m_purchaseTransfer->TimeoutInterval_Set(RXHttp::GetTimeoutSeconds());
    // The transfer keeps a plain pointer to this panel, so it must be cancelled or deleted before
    // the panel goes away.
    m_purchaseTransfer->UserCallback_Set(&SkillDeckPanel::OnPurchaseStatus, this);
    RequestCipher::GetInstance()->StartRequest(m_purchaseTransfer.get(), url, params, true);
}

// A running transfer is cancelled first, so that no status arrives after it is gone.
void SkillDeckPanel::DeletePurchaseTransfer()
{
    if (!m_purchaseTransfer)
        return;
    // Status 0 means no final status has arrived, so the transfer may still be running. One that
    // has already ended is deleted without a cancel.
    if (m_purchaseStatus == 0)
        m_purchaseTransfer->Download_Cancel();
    m_purchaseTransfer.reset();
    m_purchaseStatus = 0;
}

void SkillDeckPanel::OnPurchaseStatus(void* panel, int status)
{
    // Only records the status. PollSkillCountBuy reads it later, so the reply is not parsed, nor
    // the transfer deleted, inside the transfer's own callback.
    if (status >= kFinished)
        static_cast<SkillDeckPanel*>(panel)->m_purchaseStatus = status;
}

void SkillDeckPanel::RequestOpenDeck()
{
    m_currentPopup = DeckPageRequests::ConfirmSlot(&m_shortagePopup);
}

void SkillDeckPanel::RequestLevelUp()
{
    const SkillSlot* skill = SelectedSkill();
    if (!skill)
        return;
    // Remembers which skill was asked for, since the selection can change before the reply.
    // ApplyLevelUpLocally compares the two before it charges anything.
    m_levelUpSkill = skill->skillIndex;
    RequestParams params;
    params.SetInt("seq", Player()->GetUserSeq()).SetInt("bySkillIndex", skill->skillIndex);
    DeckPageRequests::Send(HP_LEVELUP_SKILL, kSkillLevelUpScript, params);
}

// Runs the page's own transfer first, then collects the replies of the shared request queue for
// the three purchase ids.
void SkillDeckPanel::PollReplies()
{
    PollSkillCountBuy();
    if (m_purchasePopup != -1 && Popups()->IsButtonClicked(m_purchasePopup, kShopButton))
        DeckPageRequests::Close(&m_purchasePopup);
    RXHttp* http = RXHttp::GetInstance();
    for (int id : {HP_OPEN_DECK, HP_LEVELUP_SKILL, HP_SKILLCOUNT_BUY}) {
        RXHttpRequest* reply = http->TakeOwnResponse(id);
        if (!reply)
            continue;
        // Dispatches on the id the reply carries, not the one asked for, because the upload sent
        // ahead of a held purchase can come back here under its own id. That case lands in the
        // last branch.
        if (reply->id == HP_OPEN_DECK)
            OnOpenDeckReply(*reply);
        else if (reply->id == HP_LEVELUP_SKILL)
            OnLevelUpReply(*reply);
        else if (reply->id == HP_SKILLCOUNT_BUY)
            OnSkillCountBuyReply(reply->download.get(), reply->status);
        else
            OnSaveDataReply(*reply);
    }
}

// The upload that went ahead of a held purchase. A held use purchase then goes out on the
// page's own transfer; when the upload failed the purchase is applied on the device.
void SkillDeckPanel::OnSaveDataReply(RXHttpRequest& reply)
{
    RXHttp* http = RXHttp::GetInstance();
    // The reply is the upload's, so the held request's id is what tells which purchase was waiting
    // behind it and which local fallback applies on failure.
    const int held = http->GetDeferredRequestId();
    if (reply.status == kFinished && held == HP_SKILLCOUNT_BUY) {
        // For a use purchase the flag is false and the page starts the transfer itself, so that it
        // can watch it. The other held purchases pass true and start nothing here.
        http->RecvSaveData(&reply, false);
        StartPurchaseTransfer(http->GetDeferredUrl(), http->GetDeferredParams());
    } else if (reply.status == kFinished) {
        http->RecvSaveData(&reply, true);
    } else if (held == HP_OPEN_DECK) {
        ApplyOpenDeckLocally();
    } else if (held == HP_SKILLCOUNT_BUY) {
        ApplySkillCountBuyLocally();
    } else if (held == HP_LEVELUP_SKILL) {
        ApplyLevelUpLocally();
    }
}

void SkillDeckPanel::PollSkillCountBuy()
{
    if (!m_purchaseTransfer)
        return;
    // Two phases share one transfer: waiting for a final status, then keeping the ended transfer
    // for kCloseDelay. Testing the close time first stops the same reply from being handled twice.
    // A status handled at time 100.0 gives a close time of 101.5, and the first poll after that
    // deletes the transfer.
    if (m_closeTime != 0.0) {
        if (TimeManager::Now() > m_closeTime) {
            m_closeTime = 0.0;
            m_purchaseTransfer.reset();
        }
        return;
    }
    if (m_purchaseStatus == 0)
        return;
    OnSkillCountBuyReply(m_purchaseTransfer.get(), m_purchaseStatus);
    m_closeTime = TimeManager::Now() + kCloseDelay;
}

// Statuses 3 (failed), 4 (cancelled) and 5 (timed out) and a reply without "server" leave
// the purchase to the device.
void SkillDeckPanel::OnSkillCountBuyReply(const VtHttpDownload* download, int status)
{
    if (status != kFinished) {
        ApplySkillCountBuyLocally();
        return;
    }
    DeckPageRequests::Close(&m_purchasePopup);
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(download, &document, true);
    const TiXmlElement* server = document.FirstChildElement("server");
    if (!server) {
        ApplySkillCountBuyLocally();
        return;
    }
    if (XmlGetChildInt(server, "ret") != 0)
        ApplySkillCountBuy(*server);
    else
        m_purchasePopup = DeckPageRequests::OpenMessage(DeckPageRequests::kMessageParam,
                                                        XmlGetChildText(server, "retmsg"), {kShopButton});
    // The server has answered, so the pending purchase is cleared whether it was granted or
    // refused. A later local apply then returns at once.
    m_pendingSkill = -1;
    m_pendingCount = 0;
    m_closeTime = TimeManager::Now() + kCloseDelay;
}

void SkillDeckPanel::ApplySkillCountBuy(const TiXmlElement& server)
{
    if (const TiXmlElement* points = server.FirstChildElement("socialpoint"))
        Player()->SetSocialPoints(XmlGetChildInt(points, "mypoint"), XmlGetChildInt(points, "maxpoint"),
                                  XmlGetChildInt(points, "todaypoint"), XmlGetChildInt(points, "maxtodaypoint"));
    const int blue = XmlGetChildInt(&server, "blue");
    const int leaf = XmlGetChildInt(&server, "leaf");
    const int index = XmlGetChildInt(&server, "skillindex");
    if (SkillSlot* skill = index >= 0 ? Player()->GetSkill(index) : nullptr) {
        // The server sends the new total, not the number bought. With 5 uses before and a total of
        // 15, added is 10; a total that did not rise leaves the purchase count alone.
        const int before = skill->count;
        const int count = XmlGetChildInt(&server, "isskillcount");
        const int added = count - before;
        if (added >= 1)
            Player()->AddSkillPurchaseCount(index, added & kByteMask);
        skill->count = count;
        SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
        const PlayerValues* values = Player()->GetPlayerValues();
        // The amounts spent are the old balances minus the new ones, so this must run before
        // SetBlue and SetLeaf. Going from 1000 to 800 blue logs 200.
        GameLogManager::GetInstance()->LogSkillCountBuy(index, added, values->blue - blue, values->leaf - leaf, before);
    }
    Player()->SetBlue(blue);
    Player()->SetLeaf(leaf);
    // Starts the purchase effect, which Draw times from this moment.
    m_purchaseTime = TimeManager::Now();
}

void SkillDeckPanel::OnOpenDeckReply(RXHttpRequest& reply)
{
    DeckPageRequests::Close(&m_currentPopup);
    m_currentPopup = DeckPageRequests::OnSlotReply(reply);
}

void SkillDeckPanel::OnLevelUpReply(RXHttpRequest& reply)
{
    // The waiting popup is closed only if it still exists; the handle may refer to one that is
    // already gone.
    if (m_currentPopup != -1 && Popups()->FindPopup(m_currentPopup)) {
        DeckPageRequests::Close(&m_currentPopup);
        Popups()->Clear();
    }
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        // Without a "server" element there is no result to read, so the level-up is applied on the
        // device instead.
        ApplyLevelUpLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        m_currentPopup = DeckPageRequests::OpenMessage(
            DeckPageRequests::kMessageParam, XmlGetChildText(server, "szMessage"), {kShopButton, kCloseButton});
        // A refusal ends the request. Clearing the skill keeps ApplyLevelUpLocally from charging
        // for it later.
        m_levelUpSkill = -1;
        return;
    }
    const int index = XmlGetChildInt(server, "bySkillIndex");
    SkillSlot* skill = index >= 0 ? Player()->GetSkill(index) : nullptr;
    Player()->SetBlue(XmlGetChildInt(server, "nMyBlue"));
    Player()->SetLeaf(XmlGetChildInt(server, "nMyLeaf"));
    // The level is written only if the record found really carries the replied index. Otherwise
    // null is passed, and the sound, the achievement check and the reset still happen. The
    // balances come from the server in both cases.
    FinishLevelUp(skill && skill->skillIndex == index ? skill : nullptr,
                  XmlGetChildInt(server, "bySkillLevel") & kByteMask);
}

// Shared end of a level-up, from the server or applied locally. Callers set the new balance first,
// so the blue and leaf achievements are checked against it.
void SkillDeckPanel::FinishLevelUp(SkillSlot* skill, int level)
{
    if (skill)
        skill->level = level;
    SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
    DeckPageRequests::CheckAchievements(
        {DeckPageRequests::kBlueAchievement, DeckPageRequests::kLeafAchievement, kSkillLevelAchievement});
    m_levelUpSkill = -1;
}

void SkillDeckPanel::ApplyOpenDeckLocally()
{
    DeckPageRequests::Close(&m_currentPopup);
    DeckPageRequests::ApplySlotLocally();
}

// Only when the selected card still holds the skill asked for; the price is that skill's.
void SkillDeckPanel::ApplyLevelUpLocally()
{
    DeckPageRequests::Close(&m_currentPopup);
    // No level-up is waiting, so nothing is charged and nothing is saved.
    if (m_levelUpSkill < 0)
        return;
    SkillSlot* skill = SelectedSkill();
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(m_levelUpSkill);
    if (skill && skill->skillIndex == m_levelUpSkill) {
        // The price comes from the skill's table record, or is 0 without one. With 500 blue, a
        // value6 of 120 and level 3, the player ends at 380 blue and level 4.
        Player()->SetBlue(Blue() - (record ? record->value6 : 0));
        FinishLevelUp(skill, (skill->level + 1) & kByteMask);
    } else {
        m_levelUpSkill = -1;
    }
    // Saved after the change, so the player-data file holds the new level and balance.
    Player()->SaveDataFile();
}

void SkillDeckPanel::ApplySkillCountBuyLocally()
{
    // A pending skill of -1 means the purchase was already settled or never made. This check and
    // the reset at the end let the uses be added only once.
    if (m_pendingSkill < 0)
        return;
    DeckPageRequests::Close(&m_purchasePopup);
    SkillSlot* skill = Player()->GetSkill(m_pendingSkill);
    if (skill && GameDataTable::GetInstance()->GetSkill(m_pendingSkill)) {
        const int total = PackPrice(Player()->GetSkillPrice(m_pendingSkill), m_pendingCount);
        Player()->AddSkillPurchaseCount(m_pendingSkill, m_pendingCount & kByteMask);
        // The local counterpart of ApplySkillCountBuy: here the count is added to the total
        // instead of replacing it. With 5 uses and a pack of 30 the skill ends at 35, and the pack
        // price is taken from blue.
        skill->count += m_pendingCount;
        SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
        Player()->SetBlue(Blue() - total);
        m_purchaseTime = TimeManager::Now();
    }
    // Gives an ended transfer its delay before PollSkillCountBuy deletes it. RequestSkillCountBuy
    // sets it back to 0 for the next purchase.
    m_closeTime = TimeManager::Now() + kCloseDelay;
    Player()->SaveDataFile();
    m_pendingSkill = -1;
    m_pendingCount = 0;
}
