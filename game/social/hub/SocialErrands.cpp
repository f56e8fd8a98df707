// The hub's weekly errands: last week's ranking, the cross promotion and its queued texts,
// the invite-reward offer, the daily attendance reward and the resend of a purchase result
// the store could not report.

#include "game/social/hub/SocialErrands.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupAttendance.h"
#include "game/popups/rewards/PopupInviteReward.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialChildPopups.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/social/popups/PopupSocialLastWeekRank.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PendingPurchaseReport.h"
#include "port/core/CheckedSum.h"

#include <tinyxml.h>

#include <string>

namespace {

// The two world-clear limits are compared as whole numbers, not bit by bit, and on different
// sides: a clear value of exactly 4083 passes the last-week gate, while 1022 still fails the
// cross-promotion gate, which needs at least 1023.
constexpr uint64_t kLastWeekRankMask = 4083;
constexpr uint64_t kCrossPromotionMask = 1022;
constexpr uint8_t kCrossPromotionShown = 2;
// A sale of this type is still logged and credited, but is left out of the social manager's
// purchase report.
constexpr int32_t kUnreportedKind = 2;
constexpr int kAttendanceParam = 24;

// The values double as indices into the three-slot gain array of the attendance log, and are
// compared with the reward type of the attendance rows, so they must stay 0 to 2 and in step with
// that data.
enum AttendanceRewardType { kLeafReward = 0, kBlueReward = 1, kSoulReward = 2 };

uint64_t FirstWorldClearMask()
{
    return Player()->GetWorldClearBits(0);
}

// A value the reply names replaces the player's; the gain of one it leaves out is 0.
int32_t Gain(const TiXmlElement& server, const char* name, int32_t current, int32_t* total)
{
    *total = current;
    // With a current value of 100 and a reply of 150, the total becomes 150 and the gain 50. The
    // total is preset to the current value, so a missing element leaves the balance as it was.
    if (!XmlReadChildInt(&server, name, total))
        return 0;
    // The current value is widened to 64 bits before the negation, because negating the lowest
    // 32-bit value would overflow.
    return port::CheckedSum::Int32(*total, -int64_t{current}, name);
}

} // namespace

SocialErrands::SocialErrands(PopupSocial& hub) : m_hub(hub) {}

