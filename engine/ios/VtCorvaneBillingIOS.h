#pragma once
// One in-app purchase against the game server's billing scripts and the store: register
// the purchase (the server's transaction id), buy it through the billing library, have the
// server verify the receipt, consume it on the server and only then on the device. A
// purchase paid in the store stays in the library's file until the server confirmed its
// consume, and the next request completes it before buying anything new: one kept without
// a transaction id is registered first, and verified with that id, never an empty one.
// A kept purchase that fails stays kept for a later request and the next one (or the new
// purchase) goes on, so it never blocks a purchase. Success is reported only for a
// purchase whose verification the server accepted; a kept one it refused by its result is
// consumed without success. Outcomes go to the delegate; a step started from a transfer's
// result runs on a later main-loop turn. Bodies and replies are enciphered with the
// payload key when one is given. Main thread.

#include "game/store/IAP.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

class VtHttpDownload;

namespace Json {
class Value;
}

// What the purchase object tells the publisher bridge.
class CorvaneBillingDelegate {
  public:
    virtual ~CorvaneBillingDelegate() = default;
    virtual void onSetPurchaseResult(const char* text) = 0;
    // The store product id of the purchase that completed, before onPurchaseSuccess.
    virtual void onSetPurchaseProduct(const char* productId) = 0;
    virtual void onPurchaseSuccess() = 0;
    virtual void onPurchaseFail() = 0;
};

class VtCorvaneBillingIOS : public IAPDelegate {
  public:
    struct Setup {
        int userSeq = -1;
        std::string userId;
        std::string registerUrl;
        std::string verifyUrl;
        std::string consumeUrl;
        std::string payloadKey;
    };

    // Seconds a billing transfer may take.
    static constexpr int kTransferTimeout = 20;

    // The delegate is not owned and must outlive the object.
    explicit VtCorvaneBillingIOS(CorvaneBillingDelegate* delegate);
    ~VtCorvaneBillingIOS() override;
    VtCorvaneBillingIOS(const VtCorvaneBillingIOS&) = delete;
    VtCorvaneBillingIOS& operator=(const VtCorvaneBillingIOS&) = delete;

    // The user sequence number, user id, game code, user type, user key, the register,
    // verify and consume addresses and the payload key (empty: bodies go plain).
    void Initialize(int userSeq, const std::string& userId, const std::string& gameCode, const std::string& userType,
                    const std::string& userKey, const std::string& registerUrl, const std::string& verifyUrl,
                    const std::string& consumeUrl, const std::string& payloadKey);
    // An empty receiver buys for the player; the outcome reaches the delegate later.
    void PurchaseRequest(const std::string& productId, const std::string& receiver);

    const Setup& GetSetup() const { return m_setup; }
    const std::string& GameCode() const { return m_pGameCode; }
    const std::string& UserType() const { return m_pUserType; }
    const std::string& UserKey() const { return m_pUserKey; }

    // Billing-library answers.
    void onInitialize(const IAPResult& result) override;
    void onGetRemainTransactions_purchases(const IAPResult& result, const std::vector<Purchase>& purchases) override;
    void onPurchase_purchase(const IAPResult& result, const Purchase* purchase) override;
    void onConsumeItems(const IAPResult& result) override;

    // The body cipher: byte i plus the key byte at (i - 1) modulo the key length, in Base64.
    static std::string Encrypt(const std::string& text, const std::string& key);
    // None when the bytes are not Base64.
    static std::optional<std::string> Decrypt(const std::string& bytes, const std::string& key);

  private:
    enum ApiCall { kRegister = 0, kVerify = 1, kConsume = 2, kNone = 3 };

    void getRemainTransaction();
    // Takes up the next kept purchase not tried by this request, else registers the new one.
    void nextPurchase();
    void purchase();
    // Asks the game server to consume the verified purchase.
    void consumeItem();
    // After the server's consume: removes the purchase from the device's file.
    void consumeOnDevice();
    std::string makePostStringForRegist() const;
    std::string makePostStringForVerify() const;
    std::string MakePostStringForConsumeItem() const;
    void parseResultForResist(const Json::Value& reply);
    void parseResultForVerify(const Json::Value& reply);
    void ParseResultForConsumeItem(const Json::Value& reply);
    void HttpDownload_Start(const std::string& url, const std::string& body);
    void HttpDownload_Result(int status);
    static void TransferCallback(void* caller, int status);
    // Runs the step on a later main-loop turn unless the object is gone by then.
    void Later(void (VtCorvaneBillingIOS::*step)());
    void Fail();
    // A kept purchase's step failed: it stays kept and the request goes on; a new
    // purchase's step failed: the request fails.
    void FailStep();

    CorvaneBillingDelegate* m_deleagte;
    std::unique_ptr<IAP> m_pIAP;
    std::unique_ptr<VtHttpDownload> pVtHttpDownload;
    Setup m_setup;
    std::optional<std::string> m_pReceiverID;
    std::string m_pGameCode;
    std::string m_pUserType;
    std::string m_pUserKey;
    std::string m_pApplicationID;
    std::string m_pProductID;
    std::string m_pTransactionID;
    bool m_isRemainVerify = false;
    // The kept purchases this request has yet to try.
    std::deque<Purchase> m_keptPurchases;
    // Whether the server accepted the verification of the purchase being handled.
    bool m_credited = false;
    std::optional<Purchase> m_pPurchase;
    int currentApiCall = kNone;
    std::shared_ptr<VtCorvaneBillingIOS*> m_self;
};
