/*
 * Forwards account, friend and message calls to the platform half and hands numbered events back
 * through SystemCallback, passing on ownership of their data. A message first has to pass the
 * history's check; a refusal goes out as an error event from within the same call. One that passes
 * is marked as pending, given to the platform as a copy, stamped with the time and recorded, in
 * that order.
 */
#include "game/social/bridges/VtKakao.h"

#include "engine/ios/VtKakaoIOS.h"
#include "engine/platform/input/VtTimer.h"
#include "game/social/bridges/VtKakaoError.h"
#include "game/social/bridges/VtKakaoFriend.h"
#include "game/social/bridges/VtKakaoMessage.h"
#include "game/social/bridges/VtKakaoMessageHistory.h"
#include "port/app/MainThreadQueue.h"

namespace {

// Deletes an event's data that nobody received.
void DiscardData(int event, void* data)
{
    if (!data)
        return;
    // A void pointer cannot be deleted properly, so the event number picks the type. Data of
    // events other than 8 and 10 is taken for a VtKakaoError; an event with another kind of data
    // needs its own branch.
    if (event == VtKakao_Event_UserInfo)
        delete static_cast<VtKakaoUserInfo*>(data);
    else if (event == VtKakao_Event_FriendInfo)
        delete static_cast<VtKakaoFriend*>(data);
    else
        delete static_cast<VtKakaoError*>(data);
}

std::unique_ptr<VtKakao>& TheKakao()
{
    static std::unique_ptr<VtKakao> instance;
    return instance;
}

} // namespace

VtKakao* VtKakao::GetInstance()
{
    std::unique_ptr<VtKakao>& instance = TheKakao();
    if (!instance)
        instance.reset(new VtKakao());
    return instance.get();
}

void VtKakao::DeleteInstance()
{
    TheKakao().reset();
}

// Creating the history reads its file, so the first GetInstance already does file access.
VtKakao::VtKakao() : m_history(std::make_unique<VtKakaoMessageHistory>()) {}

VtKakao::~VtKakao() = default;

void VtKakao::Initialize(const char* clientId, const char* clientSecret)
{
    if (!m_platform)
        m_platform = std::make_unique<VtKakaoIOS>();
    // The credentials go in before the session is opened, on repeated calls too.
    m_platform->AppInformation_SetWithClientID_SecretID(clientId, clientSecret);
    m_platform->Initialize();
}

void VtKakao::Listener_Set(Listener* listener)
{
    m_listener = listener;
    // Set a plain callback after the listener, not before: this clears it even when the listener
    // is null.
    m_callback = nullptr;
}

void VtKakao::SystemCallback(int event, int flag, void* data)
{
    if (m_listener)
        m_listener->OnEvent(static_cast<VtKakao_Event>(event), flag, data);
    else if (m_callback)
        m_callback(event, flag, data);
    else
        DiscardData(event, data);
}

bool VtKakao::Account_IsValid()
{
    return m_platform && m_platform->Account_IsValid();
}

void VtKakao::Account_LogIn()
{
    if (!m_platform)
        return;
    VtKakaoIOS* platform = m_platform.get();
    port::MainThreadQueue::Post([platform] { platform->Account_LogIn(); });
}

void VtKakao::Account_LogIn_AsGuest()
{
    if (m_platform)
        m_platform->Account_LogIn_AsGuest();
}

void VtKakao::Account_LogOut()
{
    if (m_platform)
        m_platform->Account_LogOut();
}

void VtKakao::Account_Unregister()
{
    if (m_platform)
        m_platform->Account_Unregister();
}

void VtKakao::Account_ClearToken()
{
    if (m_platform)
        m_platform->Account_ClearToken();
}

const char* VtKakao::Account_OldGuestID()
{
    return m_platform ? m_platform->Account_OldGuestID() : nullptr;
}

void VtKakao::Account_GetUserInfo()
{
    if (m_platform)
        m_platform->Account_GetUserInfo(new VtKakaoUserInfo());
}

void VtKakao::Friend_GetInfo()
{
    if (m_platform)
        m_platform->Friend_GetInfo(new VtKakaoFriend());
}

void VtKakao::Refuse(int event, int code, const char* message)
{
    // With no one to tell, the error is dropped here, as what it is.
    auto error = std::make_unique<VtKakaoError>(VtKakaoError{code, message});
    // Ownership leaves the unique_ptr only when there is a receiver to take it over.
    if (m_listener || m_callback)
        SystemCallback(event, 1, error.release());
}

void VtKakao::Message_Send(VtKakaoMessage* message)
{
    if (!m_platform)
        return;
    switch (m_history->CanSendMessage(*message)) {
    case VtKakaoMessageHistory::kUndefinedType:
        Refuse(VtKakao_Event_Message_UndefinedType, VtKakaoError::kUndefinedType,
               "Message Can not send( message type is not defined )");
        return;
    case VtKakaoMessageHistory::kPending:
        Refuse(VtKakao_Event_Message_Pending, VtKakaoError::kPending,
               "Message Can not send( send after message callback )");
        return;
    case VtKakaoMessageHistory::kTimeLimit:
        Refuse(VtKakao_Event_Message_TimeLimit, VtKakaoError::kTimeLimit,
               "Message Can not send( check time limit for resending )");
        return;
    default:
        break;
    }
    // Marked as pending before the platform gets the message; further sends are refused with
    // kPending until the mark is cleared.
    m_history->Pending_Set(message);
    // The deep copy is made before the time is set, so it carries the message's earlier time and
    // is unaffected by what the caller does with the message next.
    m_platform->Message_Send(new VtKakaoMessage(*message));
    // Record_Add reads the time from the message, so it has to be set first.
    message->Time_Set(VtTimer::GetCurrentTime());
    m_history->Record_Add(*message);
}

void VtKakao::MessageType_Add(int type, double seconds)
{
    m_history->TimeLimitToResend_Set(type, seconds);
}

bool VtKakao::HandleOpenUrl(const char* url)
{
    return m_platform && m_platform->HandleOpenUrl(url);
}

const char* VtKakao::AccessToken_Get()
{
    return m_platform ? m_platform->AccessToken_Get() : nullptr;
}