void SocialErrands::RequestLastWeekRank()
{
    // The level is copied before the gates below, so the player's own social entry is refreshed
    // even when no request goes out.
    if (SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        me->m_byLevel = static_cast<uint8_t>(Player()->GetLevel());
    if (FirstWorldClearMask() < kLastWeekRankMask)
        return;
    // Either reason is enough to ask: the player's stored week differs from the current rank week,
    // or the refresh time has already passed.
    const bool newWeek = Player()->GetLastWeekRankWeek() != rankWeekNumber;
    if (newWeek || rankRefreshTime < TimeManager::GetInstance()->GetWallClock())
        m_hub.SendRequest(HP_RANK_REFRESH, RequestParams::ForPlayer());
}

void SocialErrands::OnLastWeekRank(SocialPendingRequest& pending)
{
    // The earlier popup is closed first, since the line that opens the new one overwrites the only
    // handle to it.
    m_hub.CloseLastWeekRank();
    PopupManager* popups = PopupManager::GetInstance();
    m_lastWeekRankHandle = popups->OpenPopup(kPopupSocialLastWeekRank, kBoxParam, "");
    if (auto* ranking = popups->FindPopupAs<PopupSocialLastWeekRank>(m_lastWeekRankHandle, kPopupSocialLastWeekRank))
        ranking->ParseReply(pending.download);
}

bool SocialErrands::RequestCrossPromotion()
{
    if (Player()->GetCrossPromotionState() >= kCrossPromotionShown || FirstWorldClearMask() <= kCrossPromotionMask)
        return false;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("type", 1);
    m_hub.SendRequest(HP_PROMOTION_DOROVAN, params);
    return true;
}

// The texts are queued; with "ret" 1 the last one shows now and the others after each
// dismissal, last received first.
void SocialErrands::OnCrossPromotion(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = PopupSocial::ReadReply(pending, &document);
    if (!server)
        return;
    // The preset of -1 keeps a reply without "ret" from counting as the 1 that shows a text.
    int32_t ret = -1;
    XmlReadChildInt(server, "ret", &ret);
    for (const TiXmlElement* element = server->FirstChildElement("data"); element;
         element = element->NextSiblingElement("data")) {
        const char* text = XmlFindChildText(element, "cpmsg");
        // Texts beyond the ten slots are dropped. The count is not reset here, so new texts go on
        // top of any still waiting from an earlier reply.
        if (text && m_messageCount < kQueueSize)
            m_messageQueue[m_messageCount++] = text;
    }
    if (ret != 1 || m_messageCount == 0)
        return;
    // The queue is used as a stack: with A, B and C stored, C shows now, then B, then A. Lowering
    // the count first makes it the index of the last text.
    --m_messageCount;
    m_hub.ShowMessage(m_messageQueue[m_messageCount].c_str(), kBoxParam, false);
    // Reached only once a text has been shown; until then the state stays below the limit and
    // RequestCrossPromotion may ask again.
    Player()->SetCrossPromotionState(kCrossPromotionShown);
}

// Offered while the player has fewer invitations than the last reward needs.
void SocialErrands::ShowInviteRewardPopup()
{
    m_hub.CloseInviteReward();
    if (!Player()->GetPopupInviteReward())
        return;
    const InviteRewardRow* rows = GameDataTable::GetInstance()->GetInviteRewards();
    const InviteRewardRow& last = rows[GameDataTable::kInviteRewardRows - 1];
    for (int i = 0; i < GameDataTable::kInviteRewardRows; ++i) {
        // The invitation test is the same for every row, so the loop only looks for one row with a
        // non-zero need. The return after opening keeps a second such row from opening another
        // popup over the same handle.
        if (rows[i].invitesNeeded != 0 && Player()->GetInviteCount() < last.invitesNeeded) {
            m_inviteRewardHandle = PopupManager::GetInstance()->OpenPopup(kPopupInviteReward, kBoxParam, "");
            return;
        }
    }
}

// A damaged file is dropped with one log line, so it is not read again by every hub.
bool SocialErrands::ResendPurchaseResult()
{
    if (!PendingPurchaseReport::Exists())
        return false;
    std::string query;
    PendingPurchaseReport::Sale sale;
    // The sale is read only to prove the file is whole; the request needs just the query. A
    // readable file is kept, because OnPurchaseResult takes the sale details from it when the
    // reply arrives.
    if (!PendingPurchaseReport::Read(&query, &sale)) {
        PendingPurchaseReport::Delete();
        return false;
    }
    m_hub.SendRequest(HP_BLUELEAFSHOP_PURCHASE, RequestParams::FromEncodedQuery(query.c_str()));
    return true;
}

void SocialErrands::OnPurchaseResult(SocialPendingRequest& pending)
{
    if (!PendingPurchaseReport::Exists())
        return;
    std::string query;
    PendingPurchaseReport::Sale sale;
    // The sale must be read before the file is deleted, as the log, the report and the present
    // message below all use it.
    const bool readable = PendingPurchaseReport::Read(&query, &sale);
    PendingPurchaseReport::Delete();
    TiXmlDocument document;
    const TiXmlElement* server = PopupSocial::ReadReply(pending, &document);
    if (!readable || !server)
        return;
    const int32_t ret = XmlGetChildInt(server, "ret");
    if (ret == 0)
        return;
    UserDataManager* player = Player();
    PlayerValues* values = player->GetPlayerValues();
    int32_t leaf = 0;
    int32_t blue = 0;
    int32_t soul = 0;
    // All three gains are taken before the balances are replaced, since each is the difference
    // between the reply's total and the old balance.
    const int32_t leafGain = Gain(*server, "leaf", values->leaf, &leaf);
    const int32_t blueGain = Gain(*server, "blue", values->blue, &blue);
    const int32_t soulGain = Gain(*server, "soul", values->soul, &soul);
    player->SetBlue(blue);
    player->SetLeaf(leaf);
    values->soul = soul;
    GameLogManager::GetInstance()->LogPurchase(sale.salesIndex, leafGain, blueGain, soulGain,
                                               static_cast<float>(sale.price));
    if (sale.salesType != kUnreportedKind)
        SocialManager::GetInstance()->ReportPurchase(0, static_cast<float>(sale.price / 100.0), 1);
    if (CurrencyShop::s_presentTarget) {
        const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
        CurrencyShop::TellPresentTarget(sale.salesType,
                                        port::CheckedSum::Int32(sale.amount, sale.bonus, "amount + bonus"),
                                        me ? me->m_szNickname : "");
    }
}

// Today's row is read only when the day lies within the rows; the card gets every row.
void SocialErrands::ShowAttendanceReward()
{
    UserDataManager* player = UserDataManager::GetInstance();
    const AttendanceRecord* attendance = player->GetAttendance();
    const int day = attendance->attendanceCount;
    const int rows = static_cast<int>(attendance->rewards.size());
    // An open card, an empty reward list or a day count of 0 ends the call before anything is
    // logged or cleared.
    if (m_attendancePopup || rows == 0 || day == 0)
        return;
    int gained[3] = {};
    if (day <= rows) {
        // Days count from 1 and rows from 0. On day 3 of 7 the third row is read; if it holds 50
        // of type 1, the log gets blue 50, leaf 0 and soul 0. On day 8 of 7 the log gets three
        // zeros and the card still opens.
        const AttendanceRecord::Reward& today = attendance->rewards[static_cast<size_t>(day - 1)];
        if (today.rewardType <= kSoulReward)
            gained[today.rewardType] = today.reward;
    }
    GameLogManager::GetInstance()->LogAttendanceReward(gained[kBlueReward], gained[kLeafReward], gained[kSoulReward],
                                                       day);
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupAttendance, kAttendanceParam, "");
    m_attendancePopup = popups->FindPopup(handle);
    if (auto* card = popups->FindPopupAs<PopupAttendance>(handle, kPopupAttendance)) {
        card->SetDay(day);
        for (const AttendanceRecord::Reward& reward : attendance->rewards)
            card->SetReward(reward.rewardDay, reward.reward, reward.rewardType);
    }
    // Clearing comes last because the log and the card are filled from the player's own attendance
    // record.
    player->ClearAttendance();
}

