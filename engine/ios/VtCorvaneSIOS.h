#pragma once
// The platform half of the publisher bridge: each request hands its SDK call to the main
// thread without waiting, and the outcome comes back as a bridge event
// (VtCorvaneS::SystemCallback) on the main thread. It creates the store purchase object
// and, as its delegate, turns purchase outcomes into bridge events too.

#include "engine/ios/VtCorvaneBillingIOS.h"

#include <memory>
#include <optional>
#include <string>

class CVResult;

class VtCorvaneSIOS : public CorvaneBillingDelegate {
  public:
    VtCorvaneSIOS();
    ~VtCorvaneSIOS() override;

    // The SDK start with the configuration "corvanes_configuration" and the push token:
    // event 12 or 13 (EventOfInitialization).
    void requestInitialize();
    // The saved session; when it fails, requestSignIn with the same channel.
    void requestAutoSignIn(int channel);
    // Channel 1 signs in through Facebook, any other through the publisher's own sign-in.
    // Success asks for the user token: event 1 with key and token stored, else event 2.
    void requestSignIn(int channel);
    // Event 6, or 7 when the sign-out failed.
    void requestSignOut();
    // The access check, then the user: event 8 with the user key stored, else 9.
    void requestGetUser();
    // Hands the purchase object the billing set-up (user sequence number, user id, the
    // register, verify and consume addresses, the payload key), with the configuration's
    // "gamecode", the user type "corvane" and the signed-in user key.
    void Billing_Initialize(int userSeq, const char* userId, const char* registerUrl, const char* verifyUrl,
                            const char* consumeUrl, const char* payloadKey);
    // Starts the store purchase; its outcome comes back as event 14 or 15.
    void PurchaseRequest(const char* productId, const char* receiver);
    // The publisher's banner over the root view with the rotation, position and skin
    // numbers; the user id and channel are not shown.
    void RequestLoadBanner(const char* userId, int rotation, int position, int channel, int skin);
    // Hides the banner.
    void RequestRemoveBanner();
    // The SDK's "RevavurI_ZAZ_IOS" version text, empty without one.
    static std::string GetVersion();
    // A system alert with an "OK" button; its dismissal ends the game.
    void ShowCloseAlert(const char* title, const char* message);

    // Event 12 for a success or the response 81921, else 13.
    static int EventOfInitialization(const CVResult& result);

    void onSetPurchaseResult(const char* text) override;
    void onSetPurchaseProduct(const char* productId) override;
    void onPurchaseSuccess() override;
    void onPurchaseFail() override;

    const VtCorvaneBillingIOS* Billing() const { return m_pVtCorvaneBillingIOS.get(); }

  private:
    static void RequestUserToken(const std::optional<std::string>& userKey);

    std::unique_ptr<VtCorvaneBillingIOS> m_pVtCorvaneBillingIOS;
};
