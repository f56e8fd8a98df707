#pragma once
// The billing library: buys one consumable product through the store and keeps every
// bought product in the pending-purchase file until it is consumed. The game server's
// transaction id is written to the file before the payment is asked for, and the paid
// purchase takes that registration's place, so a payment delivered after a restart keeps
// its id; a failed or cancelled payment drops its registration. A completed purchase is
// saved before its store transaction is finished, so a failed save leaves it with the
// store, which delivers it again. A completed purchase no request waits for (one an
// earlier run left with the store) is saved under the registration of its item, or with
// no id when there is none, and finished without an answer; the next request takes it up
// from the file. Main thread.

#include "game/store/IAPResult.h"
#include "game/store/Purchase.h"
#include "port/clients/StoreClient.h"

#include <memory>
#include <string>
#include <vector>

// What the library tells its user.
class IAPDelegate {
  public:
    virtual ~IAPDelegate() = default;
    virtual void onInitialize(const IAPResult& result) = 0;
    virtual void onGetRemainTransactions_purchases(const IAPResult& result, const std::vector<Purchase>& purchases) = 0;
    // The purchase is null unless the result is a success.
    virtual void onPurchase_purchase(const IAPResult& result, const Purchase* purchase) = 0;
    virtual void onConsumeItems(const IAPResult& result) = 0;
};

class IAP : public port::StoreClient::Observer {
  public:
    // None without a delegate. The delegate is not owned and must outlive the object.
    static std::unique_ptr<IAP> initWithDelegate_debuggable(IAPDelegate* delegate, bool debuggable);
    ~IAP() override;
    IAP(const IAP&) = delete;
    IAP& operator=(const IAP&) = delete;

    // Observes the store when it takes payments: code 0, else code 1.
    void initialize();
    // Code 0 and the purchases of the pending-purchase file (none: an empty list).
    void getRemainTransactions();
    // Buys the item for the game server's transaction id; answers once the store decided.
    void purchase_itemId(const std::string& transactionId, const std::string& itemId);
    // Removes the purchases' entries (by game-server transaction id) from the file.
    void consumeItems(const std::vector<Purchase>& purchases);
    // Writes the game-server transaction id of a kept purchase that had none (found by its
    // store transaction); false when it could not be written.
    bool saveTransactionId(const Purchase& purchase);

    IAPDelegate* delegate() const { return delegate_; }
    bool debuggable() const { return debuggable_; }
    const std::string& transactionId() const { return transactionId_; }
    const std::string& identifier() const { return identifier_; }
    void setDebuggable(bool debuggable) { debuggable_ = debuggable; }

    void UpdatedTransactions(const std::vector<port::StoreClient::Transaction>& transactions) override;

  private:
    IAP(IAPDelegate* delegate, bool debuggable);

    void productsRequest_didReceiveResponse(const std::optional<port::StoreClient::ProductsResponse>& response);
    void completeTransaction(const port::StoreClient::Transaction& transaction);
    void failedTransaction(const port::StoreClient::Transaction& transaction);
    void restoreTransaction(const port::StoreClient::Transaction& transaction);
    // In place of its registration, else appended.
    bool savePurchase(const Purchase& purchase);
    // A registration whose payment did not happen.
    void DropRegistration(const std::string& transactionId);
    static std::string getStringfromDate(double secondsSince1970);
    // Answers the waiting purchase, if any, once.
    void Answer(const IAPResult& result, const Purchase* purchase);
    bool WaitsFor(const port::StoreClient::Transaction& transaction) const;

    IAPDelegate* delegate_;
    bool debuggable_;
    std::string transactionId_;
    std::string identifier_;
    bool observing_ = false;
    // The item of the purchase waiting for the store, empty when none waits.
    std::string waitingItem_;
    std::shared_ptr<IAP*> self_;
};