// Queued texts follow one per dismissal, the last queued first.
void SocialErrands::ShowNextMessage()
{
    if (m_messageCount == 0)
        return;
    --m_messageCount;
    m_hub.ShowMessage(m_messageQueue[m_messageCount].c_str(), kBoxParam, false);
}

void SocialErrands::ServePopups()
{
    // A handle of -1 means no popup is held. The two popups are judged differently: the invite
    // offer by its own active flag, the ranking by the shared child-popup test. A handle whose
    // popup is not found is left alone.
    if (m_inviteRewardHandle != -1) {
        const auto* reward = Popups()->FindPopupAs<PopupInviteReward>(m_inviteRewardHandle, kPopupInviteReward);
        if (reward && !reward->IsActive())
            m_hub.CloseInviteReward();
    }
    if (m_lastWeekRankHandle != -1) {
        PopupBase* rank = Popups()->FindPopup(m_lastWeekRankHandle);
        if (rank && !SocialChildPopups::IsStillOpen(rank))
            m_hub.CloseLastWeekRank();
    }
}

void SocialErrands::CloseEndedAttendance()
{
    // The attendance card is tracked by pointer, not by handle, and ShowAttendanceReward opens no
    // new card while that pointer is set.
    if (m_attendancePopup && !SocialChildPopups::IsStillOpen(m_attendancePopup))
        m_hub.CloseAttendance();
}

void SocialErrands::CloseInviteReward()
{
    SocialChildPopups::Close(&m_inviteRewardHandle);
}

void SocialErrands::CloseLastWeekRank()
{
    SocialChildPopups::Close(&m_lastWeekRankHandle);
}

void SocialErrands::CloseAttendance()
{
    SocialChildPopups::Close(&m_attendancePopup);
}
