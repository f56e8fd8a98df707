#include "tools/local_world/publisher/BillingService.h"

#include "port/core/JsonNumber.h"
#include "tests/support/net/CompactJson.h"

#include <json/json.h>

#include <memory>

namespace localworld {

namespace {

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

} // namespace

BillingService::BillingService(bool strict) : m_strict(strict) {}

void BillingService::SetStrict(bool strict)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strict = strict;
}

void BillingService::SetGameData(const Json::Value& gameData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameData = gameData;
}

bool BillingService::Knows(const std::string& script)
{
    return script == kRegister || script == kVerify || script == kConsume;
}

std::string BillingService::Answer(const std::string& script, const std::string& body)
{
    const Json::Value request = ParseJson(body);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (script == kRegister)
        return testsupport::CompactJson::Write(Register(request));
    if (script == kVerify)
        return testsupport::CompactJson::Write(Verify(request));
    return testsupport::CompactJson::Write(Consume(request));
}

Json::Value BillingService::Register(const Json::Value& body)
{
    const std::string transactionId = "TX" + std::to_string(m_nextTransaction++);
    m_registered[transactionId] = TextOf(body, "ItemId");
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["transactionId"] = transactionId;
    return reply;
}

bool BillingService::Refuses(const std::string& transactionId) const
{
    return m_strict && m_registered.count(transactionId) == 0;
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
    const bool before = m_credits.count(transactionId) > 0;
    if (!before) {
        const auto registered = m_registered.find(transactionId);
        Credit credit{transactionId, purchase ? TextOf(*purchase, "marketTID") : std::string(),
                      registered == m_registered.end() ? std::string() : registered->second,
                      static_cast<int64_t>(m_creditOrder.size()) + 1, IntegerOf(body, "UserSeq")};
        m_credits[transactionId] = credit;
        m_creditOrder.push_back(transactionId);
    }
    Json::Value billing(Json::objectValue);
    billing["resCode"] = 0;
    billing["results"] = Results(before ? 2 : 0, transactionId);
    Json::Value reply(Json::objectValue);
    reply["QuorrinBillingData"] = billing;
    reply["GameData"] = GameDataOf(m_credits[transactionId]);
    return reply;
}

Json::Value BillingService::Consume(const Json::Value& body)
{
    const Json::Value* entry = FirstOf(body, "transactionIds");
    const std::string transactionId = entry ? TextOf(*entry, "transactionId") : std::string();
    if (Refuses(transactionId))
        return Refusal(kUnknownTransaction);
    const bool before = !m_consumed.insert(transactionId).second;
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["results"] = Results(before ? 2 : 0, transactionId);
    return reply;
}

Json::Value BillingService::GameDataOf(const Credit& credit) const
{
    if (m_gameData)
        return *m_gameData;
    Json::Value gameData(Json::objectValue);
    gameData["ProuctID"] = static_cast<Json::Int64>(credit.orderNumber);
    return gameData;
}

std::vector<BillingService::Credit> BillingService::Credits() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Credit> credits;
    for (const std::string& transactionId : m_creditOrder)
        credits.push_back(m_credits.at(transactionId));
    return credits;
}

bool BillingService::Collect(int64_t orderNumber, int64_t userSeq, const std::string& itemId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (orderNumber < 1 || orderNumber > static_cast<int64_t>(m_creditOrder.size()))
        return false;
    const Credit& credit = m_credits.at(m_creditOrder[static_cast<size_t>(orderNumber - 1)]);
    if (credit.userSeq != userSeq || credit.itemId != itemId)
        return false;
    return m_collected.insert(orderNumber).second;
}

std::set<std::string> BillingService::Consumed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_consumed;
}

} // namespace localworld
