// The hub's game-server requests: the one send procedure they share (waiting indicator,
// the save upload ahead of the scripts that allow it, the pending record), the request
// builders and the cancelling of what is still out when the hub closes.

#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialPendingRequest.h"

#include <algorithm>

#include <cstring>
#include <iterator>

namespace {

constexpr int kWaitingParam = 24;

// How each script of the hub is sent: its tag, and whether it shows the waiting indicator
// and may send a waiting local save first.
struct ScriptRule {
    int id;
    const char* script;
    int tag;
    bool waiting;
    bool saveFirst;
};

constexpr ScriptRule kScripts[] = {
    {HP_SEND_SOUL, "social_soul_present.php", 0, true, true},
    {HP_INVITE, "social_friends_invite.php", 1, true, true},
    {HP_POST_LIST, "social_soul_post.php", 2, true, true},
    {HP_POST_RECV, "social_soul_post_recv.php", 3, true, true},
    {HP_BATTLE_INFORMATION, "vs_list.php", 4, true, true},
    {HP_BATTLE_GIVEUP, "vs_giveup.php", 5, false, true},
    {HP_RANK_REFRESH, "lastweekrank.php", 7, true, false},
    {HP_RECV_SOUL_USABLE, "social_soul_present_usable.php", 8, true, true},
    {HP_BLUELEAFSHOP_PURCHASE, "salesbuyresult.php", 0, true, false},
    {HP_PROMOTION_DOROVAN, "crosspromotion_exp.php", 9, true, false},
    {HP_DM_RANKLIST, "defense_rank.php", 0, true, false},
    {HP_DM_REWARD, "defense_reward.php", 0, true, true},
    {HP_DM_LASTWEEK_REWARD, "defense_rewardlastweek.php", 0, true, true},
    {HP_DM_SKIP, "defense_buy.php", 0, true, true},
};

const ScriptRule* FindScript(int id)
{
    const auto found =
        std::find_if(std::begin(kScripts), std::end(kScripts), [id](const ScriptRule& rule) { return rule.id == id; });
    return found == std::end(kScripts) ? nullptr : found;
}

} // namespace

void PopupSocial::ShowWaiting()
{
    CloseWaiting();
    m_waitingHandle = Popups()->OpenPopup(kPopupNetworkIndicator, kWaitingParam, "");
}

void PopupSocial::CloseWaiting()
{
    if (m_waitingHandle != -1)
        Popups()->ClosePopup(m_waitingHandle);
    m_waitingHandle = -1;
}

std::string PopupSocial::ScriptUrl(const char* script)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    return std::string(base ? base : "") + script;
}

void PopupSocial::SendRequest(int id, const RequestParams& params, const SocialUser* target)
{
    const ScriptRule* rule = FindScript(id);
    if (!rule) {
        VtDebug_Log("PopupSocial : no script for request %d", id);
        return;
    }
    if (rule->waiting)
        ShowWaiting();
    const std::string url = ScriptUrl(rule->script);
    auto* pending = new SocialPendingRequest();
    pending->tag = rule->tag;
    if (target) {
        std::strncpy(pending->targetName, target->m_szNickname, SocialPendingRequest::kLongestTargetName);
        pending->friendId = target->m_llId;
    }
    RXHttp* http = RXHttp::GetInstance();
    if (rule->saveFirst && UserDataManager::GetInstance()->LoadDataFile())
        pending->download = http->SaveDataAndRequest(id, url.c_str(), params);
    else
        pending->download = http->Request(id, url.c_str(), params);
    m_pendingRequests.push_back(pending);
}

void PopupSocial::SendSoulPresent()
{
    if (m_presentRow && m_presentRow->user)
        RequestSoulPresent(*m_presentRow->user);
}

void PopupSocial::RequestSoulPresent(const SocialUser& user)
{
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("friendsseq", user.m_nSeq).SetInt("type", 0);
    SendRequest(HP_SEND_SOUL, params, &user);
}

void PopupSocial::SendInvite(const SocialUser& user)
{
    RequestParams params = RequestParams::ForPlayer();
    params.Set("friendsemail", user.m_szId).SetInt("count", 1);
    SendRequest(HP_INVITE, params, &user);
}

void PopupSocial::LoadPostPage()
{
    if (m_postListLoaded) {
        m_rows.insert(m_rows.end(), m_postRows.begin(), m_postRows.end());
        return;
    }
    m_postListLoaded = true;
    SendRequest(HP_POST_LIST, RequestParams::ForPlayer());
}

// The transfers stay RXHttp's and are only asked to stop; a request sent offline has none.
void PopupSocial::CancelPendingRequests()
{
    for (SocialPendingRequest* pending : m_pendingRequests) {
        if (pending->download)
            pending->download->Download_Cancel();
        delete pending;
    }
    m_pendingRequests.clear();
}
