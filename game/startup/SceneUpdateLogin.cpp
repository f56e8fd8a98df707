// The start-up scene's game-server log-in: "cs_login.php" for a platform account,
// "random_friends.php" to fill a short friend list, then "login_kakao.php", whose success
// takes in the account, the ranking week and the attendance card and asks for the
// player's data. A script that fails is sent again two seconds later, at most three
// attempts in a row; then the player gets a message and the log-in buttons again.

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/hub/PopupSocial.h"
#include "game/startup/SceneUpdate.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// Has external linkage, unlike the constants below. It keeps its earlier value when a log-in reply
// has no "nWeekNum".
int32_t rankWeekNumber = 0;

namespace {

constexpr int kFriendTarget = 20;
// Subtracted from the friend count before it is compared with the target.
constexpr int kPlaceholderFriends = 2;
constexpr int kPlatformLoginType = 2;
constexpr int kLoggedIn = 1;
constexpr int kWithdrawing = 2;
constexpr int kGuestAccount = 1;
constexpr uint8_t kCrossPromotionDue = 2;
// Shown when a script gave up without sending a message key of its own.
constexpr const char* kFallbackMessage = "serv_msg_101";

const SocialUser* MyUser()
{
    return SocialManager::GetInstance()->GetMyUser();
}

} // namespace

// Starts the chain of requests, in which each reply handler sends the next one. A guest skips both
// the certification and the friend filling and goes straight to login_kakao.php.
void SceneUpdate::SendHttp_Login()
{
    const SocialUser* me = MyUser();
    if (me && me->m_bGuest) {
        SendHttp_LoginKakao();
        return;
    }
    RequestParams params;
    params.Set("UserToken", me ? me->m_pszUserToken.c_str() : "").Set("CN", me ? me->m_szUserKey : "");
    RXHttp::GetInstance()->Request(HP_CORVANE_LOGIN_CERTIFICAION, GameServerUrl("cs_login.php").c_str(), params);
}

void SceneUpdate::RecvHttp_Login(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = ParseReply(*reply, &document);
    const char* ret = XmlFindChildText(server, "ret");
    // A missing "ret", a 0 and a text that is not a number all count as failure, as atol gives 0
    // for the last.
    if (!ret || std::atol(ret) == 0) {
        const char* message = XmlFindChildText(server, "szMessage");
        OnLoginFailure(&m_loginRetry, "cs_login.php", message ? message : "");
        return;
    }
    // Clears the count of failures, so a later log-in starts with its full number of attempts.
    m_loginRetry.Reset();
    SendHttp_RandomFriends();
}

void SceneUpdate::SendHttp_RandomFriends()
{
    // The placeholders do not count as friends: a count of 10 means 8 friends and a request for 12
    // more; from a count of 22 on nothing is needed and the request is skipped.
    const int needCount = kFriendTarget - (SocialManager::GetInstance()->GetFriendCount() - kPlaceholderFriends);
    if (needCount <= 0) {
        SendHttp_LoginKakao();
        return;
    }
    const SocialUser* me = MyUser();
    RequestParams params;
    params.Set("email", me ? me->m_szId : "").SetInt("needcount", needCount);
    RXHttp::GetInstance()->Request(HP_RANDOM_FRIEND, GameServerUrl("random_friends.php").c_str(), params);
}

// Whatever came back, the log-in goes on with the players received so far.
void SceneUpdate::RecvHttp_RandomFriends(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = ParseReply(*reply, &document);
    if (!server)
        VtDebug_Log("SceneUpdate : random_friends.php answered without a server element");
    // A missing server element or list gives null here, the loop below does not run, and the
    // log-in still continues.
    const TiXmlElement* list = server ? server->FirstChildElement("randomfriends") : nullptr;
    for (const TiXmlElement* row = list ? list->FirstChildElement("data") : nullptr; row;
         row = row->NextSiblingElement("data")) {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = SocialUser::kRandomUser;
        // The "friendsemail" text serves twice, parsed as the numeric id and kept as the id
        // string; a text without leading digits gives the number 0.
        if (const char* email = XmlFindChildText(row, "friendsemail")) {
            user->m_llId = std::strtoll(email, nullptr, 10);
            user->SetId(email);
        }
        user->m_byLevel = 1;
        if (const char* nickname = XmlFindChildText(row, "friendsnickname"))
            user->SetNickname(nickname);
        // Ownership passes to the SocialManager, so user must not be touched after this call.
        SocialManager::GetInstance()->AddOrMergeUser(std::move(user));
    }
    SendHttp_LoginKakao();
}

