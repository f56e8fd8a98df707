#pragma once
// The Kakao bridge: the game's way to the Kakao client. Calls come from the frame thread;
// the platform half drives the client and reports every outcome as a numbered event to
// the listener, or without one to the plain callback, on the main thread between frames.
// The receiver of an event owns its data. The bridge owns the message history that gates
// every link message.

#include "engine/platform/system/VtClassCallback.h"

#include <memory>

class VtKakaoIOS;
class VtKakaoMessage;
class VtKakaoMessageHistory;

enum VtKakao_Event : int {
    VtKakao_Event_LogIn = 0,
    // Failure events carry a VtKakaoError (flag 1) when the package described the error.
    VtKakao_Event_LogIn_Fail = 1,
    VtKakao_Event_LogIn_AsGuest = 2,
    VtKakao_Event_LogIn_AsGuest_Fail = 3,
    VtKakao_Event_LogOut = 4,
    VtKakao_Event_LogOut_Fail = 5,
    VtKakao_Event_Unregister = 6,
    VtKakao_Event_Unregister_Fail = 7,
    // Data: the VtKakaoUserInfo given to Account_GetUserInfo, filled.
    VtKakao_Event_UserInfo = 8,
    VtKakao_Event_UserInfo_Fail = 9,
    // Data: the VtKakaoFriend given to Friend_GetInfo, filled.
    VtKakao_Event_FriendInfo = 10,
    VtKakao_Event_FriendInfo_Fail = 11,
    VtKakao_Event_Message = 12,
    VtKakao_Event_Message_Fail = 13,
    // Refusals of the gate, delivered at once with their VtKakaoError.
    VtKakao_Event_Message_TimeLimit = 14,
    VtKakao_Event_Message_Pending = 15,
    VtKakao_Event_Message_UndefinedType = 16,
    VtKakao_Event_PostStory = 17,
    VtKakao_Event_PostStory_Fail = 18,
};

class VtKakao {
  public:
    using Listener = VtClassCallback<VtKakao_Event, void>;
    using Callback = void (*)(int event, int flag, void* data);

    static VtKakao* GetInstance();
    // Frees the bridge with its platform half and message history; the next GetInstance makes
    // a new one, which loads the history again.
    static void DeleteInstance();
    ~VtKakao();
    VtKakao(const VtKakao&) = delete;
    VtKakao& operator=(const VtKakao&) = delete;

    // Creates the platform half on first use, hands it the application's credentials and
    // opens the package's session.
    void Initialize(const char* clientId, const char* clientSecret);
    // Not owned; clears the plain callback.
    void Listener_Set(Listener* listener);
    void Callback_Set(Callback callback) { m_callback = callback; }
    // Hands an event to the listener, else to the plain callback; without either its
    // data is deleted.
    void SystemCallback(int event, int flag, void* data);

    // These do nothing (false, null) before Initialize.
    bool Account_IsValid();
    // Runs on the main thread; the outcome is event 0 or 1.
    void Account_LogIn();
    void Account_LogIn_AsGuest();
    void Account_LogOut();
    void Account_Unregister();
    void Account_ClearToken();
    // Null when none.
    const char* Account_OldGuestID();
    void Account_GetUserInfo();
    void Friend_GetInfo();
    // Gated send: a refusal is delivered at once (events 14 to 16); a message let through
    // gets the current time, is recorded, and its outcome arrives later (12 or 13). The
    // caller keeps the message.
    void Message_Send(VtKakaoMessage* message);
    // Registers a message type with its resend limit in seconds.
    void MessageType_Add(int type, double seconds);
    VtKakaoMessageHistory* MessageHistory_Get() { return m_history.get(); }
    bool HandleOpenUrl(const char* url);
    // Null when there is none.
    const char* AccessToken_Get();

    // Null before Initialize.
    VtKakaoIOS* Platform() const { return m_platform.get(); }

  private:
    VtKakao();
    void Refuse(int event, int code, const char* message);

    std::unique_ptr<VtKakaoIOS> m_platform;
    Listener* m_listener = nullptr;
    Callback m_callback = nullptr;
    std::unique_ptr<VtKakaoMessageHistory> m_history;
};
