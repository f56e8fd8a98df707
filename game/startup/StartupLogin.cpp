/*
 * Runs the game-server log-in as a chain of requests in which each reply handler sends the next:
 * certification, filling up the friend list, the account log-in, then the player's data. Guests
 * enter at the account log-in. The steps hand nothing to each other directly; they read the user
 * from SocialManager and leave results in UserDataManager. Certification and account log-in have a
 * resend series each, which OnFailure starts and ResendDue, given the current time, carries out.
 * Used-up series and server refusals both end in Refuse, which returns the scene to the log-in
 * buttons. SetDeviceModelName has to run before the account log-in for the handset field to be
 * filled.
 */
#include "game/startup/StartupLogin.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/files/VtFile.h"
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

// A log-in reply without "nWeekNum" leaves the earlier value standing.
int32_t rankWeekNumber = 0;

namespace {

constexpr int kFriendTarget = 20;
constexpr int kPlaceholderFriends = 2;
constexpr int kPlatformLoginType = 2;
// Results of login_kakao.php's "bySuccess". A value that is neither of these two is a plain
// refusal.
constexpr int kLoggedIn = 1;
constexpr int kWithdrawing = 2;
constexpr int kGuestAccount = 1;
constexpr uint8_t kCrossPromotionDue = 2;
constexpr const char* kFallbackMessage = "serv_msg_101";

struct DeviceModel {
    int type;
    const char* name;
};
// Types 5 and 12 have no row, so they are reported as kUnknownModel, like a type above 15.
constexpr DeviceModel kDeviceModels[] = {
    {1, "iPhone 3G"}, {2, "iPhone 3GS"}, {3, "iPhone 4G"}, {4, "iPhone 4GS"}, {6, "iPod 2G"},
    {7, "iPod 3G"},   {8, "iPod 4G"},    {9, "iPad 1G"},   {10, "iPad 2G"},   {11, "iOS Simulator"},
    {13, "iPad 3G"},  {14, "iPhone 5G"}, {15, "iPod 5G"},
};
constexpr const char* kUnknownModel = "iOS Unknown";

// The model name sent at log-in.
const char* DeviceModelName()
{
    const int type = VtDevice_GetDeviceType();
    const char* name = kUnknownModel;
    // Each type stands in the table once, so running on after a match cannot change the name.
    for (const DeviceModel& model : kDeviceModels) {
        if (model.type == type)
            name = model.name;
    }
    return name;
}

// The callers test the result for null and then send empty fields instead of the user's.
const SocialUser* MyUser()
{
    return SocialManager::GetInstance()->GetMyUser();
}

} // namespace

StartupLogin::StartupLogin(SceneUpdate& scene) : m_scene(scene) {}

void StartupLogin::SetDeviceModelName()
{
    m_deviceModelName = DeviceModelName();
}

void StartupLogin::ResetRetries()
{
    m_loginRetry.Reset();
    m_loginKakaoRetry.Reset();
}

void StartupLogin::SendLogin()
{
    const SocialUser* me = MyUser();
    // A guest has no certification step. A missing user counts as a platform account and goes on
    // below with an empty token and key.
    if (me && me->m_bGuest) {
        SendLoginKakao();
        return;
    }
    RequestParams params;
    params.Set("UserToken", me ? me->m_pszUserToken.c_str() : "").Set("CN", me ? me->m_szUserKey : "");
    RXHttp::GetInstance()->Request(HP_CORVANE_LOGIN_CERTIFICAION, SceneUpdate::GameServerUrl("cs_login.php").c_str(),
                                   params);
}

void StartupLogin::OnLoginReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    const char* ret = XmlFindChildText(server, "ret");
    // A missing "ret", a zero and a text without leading digits (atol gives 0) all count as a
    // failed attempt.
    if (!ret || std::atol(ret) == 0) {
        const char* message = XmlFindChildText(server, "szMessage");
        OnFailure(&m_loginRetry, "cs_login.php", message ? message : "");
        return;
    }
    m_loginRetry.Reset();
    SendRandomFriends();
}

void StartupLogin::SendRandomFriends()
{
    // The placeholders are taken out of the count first: with 12 entries, 10 are real friends and
    // 20 - 10 = 10 players are asked for. From 22 entries on nothing is needed and the request is
    // skipped.
    const int needCount = kFriendTarget - (SocialManager::GetInstance()->GetFriendCount() - kPlaceholderFriends);
    if (needCount <= 0) {
        SendLoginKakao();
        return;
    }
    const SocialUser* me = MyUser();
    RequestParams params;
    params.Set("email", me ? me->m_szId : "").SetInt("needcount", needCount);
    RXHttp::GetInstance()->Request(HP_RANDOM_FRIEND, SceneUpdate::GameServerUrl("random_friends.php").c_str(), params);
}

