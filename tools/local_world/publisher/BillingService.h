#pragma once
// The game server's three billing scripts, on deciphered JSON bodies and replies, as the
// local world answers them and the tests' billing fake does. Register gives a new
// transaction id ("TX1", "TX2" ...). Verify answers for the first purchase of the body:
// "result" 0 the first time a transaction id is verified (the purchase is credited, under
// the next order number), 2 afterwards, with the "GameData" of that credit. Consume answers
// "result" 0 the first time, 2 afterwards. Strict, a verify or consume of a transaction id
// it never registered is refused with "resCode" kUnknownTransaction, as a real billing
// server does; otherwise any id is taken. A credit is collected once: the game server's
// purchase report takes it for the account and store product it was verified for.
// Thread-safe; the ledger lives in memory.

#include <json/value.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localworld {

class BillingService {
  public:
    static constexpr const char* kRegister = "cs_billing_regist_v3";
    static constexpr const char* kVerify = "cs_billing_verify_v3";
    static constexpr const char* kConsume = "cs_billing_consumeitems_v3";
    static constexpr int kUnknownTransaction = 3;

    // One purchase the server credited.
    struct Credit {
        std::string transactionId;
        // The store's transaction identifier ("marketTID").
        std::string marketTransactionId;
        std::string itemId;
        int64_t orderNumber = 0;
        // The "UserSeq" of the verification.
        int64_t userSeq = 0;
    };

    explicit BillingService(bool strict = false);

    void SetStrict(bool strict);
    // The "GameData" of every accepted verification; without it, {"ProuctID": the order
    // number of the credit}.
    void SetGameData(const Json::Value& gameData);

    static bool Knows(const std::string& script);
    // The reply to a deciphered body of a known script.
    std::string Answer(const std::string& script, const std::string& body);

    std::vector<Credit> Credits() const;
    // True the first time the credit of that order number is collected for that account and
    // store product; false when there is no such credit or it was collected before.
    bool Collect(int64_t orderNumber, int64_t userSeq, const std::string& itemId);
    // The transaction ids consumed.
    std::set<std::string> Consumed() const;

  private:
    Json::Value Register(const Json::Value& body);
    Json::Value Verify(const Json::Value& body);
    Json::Value Consume(const Json::Value& body);
    bool Refuses(const std::string& transactionId) const;
    Json::Value GameDataOf(const Credit& credit) const;

    mutable std::mutex m_mutex;
    bool m_strict;
    std::optional<Json::Value> m_gameData;
    int m_nextTransaction = 1;
    // Registered transaction id -> item id.
    std::map<std::string, std::string> m_registered;
    std::map<std::string, Credit> m_credits;
    std::vector<std::string> m_creditOrder;
    std::set<std::string> m_consumed;
    std::set<int64_t> m_collected;
};

} // namespace localworld
