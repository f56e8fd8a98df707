/*
 * Drives the Kakao sign-in through bridge events and keeps the Kakao objects that the social
 * records point into. A sign-in event requests the user info, OnUserInfo builds the own record and
 * requests the friends, and OnFriends rebuilds the friend records and marks the player logged in.
 * TranslateEvent publishes the social code of an event before OnBridgeEvent acts on it. Messages
 * go the other way, from a record through KakaoUserOf to its Kakao user and on to the bridge.
 * Records must be removed before the object they point to is replaced.
 */
#include "game/social/networks/SocialKakao.h"

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/bridges/VtKakaoError.h"
#include "game/social/bridges/VtKakaoFriend.h"
#include "game/social/bridges/VtKakaoMessage.h"
#include "game/social/bridges/VtKakaoMessageHistory.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "port/core/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

// Only the account sign-in sets this flag; a guest sign-in leaves it alone, and this class does
// not clear it.
std::atomic<bool> SocialKakao::LoggedInFlag{false};

namespace {

// What a bridge event becomes: the social event code, whether it is also the result code
// and whether it ends the sign-in in progress.
struct KakaoTranslation {
    int event;
    int code;
    bool result;
    bool endsLogIn;
};

// A successful sign-in has no row, so it queues no code and OnBridgeEvent ends it instead.
// VtKakao_Event_LogOut_Fail, for example, queues 9 and stores 9 as the result code but leaves the
// sign-in flag as it is.
constexpr KakaoTranslation kKakaoTranslations[] = {
    {VtKakao_Event_LogIn_Fail, 1, true, true},   {VtKakao_Event_LogIn_AsGuest_Fail, 15, true, true},
    {VtKakao_Event_LogOut, 8, false, false},     {VtKakao_Event_LogOut_Fail, 9, true, false},
    {VtKakao_Event_UserInfo, 10, false, false},  {VtKakao_Event_UserInfo_Fail, 11, true, false},
    {VtKakao_Event_FriendInfo, 6, false, false}, {VtKakao_Event_FriendInfo_Fail, 7, true, false},
    {VtKakao_Event_Message, 2, false, false},    {VtKakao_Event_Message_Fail, 3, true, false},
};

struct ResultMessage {
    int event;
    const char* text;
};

constexpr ResultMessage kResultMessages[] = {
    {VtKakao_Event_LogIn_Fail, "카카오 계정 로그인에 실패하였습니다."},
    {VtKakao_Event_LogIn_AsGuest_Fail, "카카오 게스트 계정 로그인에 실패하였습니다."},
    {VtKakao_Event_LogOut_Fail, "카카오 계정 로그인이 취소되었습니다."},
    {VtKakao_Event_Unregister_Fail, "카카오 계정 삭제가 취소되었습니다."},
    {VtKakao_Event_UserInfo_Fail, "카카오 계정 정보를 얻어오지 못했습니다."},
    {VtKakao_Event_FriendInfo_Fail, "카카오 친구 리스트를 얻어오지 못했습니다."},
    {VtKakao_Event_Message_Fail, "카카오 메시지 전송에 실패하였습니다."},
};

VtKakao* Bridge()
{
    return VtKakao::GetInstance();
}

} // namespace

SocialKakao::SocialKakao() = default;

SocialKakao::~SocialKakao()
{
    // The bridge is a shared instance, so an object that was never initialized must not remove a
    // listener it did not install.
    if (m_listening)
        Bridge()->Listener_Set(nullptr);
}

void SocialKakao::Initialize()
{
    // The listener is set before the bridge starts, so events raised during the start already
    // arrive here.
    Bridge()->Listener_Set(this);
    m_listening = true;
    Bridge()->Initialize(port::Settings::GetString("kakao_client_id", "").c_str(),
                         port::Settings::GetString("kakao_client_secret", "").c_str());
}

void SocialKakao::LogIn()
{
    if (IsLoggingIn())
        return;
    SetLoggingIn(true);
    Bridge()->Account_LogIn();
}

void SocialKakao::LogInAsGuest()
{
    Bridge()->Account_LogIn_AsGuest();
}

bool SocialKakao::IsLogin()
{
    return Bridge()->Account_IsValid();
}

int64_t SocialKakao::GetOldGuestId()
{
    const char* id = Bridge()->Account_OldGuestID();
    return id ? std::strtoll(id, nullptr, 10) : 0;
}