// Sends the account, device and version data whose reply RecvHttp_LoginKakao reads. It is reached
// from three places: directly for a guest, after the friend step, and again from ResendDueLogins.
void SceneUpdate::SendHttp_LoginKakao()
{
    const SocialUser* me = MyUser();
    SocialManager* social = SocialManager::GetInstance();
    UserDataManager* data = UserDataManager::GetInstance();
    // Without a user the platform type is chosen, not the guest type.
    const int loginType = me && me->m_bGuest ? kGuestLoginType : kPlatformLoginType;
    // Stored and saved before the request goes out, so the choice of log-in is kept even if no
    // reply comes.
    data->SetLoginType(loginType);
    data->Save();
    // The user key is sent just for the publisher platform; with any other social type "szCN" is
    // empty.
    const char* cn = me && social->GetSocialType() == SocialManager::kPublisherPlatform ? me->m_szUserKey : "";
    char oldGuest[64];
    std::snprintf(oldGuest, sizeof oldGuest, "%lld", static_cast<long long>(social->GetOldGuestId()));
    char locale[GameLogManager::kLocaleBufferSize] = {};
    GameLogManager::GetInstance()->GetLocaleId(locale);

    RequestParams params;
    // The fields taken from the user fall back to empty strings when there is none. "byGuest"
    // carries the login type chosen above, so a platform account sends 2 there and not 0.
    params.Set("szEmail", me ? me->m_szId : "")
        .Set("szUID", data->GetDeviceId())
        .Set("szNickname", me ? me->m_szNickname : "")
        .SetInt("byCarrierID", kCarrierId)
        .SetInt("byPlatformID", kPlatformId)
        .Set("szAppVersion", kAppVersion)
        .Set("szNetVersion", kNetVersion)
        .Set("szHandset", GetDeviceModelName())
        .Set("szToken", data->GetPushDeviceToken())
        .Set("szProfileURL", me ? me->m_pszImageUrl.c_str() : "")
        .SetInt("byGuest", loginType)
        .Set("szOldEmail", oldGuest)
        .Set("szCN", cn)
        .Set("szLanguageCode", locale);
    RXHttp::GetInstance()->Request(HP_LOGIN_KAKAO, GameServerUrl("login_kakao.php").c_str(), params);
}

void SceneUpdate::RecvHttp_LoginKakao(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = ParseReply(*reply, &document);
    const char* success = XmlFindChildText(server, "bySuccess");
    const char* messageText = XmlFindChildText(server, "szMessage");
    const std::string message = messageText ? messageText : "";
    // A reply without "bySuccess" is treated as a failed transfer and retried. One that has it is
    // the server's decision, so a refusal below goes to the player at once and is not sent again.
    if (!success) {
        OnLoginFailure(&m_loginKakaoRetry, "login_kakao.php", message);
        return;
    }
    m_loginKakaoRetry.Reset();
    const int result = std::atoi(success);
    if (result == kLoggedIn) {
        TakeLoginKakaoSuccess(server);
        return;
    }
    VtDebug_Log("SceneUpdate : login_kakao.php refused (%d)", result);
    RefuseLogin(TextScript::GetInstance()->GetText(message.c_str()), result == kWithdrawing);
}

// Copies the reply into the player's data field by field. Most fields are tested for presence
// first, so one that the server left out keeps its saved value instead of becoming 0.
void SceneUpdate::TakeLoginKakaoSuccess(const TiXmlElement* server)
{
    UserDataManager* data = UserDataManager::GetInstance();
    data->ClearPassword();
    const char* seqText = XmlFindChildText(server, "nSeq");
    const int seq = seqText ? std::atoi(seqText) : 0;
    // A missing "nSeq" leaves the saved number alone, but the guest key below is then built from
    // 0.
    if (seqText)
        data->SetUserSeq(seq);
    if (const char* email = XmlFindChildText(server, "szEmail")) {
        // Called while the player's data still holds the previous email; keep it ahead of
        // SetEmail.
        ClearStageRankCache(email);
        data->SetEmail(email);
    }
    if (const char* nickname = XmlFindChildText(server, "szNickname"))
        data->SetNickname(nickname);
    if (XmlGetChildInt(server, "bGuest") == kGuestAccount) {
        char userKey[32];
        // The number is padded to ten digits: a seq of 1234 gives qzat0000001234, which fits the
        // buffer with room to spare.
        std::snprintf(userKey, sizeof userKey, "qzat%010d", seq);
        VtCorvaneS::GetInstance()->UserInfo_Set(userKey, data->GetNickname(), nullptr, nullptr);
    }
    if (XmlFindChildText(server, "nWeekNum"))
        rankWeekNumber = XmlGetChildInt(server, "nWeekNum");
    // The server sends a time span, which is turned into a point in time: 600 seconds received at
    // clock 5000 gives 5600.
    if (XmlFindChildText(server, "nRankRefreshSec"))
        rankRefreshTime = TimeManager::GetInstance()->GetWallClock() + XmlGetChildInt(server, "nRankRefreshSec");
    if (XmlFindChildText(server, "byAttendanceCnt"))
        data->GetAttendance()->attendanceCount = static_cast<uint8_t>(XmlGetChildInt(server, "byAttendanceCnt"));
    data->SetCrossPromotionState(kCrossPromotionDue);
    if (XmlFindChildText(server, "byGiftEnable"))
        data->SetGiftEnabled(XmlGetChildInt(server, "byGiftEnable") != 0);
    TakeAttendance(server);
    SocialManager::GetInstance()->LoadMessageHistory();
    // Saved before the player's data is requested, so the account taken in here is kept even if
    // that request fails.
    data->Save();
    SyncPushToken();
    RequestPlayerData();
}