// Whatever came back, the log-in goes on with the players received so far.
void StartupLogin::OnRandomFriendsReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    if (!server)
        VtDebug_Log("SceneUpdate : random_friends.php answered without a server element");
    const TiXmlElement* list = server ? server->FirstChildElement("randomfriends") : nullptr;
    // Without a server element or a list the loop has no rows, and control falls through to the
    // account log-in.
    for (const TiXmlElement* row = list ? list->FirstChildElement("data") : nullptr; row;
         row = row->NextSiblingElement("data")) {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = SocialUser::kRandomUser;
        if (const char* email = XmlFindChildText(row, "friendsemail")) {
            // The same text serves as number and as string id: "12345" gives 12345 and "12345".
            // Text that does not start with a number gives 0.
            user->m_llId = std::strtoll(email, nullptr, 10);
            user->SetId(email);
        }
        // Only e-mail and nickname are read from a row, so the level gets a fixed start value.
        user->m_byLevel = 1;
        if (const char* nickname = XmlFindChildText(row, "friendsnickname"))
            user->SetNickname(nickname);
        // Ownership moves into the call; `user` must not be touched afterwards.
        SocialManager::GetInstance()->AddOrMergeUser(std::move(user));
    }
    SendLoginKakao();
}

// Builds the request anew from the current user and stored data at each call, so a resend carries
// values that changed since the failed attempt.
void StartupLogin::SendLoginKakao()
{
    const SocialUser* me = MyUser();
    SocialManager* social = SocialManager::GetInstance();
    UserDataManager* data = UserDataManager::GetInstance();
    const int loginType = me && me->m_bGuest ? SceneUpdate::kGuestLoginType : kPlatformLoginType;
    // Stored and saved before the request goes out, so the log-in type is kept even when the
    // log-in then fails.
    data->SetLoginType(loginType);
    data->Save();
    // The user key goes out only on the publisher's own platform; for other social types the field
    // is empty.
    const char* cn = me && social->GetSocialType() == SocialManager::kPublisherPlatform ? me->m_szUserKey : "";
    char oldGuest[64];
    std::snprintf(oldGuest, sizeof oldGuest, "%lld", static_cast<long long>(social->GetOldGuestId()));
    // Zeroed first, so that "szLanguageCode" is a terminated string even if nothing is written
    // into the buffer.
    char locale[GameLogManager::kLocaleBufferSize] = {};
    GameLogManager::GetInstance()->GetLocaleId(locale);

    RequestParams params;
    params.Set("szEmail", me ? me->m_szId : "")
        .Set("szUID", data->GetDeviceId())
        .Set("szNickname", me ? me->m_szNickname : "")
        .SetInt("byCarrierID", SceneUpdate::kCarrierId)
        .SetInt("byPlatformID", SceneUpdate::kPlatformId)
        .Set("szAppVersion", SceneUpdate::kAppVersion)
        .Set("szNetVersion", SceneUpdate::kNetVersion)
        .Set("szHandset", m_deviceModelName.c_str())
        .Set("szToken", data->GetPushDeviceToken())
        .Set("szProfileURL", me ? me->m_pszImageUrl.c_str() : "")
        .SetInt("byGuest", loginType)
        .Set("szOldEmail", oldGuest)
        .Set("szCN", cn)
        .Set("szLanguageCode", locale);
    RXHttp::GetInstance()->Request(HP_LOGIN_KAKAO, SceneUpdate::GameServerUrl("login_kakao.php").c_str(), params);
}

void StartupLogin::OnLoginKakaoReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    const char* success = XmlFindChildText(server, "bySuccess");
    const char* messageText = XmlFindChildText(server, "szMessage");
    // A missing message becomes the empty key, for which OnFailure puts in its fallback.
    const std::string message = messageText ? messageText : "";
    // No "bySuccess" means that the script gave no verdict, which is worth another attempt. A
    // verdict, even a refusal, is final and is not sent again.
    if (!success) {
        OnFailure(&m_loginKakaoRetry, "login_kakao.php", message);
        return;
    }
    // Reset before the verdict is looked at, so a refusal also ends the resend series.
    m_loginKakaoRetry.Reset();
    const int result = std::atoi(success);
    if (result == kLoggedIn) {
        TakeLoginKakaoSuccess(server);
        return;
    }
    VtDebug_Log("SceneUpdate : login_kakao.php refused (%d)", result);
    // "szMessage" holds a text key, not the text itself. Result 2 also turns the message into the
    // offer to cancel the withdrawal.
    Refuse(TextScript::GetInstance()->GetText(message.c_str()), result == kWithdrawing);
}

