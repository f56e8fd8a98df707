/*
 * Serves a guest of the device and lets a message history decide whether a kind may go to a user
 * again. Initialize creates that history and LoadMessageHistory fills it from the own record's
 * file, so the history has to exist first and the stored times come in only once there is an own
 * record.
 */
#include "game/social/networks/SocialGree.h"

#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/social/networks/SocialMessageHistory.h"

SocialGree::SocialGree() = default;

SocialGree::~SocialGree() = default;

void SocialGree::Initialize()
{
    m_history = std::make_unique<SocialMessageHistory>();
}

void SocialGree::LogIn()
{
    m_signedIn = true;
}

void SocialGree::LogInAsGuest()
{
    if (!m_signedIn)
        LogInAsDeviceGuest("SocialGree");
}

bool SocialGree::IsLogin()
{
    return UserDataManager::GetInstance()->GetEmail()[0] != '\0';
}

void SocialGree::LogOut()
{
    SetLoggedIn(false);
    DeleteAllUsers();
}

void SocialGree::Unregister()
{
    LogOut();
}

void SocialGree::LoadMessageHistory()
{
    if (!m_history)
        return;
    // Clear drops the intervals along with the send times, so SetStandardIntervals has to run
    // after it. In the opposite order each cool-down would last zero seconds.
    m_history->Clear();
    if (const SocialUser* me = GetMyUser())
        m_history->Load(me->m_szId);
    m_history->SetStandardIntervals();
}

bool SocialGree::CanSendMessage(const SocialUser& user, int kind)
{
    return !m_history || m_history->CanSend(user.m_szId, kind);
}

double SocialGree::GetLastMessageTime(const SocialUser& user, int kind)
{
    return m_history ? m_history->GetLastTime(user.m_szId, kind) : 0.0;
}

void SocialGree::OnBridgeEvent(int event, int /*value*/, void* /*data*/)
{
    if (event == VtWebViewEvent_ButtonAction && m_webView)
        m_webView->Active_Set(false);
}

void SocialGree::SetNickname(const char* nickname)
{
    // A std::string cannot be assigned a null pointer, so null becomes empty text.
    m_nickname = nickname ? nickname : "";
}

const char* SocialGree::GetPaymentResult() const
{
    return m_paymentResult.empty() ? nullptr : m_paymentResult.c_str();
}

void SocialGree::SetWebView(std::unique_ptr<VtWebView> view)
{
    m_webView = std::move(view);
    if (m_webView)
        m_webView->Listener_Set(this);
}
