#pragma once
// The store purchase object of the publisher bridge. It keeps the billing set-up, hands it
// and every purchase to the store client, and tells its delegate how the store says the
// purchase ended (on a later main-loop turn).

#include "port/clients/StoreClient.h"

#include <string>

// What the purchase object tells the publisher bridge.
class CorvaneBillingDelegate {
  public:
    virtual ~CorvaneBillingDelegate() = default;
    virtual void onSetPurchaseResult(const char* text) = 0;
    virtual void onPurchaseSuccess() = 0;
    virtual void onPurchaseFail() = 0;
};

class VtCorvaneBillingIOS {
  public:
    // The delegate is not owned and must outlive the object.
    explicit VtCorvaneBillingIOS(CorvaneBillingDelegate* delegate);
    VtCorvaneBillingIOS(const VtCorvaneBillingIOS&) = delete;
    VtCorvaneBillingIOS& operator=(const VtCorvaneBillingIOS&) = delete;

    // The user sequence number, user id, game code, user type, user key, the register,
    // verify and consume addresses and the payload key.
    void Initialize(int userSeq, const std::string& userId, const std::string& gameCode, const std::string& userType,
                    const std::string& userKey, const std::string& registerUrl, const std::string& verifyUrl,
                    const std::string& consumeUrl, const std::string& payloadKey);
    // An empty receiver buys for the player; the outcome reaches the delegate later.
    void PurchaseRequest(const std::string& productId, const std::string& receiver);

    const port::StoreClient::BillingSetup& Setup() const { return m_setup; }
    const std::string& GameCode() const { return m_gameCode; }
    const std::string& UserType() const { return m_userType; }
    const std::string& UserKey() const { return m_userKey; }

  private:
    CorvaneBillingDelegate* m_delegate;
    port::StoreClient::BillingSetup m_setup;
    std::string m_gameCode;
    std::string m_userType;
    std::string m_userKey;
};