// Takes over only the elements the reply carries. Their presence is tested before the number is
// read, so a missing element keeps the stored value and is not mistaken for a zero.
void StartupLogin::TakeLoginKakaoSuccess(const TiXmlElement* server)
{
    UserDataManager* data = UserDataManager::GetInstance();
    data->ClearPassword();
    const char* seqText = XmlFindChildText(server, "nSeq");
    const int seq = seqText ? std::atoi(seqText) : 0;
    if (seqText)
        data->SetUserSeq(seq);
    if (const char* email = XmlFindChildText(server, "szEmail")) {
        // Must come before SetEmail: the cache check compares with the stored e-mail, and after
        // the change both would be equal and the other account's files would stay.
        ClearStageRankCache(email);
        data->SetEmail(email);
    }
    if (const char* nickname = XmlFindChildText(server, "szNickname"))
        data->SetNickname(nickname);
    if (XmlGetChildInt(server, "bGuest") == kGuestAccount) {
        char userKey[32];
        // The number is padded to ten digits: 42 gives "qzat0000000042". The nickname passed below
        // is the stored one, so this block has to follow SetNickname.
        std::snprintf(userKey, sizeof userKey, "qzat%010d", seq);
        VtCorvaneS::GetInstance()->UserInfo_Set(userKey, data->GetNickname(), nullptr, nullptr);
    }
    if (XmlFindChildText(server, "nWeekNum"))
        rankWeekNumber = XmlGetChildInt(server, "nWeekNum");
    // The reply gives a time still to run, kept as a point on the wall clock: 600 received at
    // clock 1000 gives 1600.
    if (XmlFindChildText(server, "nRankRefreshSec"))
        rankRefreshTime = TimeManager::GetInstance()->GetWallClock() + XmlGetChildInt(server, "nRankRefreshSec");
    if (XmlFindChildText(server, "byAttendanceCnt"))
        data->GetAttendance()->attendanceCount = static_cast<uint8_t>(XmlGetChildInt(server, "byAttendanceCnt"));
    data->SetCrossPromotionState(kCrossPromotionDue);
    if (XmlFindChildText(server, "byGiftEnable"))
        data->SetGiftEnabled(XmlGetChildInt(server, "byGiftEnable") != 0);
    TakeAttendance(server);
    SocialManager::GetInstance()->LoadMessageHistory();
    // Saved once, after the account fields and the attendance card are in.
    data->Save();
    SyncPushToken();
    // Last step, so the account data above is in place before the player's data is asked for.
    m_scene.RequestPlayerData();
}

// The rows replace earlier ones; a reply without rows keeps them.
void StartupLogin::TakeAttendance(const TiXmlElement* server)
{
    // Gathered aside and moved in as a whole, so the old rows stay untouched until the new list
    // has been read.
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

// Common end of a server refusal and of a used-up resend series. Only login_kakao.php's result can
// set `withdrawing`; OnFailure passes false.
void StartupLogin::Refuse(const char* text, bool withdrawing)
{
    m_scene.CloseIndicator();
    m_scene.m_dialogs.ShowRefusal(text, withdrawing);
    m_scene.SetStep(SceneUpdate::kStepLoginButtons);
    SocialManager::GetInstance()->SetLoggedIn(false);
}

void StartupLogin::OnFailure(LoginRetry* retry, const char* script, const std::string& messageKey)
{
    // Fail notes the time and returns true while an attempt is left. Nothing is sent here:
    // ResendDue does that once the wait is over.
    if (retry->Fail(TimeManager::Now())) {
        VtDebug_Log("SceneUpdate : %s failed, sending it again", script);
        return;
    }
    VtDebug_Log("SceneUpdate : %s failed %d times, giving up", script, LoginRetry::kMostAttempts);
    Refuse(TextScript::GetInstance()->GetText(messageKey.empty() ? kFallbackMessage : messageKey.c_str()), false);
}

void StartupLogin::ResendDue(double now)
{
    // The two series are independent. A due login_kakao.php goes out alone, without repeating
    // certification or the friend request.
    if (m_loginRetry.TakeDue(now))
        SendLogin();
    if (m_loginKakaoRetry.TakeDue(now))
        SendLoginKakao();
}

void StartupLogin::SyncPushToken()
{
    UserDataManager* data = UserDataManager::GetInstance();
    const char* device = VtNotificationManager::GetInstance()->DeviceToken_Get();
    data->SetPushDeviceToken(device);
    const std::unique_ptr<char[]> saved = data->LoadPushId();
    // Written when nothing is saved yet or the device reports a different token. A null device
    // token leaves a saved one alone and must not reach strcmp.
    if (!saved || (device && std::strcmp(saved.get(), device) != 0))
        data->SavePushId(data->GetPushDeviceToken());
}

void StartupLogin::ClearStageRankCache(const char* email)
{
    UserDataManager* data = UserDataManager::GetInstance();
    // No e-mail, or the same account again: the cached ranks still apply.
    if (!email || std::strcmp(email, data->GetEmail()) == 0)
        return;
    const std::string folder = std::string(data->GetSaveFolderPath()) + "/stagerank";
    VtFile* files = VtFile::GetInstance();
    // Goes through every index, not a folder listing; index 7 gives "sr07.dat".
    for (int index = 0; index < SceneUpdate::kStageRankFiles; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "sr%02d.dat", index);
        files->File_Delete(folder.c_str(), name);
    }
}
