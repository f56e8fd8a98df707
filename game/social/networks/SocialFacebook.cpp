/*
 * Runs the Facebook sign-in as a chain of bridge events. A login event requests the profile, the
 * profile event adds the own record and the placeholders and requests the friends, and the friends
 * event sets the history's intervals and marks the player logged in. OnBridgeEvent drives these
 * steps after TranslateEvent has published the matching social code. SendMessage finds its
 * receiver through the pointer that MakeFacebookUser stores in a record.
 */
#include "game/social/networks/SocialFacebook.h"

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/bridges/VtFacebookFriend.h"
#include "game/social/networks/SocialMessageHistory.h"

#include <cstdlib>

namespace {

struct FacebookEventCode {
    int event;
    int code;
};

// Bridge events and the social event codes they become; other events change nothing.
constexpr FacebookEventCode kFacebookEventCodes[] = {
    {VtFacebookEvent_Login, 0},        {VtFacebookEvent_Login_Fail, 1},   {VtFacebookEvent_Closed, 8},
    {VtFacebookEvent_MyInfo, 10},      {VtFacebookEvent_MyInfo_Fail, 11}, {VtFacebookEvent_Friends, 6},
    {VtFacebookEvent_Friends_Fail, 7}, {VtFacebookEvent_Post, 2},
};

} // namespace

SocialFacebook::SocialFacebook()
{
    VtFacebook::GetInstance()->Listener_Set(this);
}

SocialFacebook::~SocialFacebook()
{
    VtFacebook::GetInstance()->Listener_Set(nullptr);
}

void SocialFacebook::Initialize()
{
    VtFacebook::GetInstance()->Initialize();
    m_history = std::make_unique<SocialMessageHistory>();
}

void SocialFacebook::LogIn()
{
    if (IsLoggingIn())
        return;
    SetLoggingIn(true);
    VtFacebook::GetInstance()->LogIn();
}

void SocialFacebook::LogInAsGuest()
{
    LogInAsDeviceGuest("SocialFacebook");
}

bool SocialFacebook::IsLogin()
{
    return VtFacebook::GetInstance()->IsLogin();
}

int64_t SocialFacebook::GetOldGuestId()
{
    const SocialUser* me = GetMyUser();
    return me ? me->m_llId : 0;
}

void SocialFacebook::LogOut()
{
    VtFacebook::GetInstance()->LogOut();
}

// The first matching row sets the current code and queues it, and an event without a row leaves
// both untouched. VtFacebookEvent_Friends, for example, becomes code 6.
void SocialFacebook::TranslateEvent(int event)
{
    for (const FacebookEventCode& translation : kFacebookEventCodes) {
        if (translation.event == event) {
            SetCurrentEvent(translation.code);
            PushEvent(translation.code);
            return;
        }
    }
}

void SocialFacebook::OnBridgeEvent(int event, int /*flag*/, void* /*data*/)
{
    // The code is published before the handlers below run, so it is pushed ahead of whatever they
    // start.
    TranslateEvent(event);
    switch (static_cast<VtFacebookEvent>(event)) {
    case VtFacebookEvent_Login:
        VtFacebook::GetInstance()->FacebookMyInfoGet();
        m_sessionOpen.store(true);
        break;
    case VtFacebookEvent_Login_Fail:
        SetLoggingIn(false);
        m_sessionOpen.store(false);
        break;
    case VtFacebookEvent_Closed:
        m_sessionOpen.store(false);
        break;
    case VtFacebookEvent_MyInfo:
        OnProfile();
        break;
    case VtFacebookEvent_Friends:
        OnFriendListComplete();
        break;
    default:
        break;
    }
}

void SocialFacebook::OnProfile()
{
    VtFacebook* facebook = VtFacebook::GetInstance();
    // Without a profile no own record is added, but the placeholders and the friend request still
    // follow, so the sign-in can reach its last step.
    if (const VtFacebookFriend* me = facebook->MyInfo_Get())
        AddFacebookUser(*me, SocialUser::kOwnUser);
    AddPlaceholderFriends();
    facebook->FriendsUpdate();
}

void SocialFacebook::OnFriendListComplete()
{
    // Without intervals an entry counts as expired once the clock passes its send time, and Save
    // would then leave it out of the file.
    if (m_history)
        m_history->SetStandardIntervals();
    SetLoggedIn(true);
}

void SocialFacebook::AddFacebookUser(const VtFacebookFriend& user, int kind)
{
    AddUser(MakeFacebookUser(user, kind));
}

std::unique_ptr<SocialUser> SocialFacebook::MakeFacebookUser(const VtFacebookFriend& facebookUser, int kind)
{
    auto user = std::make_unique<SocialUser>();
    // The record does not own this object, so the bridge's object must outlive every use of the
    // pointer. SendMessage reads it back as const.
    user->m_pNetworkUser = const_cast<VtFacebookFriend*>(&facebookUser);
    user->m_bUnmatched = 1;
    user->m_byLevel = 1;
    user->m_nKind = kind;
    user->m_llId = std::strtoll(facebookUser.GetUid(), nullptr, 10);
    user->SetId(facebookUser.GetUid());
    const char* name = facebookUser.GetName();
    user->SetNickname(name[0] ? name : TextScript::GetInstance()->GetText("nicknameisnull"));
    user->SetPicture(facebookUser.GetPictureUrl());
    return user;
}

bool SocialFacebook::SendMessage(int kind, const SocialUser& user, const std::string& text, int /*extra*/)
{
    const auto* facebookUser = static_cast<const VtFacebookFriend*>(user.m_pNetworkUser);
    if (!IsLogin() || !facebookUser)
        return false;
    if (kind >= 0 && kind <= kLastRequestKind)
        VtFacebook::GetInstance()->RequestToFriend(kRequestTitle, text.c_str(), facebookUser);
    m_lastMessageTarget = user.m_bRandomUser ? user.m_szId : facebookUser->GetUid();
    m_lastMessageKind = kind;
    // Record comes before Save because Save writes the history as it stands at that moment.
    // Without an own record the send stays in memory only, since the file is named after the
    // player's id.
    if (kind == kRecordedKind && m_history) {
        m_history->Record(m_lastMessageTarget, m_lastMessageKind);
        if (const SocialUser* me = GetMyUser())
            m_history->Save(me->m_szId);
    }
    return true;
}
