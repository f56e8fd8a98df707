#pragma once
// The platform half of the publisher bridge: each request hands its SDK call to the main
// thread without waiting, and the outcome comes back as a bridge event
// (VtCorvaneS::SystemCallback) on the main thread.

#include <optional>
#include <string>

class VtCorvaneSIOS {
  public:
    // The SDK start with the configuration "corvanes_configuration" and the push token:
    // event 12 on success or on the response 81921, else 13.
    void requestInitialize();
    // The saved session; when it fails, requestSignIn with the same channel.
    void requestAutoSignIn(int channel);
    // Channel 1 signs in through Facebook, any other through the publisher's own sign-in.
    // Success asks for the user token: event 1 with key and token stored, else event 2.
    void requestSignIn(int channel);
    // Hands the billing set-up to the store (user sequence number, user id, the register,
    // verify and consume addresses, the payload key).
    void requestBillingInitialize(int userSeq, const char* userId, const char* registerUrl, const char* verifyUrl,
                                  const char* consumeUrl, const char* payloadKey);
    // Starts the store purchase; its outcome comes back as event 14 or 15.
    void requestPurchase(const char* productId, const char* receiver);

  private:
    static void RequestUserToken(const std::optional<std::string>& userKey);
};
