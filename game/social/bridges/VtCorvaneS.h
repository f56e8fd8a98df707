#pragma once
// The publisher bridge: the game's way to the publisher SDK. Calls come from the frame
// thread and return at once; the platform half makes the SDK calls on the main thread and
// reports every outcome back through SystemCallback as a numbered event, to the listener,
// or without one to the plain callback.

#include "engine/platform/system/VtClassCallback.h"

#include <memory>
#include <string>

class VtCorvaneSIOS;
struct VtCorvaneSUser;

enum TAG_VtCVSCallbackEvent : int {
    VtCorvaneSEvent_Login = 1,
    VtCorvaneSEvent_Login_Fail = 2,
    VtCorvaneSEvent_Login_Cancel = 3,
    VtCorvaneSEvent_Logout = 6,
    VtCorvaneSEvent_Logout_Fail = 7,
    VtCorvaneSEvent_GetUser = 8,
    VtCorvaneSEvent_GetUser_Fail = 9,
    VtCorvaneSEvent_Initialize = 12,
    VtCorvaneSEvent_Initialize_Fail = 13,
    VtCorvaneSEvent_Purchase_Success = 14,
    VtCorvaneSEvent_Purchase_Fail = 15,
    VtCorvaneSEvent_Purchase_Result = 16,
};

class VtCorvaneS {
  public:
    using Listener = VtClassCallback<TAG_VtCVSCallbackEvent, void>;
    using Callback = void (*)(int event, int value, void* data);

    static VtCorvaneS* GetInstance();
    // Frees the bridge with its platform half, user record and purchase texts; the next
    // GetInstance makes a new one.
    static void DeleteInstance();
    ~VtCorvaneS();
    VtCorvaneS(const VtCorvaneS&) = delete;
    VtCorvaneS& operator=(const VtCorvaneS&) = delete;

    // Not owned; null removes it.
    void Listener_Set(Listener* listener) { m_listener = listener; }
    void Callback_Set(Callback callback) { m_callback = callback; }
    // Hands an event to the listener, else to the plain callback, else logs and drops it.
    void SystemCallback(int event, int value, void* data);

    // Creates the platform half on first use, then starts the SDK (event 12 or 13).
    void Initialize();
    // The saved session first, then the channel (1 = Facebook); event 1 or 2. Nothing
    // before Initialize.
    void AutoSignIn(int channel);
    // Signs out of the platform (event 6 or 7); nothing before Initialize. The user record
    // and token stay.
    void SignOut();

    // Null texts clear their field; a null token keeps the stored one.
    void UserInfo_Set(const char* userKey, const char* secondText, const char* thirdText, const char* userToken);
    // Null before the first sign-in.
    const VtCorvaneSUser* UserInfo_Get() const { return m_user.get(); }
    // Null before the first sign-in.
    const char* UserToken_Get() const { return m_hasToken ? m_userToken.c_str() : nullptr; }

    // Store billing; nothing before Initialize.
    void Billing_Initialize(int userSeq, const char* userId, const char* registerUrl, const char* verifyUrl,
                            const char* consumeUrl, const char* payloadKey);
    // Forgets the last purchase text, then starts the purchase (event 14, 15 or 16 later).
    void PurchaseRequest(const char* productId, const char* receiver);
    // The store's text of the last purchase; empty when none.
    const char* PurchaseResult_Get() const { return m_purchaseResult.c_str(); }
    // Null clears it.
    void SetPurchaseResult(const char* text) { m_purchaseResult = text ? text : ""; }
    // The store product id of the last completed purchase; empty when none.
    const char* PurchaseProduct_Get() const { return m_purchaseProduct.c_str(); }
    // Null clears it.
    void SetPurchaseProduct(const char* productId) { m_purchaseProduct = productId ? productId : ""; }

    // Null before Initialize.
    VtCorvaneSIOS* Platform() const { return m_platform.get(); }

  private:
    VtCorvaneS();

    Listener* m_listener = nullptr;
    Callback m_callback = nullptr;
    std::unique_ptr<VtCorvaneSUser> m_user;
    std::string m_userToken;
    bool m_hasToken = false;
    std::string m_purchaseResult;
    std::string m_purchaseProduct;
    std::unique_ptr<VtCorvaneSIOS> m_platform;
};