// Only the records go. The objects in m_ownKakaoUser and m_friends stay until newer data replaces
// them.
void SocialKakao::SignOff()
{
    SetLoggedIn(false);
    DeleteAllUsers();
}

void SocialKakao::LogOut()
{
    Bridge()->Account_LogOut();
    SignOff();
}

void SocialKakao::Unregister()
{
    Bridge()->Account_Unregister();
    SignOff();
}

bool SocialKakao::HandleOpenUrl(const char* url)
{
    return Bridge()->HandleOpenUrl(url);
}

void SocialKakao::TranslateEvent(int event)
{
    for (const KakaoTranslation& translation : kKakaoTranslations) {
        if (translation.event != event)
            continue;
        SetCurrentEvent(translation.code);
        PushEvent(translation.code);
        if (translation.result)
            SetResultCode(translation.code);
        if (translation.endsLogIn)
            SetLoggingIn(false);
        return;
    }
}

void SocialKakao::LoadMessageHistory()
{
    Bridge()->MessageHistory_Get()->Reload();
    const auto& intervals = SocialMessageHistory::kStandardIntervals;
    for (int kind = 0; kind < static_cast<int>(std::size(intervals)); ++kind)
        Bridge()->MessageType_Add(kind, intervals[kind]);
}

const VtKakaoUserInfo* SocialKakao::KakaoUserOf(const SocialUser& user)
{
    // The cast is unchecked. It holds because AddKakaoUser stores the pointer as a
    // VtKakaoUserInfo, even for a friend, and because guest records are given no Kakao user.
    return static_cast<const VtKakaoUserInfo*>(user.m_pNetworkUser);
}

bool SocialKakao::SendMessage(int kind, const SocialUser& user, const std::string& text, int /*extra*/)
{
    const VtKakaoUserInfo* receiver = KakaoUserOf(user);
    if (!receiver || !IsLogin() || !CanSendMessage(user, kind))
        return false;
    VtKakaoMessage message;
    message.Receiver_Set(*receiver);
    message.TypeAndText_Set(kind, text.c_str());
    Bridge()->Message_Send(&message);
    // True means the message was handed to the bridge. The outcome follows as an event, which
    // becomes code 2 for success or 3 for failure.
    return true;
}

bool SocialKakao::CanSendMessage(const SocialUser& user, int kind)
{
    const VtKakaoUserInfo* kakaoUser = KakaoUserOf(user);
    return kakaoUser && Bridge()->MessageHistory_Get()->IsSendable(*kakaoUser, kind);
}

bool SocialKakao::IsMessageBlocked(const SocialUser& user)
{
    const VtKakaoUserInfo* kakaoUser = KakaoUserOf(user);
    return kakaoUser && kakaoUser->MessageBlocked_Get();
}

bool SocialKakao::IsSupportedDevice(const SocialUser& user)
{
    // The own record holds a plain user info and not a friend info, so the dynamic cast gives null
    // for it and the answer is false. A null Kakao user takes the same path.
    const auto* kakaoFriend = dynamic_cast<const VtKakaoFriendInfo*>(KakaoUserOf(user));
    return kakaoFriend && kakaoFriend->SupportedDevice_Get();
}

double SocialKakao::GetLastMessageTime(const SocialUser& user, int kind)
{
    const VtKakaoUserInfo* kakaoUser = KakaoUserOf(user);
    return kakaoUser ? Bridge()->MessageHistory_Get()->LastSendTime_Get(*kakaoUser, kind) : 0.0;
}

