#pragma once
// The billing scripts' ledger in the world's store: the transactions registered (numbered
// from the file's own sequence, so a number is never given twice, across restarts too), the
// store purchases credited, one per transaction and store transaction, with whether the
// currency shop's report collected them, and the transactions consumed. Every call runs
// inside the store's InTransaction, so what an answer reports is committed with it.

#include "tools/local_world/store/WorldRecords.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localworld {

class WorldStore;

class BillingLedger {
  public:
    explicit BillingLedger(WorldStore& store) : m_store(store) {}

    // The new transaction's number.
    int64_t Register(const std::string& itemId);
    // The item the transaction of that number was registered for.
    std::optional<std::string> RegisteredItem(int64_t number);

    std::optional<BillingCredit> FindCredit(const std::string& transactionId, const std::string& marketTransactionId);
    // Keeps the credit under the next order number and returns it with that number.
    BillingCredit AddCredit(BillingCredit credit);
    // Every credit, by order number.
    std::vector<BillingCredit> Credits();
    // True the first time the credit of that order number is collected for that account and
    // store product; false when there is no such credit or it was collected before.
    bool Collect(int64_t orderNumber, int64_t userSeq, const std::string& itemId);

    // True the first time the transaction is consumed.
    bool Consume(const std::string& transactionId);
    std::set<std::string> Consumed();

  private:
    WorldStore& m_store;
};

} // namespace localworld
