#pragma once
// The game server's three billing scripts, on deciphered JSON bodies and replies, as the
// local world answers them and the tests' billing fake does, over the ledger in the world's
// store (BillingLedger): each answer is made in one store transaction, so what it reports
// is kept before it is sent and survives a restart. Register gives a new transaction id
// ("TX" and the ledger's number, never given before). Verify answers for the first purchase
// of the body: "result" 0 the first time a store transaction ("marketTID") is verified for a
// transaction id (the purchase is credited, under the next order number), 2 afterwards,
// with the "GameData" of that credit. Consume answers "result" 0 the first time, 2
// afterwards. Strict, a verify or consume of a transaction id it never registered is
// refused with "resCode" kUnknownTransaction, as a real billing server does; otherwise any
// id is taken. A credit is collected once: the game server's purchase report takes it for
// the account and store product it was verified for. Thread-safe.

#include "tools/local_world/store/BillingLedger.h"

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localworld {

class WorldStore;

class BillingService {
  public:
    static constexpr const char* kRegister = "cs_billing_regist_v3";
    static constexpr const char* kVerify = "cs_billing_verify_v3";
    static constexpr const char* kConsume = "cs_billing_consumeitems_v3";
    static constexpr int kUnknownTransaction = 3;

    // The store must be open before the first answer.
    explicit BillingService(WorldStore& store, bool strict = false);

    void SetStrict(bool strict);
    // The "GameData" of every accepted verification; without it, {"ProuctID": the order
    // number of the credit}.
    void SetGameData(const Json::Value& gameData);

    static bool Knows(const std::string& script);
    // The reply to a deciphered body of a known script. Throws StorageError when the store
    // fails; nothing of the request is then kept.
    std::string Answer(const std::string& script, const std::string& body);

    std::vector<BillingCredit> Credits();
    // Inside the store transaction of the purchase report: true the first time the credit of
    // that order number is collected for that account and store product.
    bool Collect(int64_t orderNumber, int64_t userSeq, const std::string& itemId);
    // The transaction ids consumed.
    std::set<std::string> Consumed();

  private:
    Json::Value Register(const Json::Value& body);
    Json::Value Verify(const Json::Value& body);
    Json::Value Consume(const Json::Value& body);
    // The item the transaction id was registered for; none for an id the ledger never gave.
    std::optional<std::string> RegisteredItem(const std::string& transactionId);
    bool Refuses(const std::string& transactionId);
    Json::Value GameDataOf(const BillingCredit& credit) const;

    WorldStore& m_store;
    BillingLedger m_ledger;
    std::atomic<bool> m_strict;
    mutable std::mutex m_gameDataMutex;
    std::optional<Json::Value> m_gameData;
};

} // namespace localworld