void SocialKakao::OnBridgeEvent(int event, int flag, void* data)
{
    TranslateEvent(event);
    switch (static_cast<VtKakao_Event>(event)) {
    case VtKakao_Event_LogIn:
        SetLoggingIn(false);
        LoggedInFlag.store(true);
        Bridge()->Account_GetUserInfo();
        break;
    case VtKakao_Event_LogIn_AsGuest:
        SetLoggingIn(false);
        Bridge()->Account_GetUserInfo();
        break;
    // A finished log-out also ends a sign-in that was still marked as running, then shares the
    // token and history clean-up with a finished account removal.
    case VtKakao_Event_LogOut:
        SetLoggingIn(false);
        [[fallthrough]];
    case VtKakao_Event_Unregister:
        Bridge()->Account_ClearToken();
        Bridge()->MessageHistory_Get()->Reload();
        break;
    case VtKakao_Event_UserInfo:
        // The unique_ptr takes over the object that came with the event. With a zero flag the
        // handler gets null and keeps the present records.
        OnUserInfo(std::unique_ptr<VtKakaoUserInfo>(flag ? static_cast<VtKakaoUserInfo*>(data) : nullptr));
        break;
    case VtKakao_Event_FriendInfo:
        OnFriends(std::unique_ptr<VtKakaoFriend>(flag ? static_cast<VtKakaoFriend*>(data) : nullptr));
        break;
    default: {
        // Taking the error into a unique_ptr frees it whether or not a row matches. The error's
        // own text only decides if a message is set; the player gets the fixed text from the
        // table.
        const std::unique_ptr<VtKakaoError> error(static_cast<VtKakaoError*>(data));
        for (const ResultMessage& result : kResultMessages)
            if (result.event == event && error && !error->message.empty())
                SetResultMessage(result.text);
        break;
    }
    }
}

void SocialKakao::OnUserInfo(std::unique_ptr<VtKakaoUserInfo> kakaoUser)
{
    if (kakaoUser) {
        // The old own record points into m_ownKakaoUser, and the assignment below frees that
        // object, so the record has to go first.
        RemoveUsersOfKind(SocialUser::kOwnUser);
        m_ownKakaoUser = std::move(kakaoUser);
        // An id of 17 characters makes a Kakao record, and login then completes in OnFriends. An
        // id of 16 makes a guest record, which counts as logged in right here.
        if (std::strlen(m_ownKakaoUser->UserID_Get()) == kAccountIdLength) {
            AddKakaoUser(m_ownKakaoUser.get(), SocialUser::kOwnUser);
        } else {
            AddGuestUser(m_ownKakaoUser->UserID_Get(), SocialUser::kOwnUser);
            AddPlaceholderFriends();
            SetLoggedIn(true);
        }
    }
    // The friends are requested even when no user info came, so OnFriends can still finish the
    // login.
    Bridge()->Friend_GetInfo();
}

void SocialKakao::OnFriends(std::unique_ptr<VtKakaoFriend> friends)
{
    if (friends) {
        // Both friend kinds are removed while the old m_friends is still alive, because their
        // records point into it.
        RemoveUsersOfKind(SocialUser::kPlayingFriend);
        RemoveUsersOfKind(SocialUser::kOtherFriend);
        for (const auto& kakaoFriend : *friends->List_Get(VtKakaoFriend::kAppFriends))
            AddKakaoUser(kakaoFriend.get(), SocialUser::kPlayingFriend);
        AddPlaceholderFriends();
        for (const auto& kakaoFriend : *friends->List_Get(VtKakaoFriend::kOtherFriends))
            AddKakaoUser(kakaoFriend.get(), SocialUser::kOtherFriend);
        // Moving the unique_ptr keeps the new list at its address, so the records just added stay
        // valid while the previous list is freed.
        m_friends = std::move(friends);
    }
    SetLoggedIn(true);
}

void SocialKakao::AddKakaoUser(VtKakaoUserInfo* kakaoUser, int kind)
{
    auto user = std::make_unique<SocialUser>();
    user->m_pNetworkUser = kakaoUser;
    user->m_bUnmatched = 1;
    user->m_byLevel = 1;
    user->m_nKind = kind;
    user->m_llId = kakaoUser->UserIDValue_Get();
    char id[SocialUser::kLongestId + 2];
    // The text id is printed from the numeric one so that the two agree; snprintf cuts at the
    // buffer's end and still terminates the text.
    std::snprintf(id, sizeof id, "%lld", static_cast<long long>(user->m_llId));
    user->SetId(id);
    const char* nickname = kakaoUser->Nickname_Get();
    user->SetNickname(nickname[0] ? nickname : TextScript::GetInstance()->GetText("nicknameisnull"));
    if (kakaoUser->ProfileImageURL_Get()[0])
        user->SetPicture(kakaoUser->ProfileImageURL_Get());
    AddUser(std::move(user));
}

void SocialKakao::AddGuestUser(const char* id, int kind)
{
    auto user = std::make_unique<SocialUser>();
    user->m_bGuest = 1;
    user->m_nKind = kind;
    user->m_llId = std::strtoll(id, nullptr, 10);
    user->SetId(id);
    user->SetNickname("GUEST");
    AddUser(std::move(user));
}
