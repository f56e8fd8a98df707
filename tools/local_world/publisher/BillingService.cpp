#include "tools/local_world/publisher/BillingService.h"

#include "port/core/JsonNumber.h"
#include "tests/support/net/CompactJson.h"
#include "tools/local_world/store/WorldStore.h"

#include <json/json.h>

#include <cstring>
#include <memory>

namespace localworld {

namespace {

constexpr const char* kTransactionPrefix = "TX";
// Digits of an order or transaction number that always fit in 64 bits.
constexpr size_t kMaxNumberDigits = 18;

Json::Value ParseJson(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
}

std::string TextOf(const Json::Value& object, const char* name)
{
    return object.isObject() && object[name].isString() ? object[name].asString() : std::string();
}

int64_t IntegerOf(const Json::Value& object, const char* name)
{
    return object.isObject() ? port::JsonNumber::WholeInteger(object[name], name).value_or(0) : 0;
}

// The first entry of the list, or null.
const Json::Value* FirstOf(const Json::Value& body, const char* list)
{
    if (!body.isObject() || !body[list].isArray() || body[list].empty())
        return nullptr;
    return &body[list][0];
}

Json::Value Results(int result, const std::string& transactionId)
{
    Json::Value entry(Json::objectValue);
    entry["result"] = result;
    entry["transactionId"] = transactionId;
    Json::Value results(Json::arrayValue);
    results.append(entry);
    return results;
}

Json::Value Refusal(int code)
{
    Json::Value refusal(Json::objectValue);
    refusal["resCode"] = code;
    refusal["results"] = Json::Value(Json::arrayValue);
    return refusal;
}

// The ledger's number in a transaction id it gave: the prefix, then the number's digits.
std::optional<int64_t> NumberOf(const std::string& transactionId)
{
    const size_t prefix = std::strlen(kTransactionPrefix);
    if (transactionId.size() <= prefix || transactionId.size() > prefix + kMaxNumberDigits ||
        transactionId.compare(0, prefix, kTransactionPrefix) != 0 || transactionId[prefix] == '0' ||
        transactionId.find_first_not_of("0123456789", prefix) != std::string::npos)
        return std::nullopt;
    return std::stoll(transactionId.substr(prefix));
}

} // namespace

BillingService::BillingService(WorldStore& store, bool strict) : m_store(store), m_ledger(store), m_strict(strict) {}

void BillingService::SetStrict(bool strict)
{
    m_strict = strict;
}

void BillingService::SetGameData(const Json::Value& gameData)
{
    std::lock_guard<std::mutex> lock(m_gameDataMutex);
    m_gameData = gameData;
}

bool BillingService::Knows(const std::string& script)
{
    return script == kRegister || script == kVerify || script == kConsume;
}

std::string BillingService::Answer(const std::string& script, const std::string& body)
{
    const Json::Value request = ParseJson(body);
    Json::Value reply;
    m_store.InTransaction([&] {
        if (script == kRegister)
            reply = Register(request);
        else if (script == kVerify)
            reply = Verify(request);
        else
            reply = Consume(request);
    });
    return testsupport::CompactJson::Write(reply);
}

Json::Value BillingService::Register(const Json::Value& body)
{
    const int64_t number = m_ledger.Register(TextOf(body, "ItemId"));
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["transactionId"] = kTransactionPrefix + std::to_string(number);
    return reply;
}

std::optional<std::string> BillingService::RegisteredItem(const std::string& transactionId)
{
    const std::optional<int64_t> number = NumberOf(transactionId);
    return number ? m_ledger.RegisteredItem(*number) : std::nullopt;
}

bool BillingService::Refuses(const std::string& transactionId)
{
    return m_strict && !RegisteredItem(transactionId);
}

Json::Value BillingService::Verify(const Json::Value& body)
{
    const Json::Value* purchase = FirstOf(body, "Purchases");
    const std::string transactionId = purchase ? TextOf(*purchase, "transactionId") : std::string();
    if (Refuses(transactionId)) {
        Json::Value reply(Json::objectValue);
        reply["QuorrinBillingData"] = Refusal(kUnknownTransaction);
        return reply;
    }
    const std::string marketTransactionId = purchase ? TextOf(*purchase, "marketTID") : std::string();
    std::optional<BillingCredit> credit = m_ledger.FindCredit(transactionId, marketTransactionId);
    const bool before = credit.has_value();
    if (!before)
        credit = m_ledger.AddCredit(BillingCredit{0, transactionId, marketTransactionId,
                                                  RegisteredItem(transactionId).value_or(std::string()),
                                                  IntegerOf(body, "UserSeq")});
    Json::Value billing(Json::objectValue);
    billing["resCode"] = 0;
    billing["results"] = Results(before ? 2 : 0, transactionId);
    Json::Value reply(Json::objectValue);
    reply["QuorrinBillingData"] = billing;
    reply["GameData"] = GameDataOf(*credit);
    return reply;
}

Json::Value BillingService::Consume(const Json::Value& body)
{
    const Json::Value* entry = FirstOf(body, "transactionIds");
    const std::string transactionId = entry ? TextOf(*entry, "transactionId") : std::string();
    if (Refuses(transactionId))
        return Refusal(kUnknownTransaction);
    const bool first = m_ledger.Consume(transactionId);
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["results"] = Results(first ? 0 : 2, transactionId);
    return reply;
}

Json::Value BillingService::GameDataOf(const BillingCredit& credit) const
{
    std::lock_guard<std::mutex> lock(m_gameDataMutex);
    if (m_gameData)
        return *m_gameData;
    Json::Value gameData(Json::objectValue);
    gameData["ProuctID"] = static_cast<Json::Int64>(credit.orderNumber);
    return gameData;
}

std::vector<BillingCredit> BillingService::Credits()
{
    std::vector<BillingCredit> credits;
    m_store.InTransaction([&] { credits = m_ledger.Credits(); });
    return credits;
}

bool BillingService::Collect(int64_t orderNumber, int64_t userSeq, const std::string& itemId)
{
    return m_ledger.Collect(orderNumber, userSeq, itemId);
}

std::set<std::string> BillingService::Consumed()
{
    std::set<std::string> consumed;
    m_store.InTransaction([&] { consumed = m_ledger.Consumed(); });
    return consumed;
}

} // namespace localworld
