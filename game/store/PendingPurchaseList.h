#pragma once
// The entries of the pending-purchase file as the billing library changes them: store
// purchases waiting for the game server, and registrations — the game server's transaction
// id written before the payment is asked for ("state" "registered", no store fields yet),
// so a payment the store delivers after a restart is matched to the id it was paid for.
// A paid purchase takes its registration's place. Entries that are no dictionary are kept
// as they are. Main thread.

#include "game/store/Purchase.h"

#include <json/value.h>

#include <string>
#include <vector>

class PendingPurchaseList {
  public:
    // What the file holds; an empty list without one.
    static PendingPurchaseList Load();
    bool Save() const;

    // The purchases, in file order; registrations left out, other entries logged once.
    std::vector<Purchase> Purchases() const;
    bool HoldsStoreTransaction(const std::string& transactionIdOnMarket) const;

    // Replaces any registration of the same item, which was never paid.
    void AddRegistration(const std::string& transactionId, const std::string& itemId);
    // The transaction id of the item's registration other than `inFlight` (the one of the
    // payment being asked for), "" when there is none.
    std::string RegistrationOf(const std::string& itemId, const std::string& inFlight) const;
    // False when there was no registration of that id.
    bool RemoveRegistration(const std::string& transactionId);

    // In place of the registration with the purchase's transaction id, else appended.
    void AddPurchase(const Purchase& purchase);
    // Gives the purchase of that store transaction its game-server transaction id; false
    // when there is none.
    bool SetTransactionId(const std::string& transactionIdOnMarket, const std::string& transactionId);
    // Removes these purchases: the entries of their game-server transaction ids and store
    // transactions (another payment that got the same server id stays); false when none was
    // there.
    bool RemovePurchases(const std::vector<Purchase>& purchases);

  private:
    explicit PendingPurchaseList(Json::Value requests) : m_requests(std::move(requests)) {}
    // The index of the first entry that passes, or -1.
    template <typename Test> int Find(Test test) const;
    // Keeps the entries that fail the test; whether any was removed.
    template <typename Test> bool RemoveIf(Test test);

    Json::Value m_requests;
};