// The rows replace earlier ones; a reply without rows keeps them.
void SceneUpdate::TakeAttendance(const TiXmlElement* server)
{
    // Rows are gathered in a local list and moved over in one go, so the stored card is not
    // touched while the reply is still being read.
    std::vector<AttendanceRecord::Reward> rewards;
    for (const TiXmlElement* row = server->FirstChildElement("AttendanceInfo"); row;
         row = row->NextSiblingElement("AttendanceInfo")) {
        AttendanceRecord::Reward reward;
        reward.rewardDay = static_cast<uint8_t>(XmlGetChildInt(row, "byRewardDay"));
        reward.rewardType = static_cast<uint8_t>(XmlGetChildInt(row, "byRewardType"));
        reward.reward = XmlGetChildInt(row, "nReward");
        rewards.push_back(reward);
    }
    if (!rewards.empty())
        UserDataManager::GetInstance()->GetAttendance()->rewards = std::move(rewards);
}

// Ends a log-in attempt for both refusals and used-up retries. An account in withdrawal gets the
// prompt that can cancel it; the others get a plain message.
void SceneUpdate::RefuseLogin(const char* text, bool withdrawing)
{
    CloseIndicator();
    m_reshowButtonsAfterMessage = withdrawing;
    if (withdrawing)
        ShowWithdrawCancelPrompt(text);
    else
        ShowLoginMessage(text);
    // Leaving kStepLoginWait also stops ResendDueLogins from sending anything more for this
    // attempt.
    SetStep(kStepLoginButtons);
    SocialManager::GetInstance()->SetLoggedIn(false);
}

// Shared by both log-in scripts, each with its own retry counter. While attempts remain it only
// notes the failure, and ResendDueLogins sends the request later; afterwards it refuses the log-in
// with withdrawing set to false.
void SceneUpdate::OnLoginFailure(LoginRetry* retry, const char* script, const std::string& messageKey)
{
    if (retry->Fail(TimeManager::Now())) {
        VtDebug_Log("SceneUpdate : %s failed, sending it again", script);
        return;
    }
    VtDebug_Log("SceneUpdate : %s failed %d times, giving up", script, LoginRetry::kMostAttempts);
    // messageKey is a key into the text table; an empty one would find no useful text, hence the
    // fallback.
    RefuseLogin(TextScript::GetInstance()->GetText(messageKey.empty() ? kFallbackMessage : messageKey.c_str()), false);
}

void SceneUpdate::ResendDueLogins()
{
    // Outside the waiting step nothing is taken from the counters, so a due resend stays pending
    // and does not interrupt another step.
    if (m_step != kStepLoginWait)
        return;
    const double now = TimeManager::Now();
    // The three counters are independent, so each request is repeated from its own place in the
    // chain and the steps before it are not run again.
    if (m_loginRetry.TakeDue(now))
        SendHttp_Login();
    if (m_loginKakaoRetry.TakeDue(now))
        SendHttp_LoginKakao();
    if (m_playerDataRetry.TakeDue(now))
        RequestPlayerData();
}

// Brings the stored push id in line with the device's current token and writes it just when that
// is needed.
void SceneUpdate::SyncPushToken()
{
    UserDataManager* data = UserDataManager::GetInstance();
    const char* device = VtNotificationManager::GetInstance()->DeviceToken_Get();
    data->SetPushDeviceToken(device);
    const std::unique_ptr<char[]> saved = data->LoadPushId();
    // Nothing saved means a write. A saved id is replaced when the device reports a different
    // token, and kept when the token is equal or the device has none; the null test also keeps
    // strcmp from reading a null pointer.
    if (!saved || (device && std::strcmp(saved.get(), device) != 0))
        data->SavePushId(data->GetPushDeviceToken());
}
