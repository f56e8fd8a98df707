#include "tests/support/net/BillingServer.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/FakeServer.h"

#include <httplib.h>
#include <json/json.h>

#include <memory>

namespace testsupport {

namespace {

std::string Param1(const std::string& body)
{
    const std::string prefix = "param1=";
    if (body.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    return FakeCipher::PercentDecode(body.substr(prefix.size()));
}

Json::Value ParseJson(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
}

Json::Value ResultEntry(int result, const std::string& transactionId)
{
    Json::Value entry(Json::objectValue);
    entry["result"] = result;
    entry["transactionId"] = transactionId;
    return entry;
}

std::string FirstTransactionId(const Json::Value& body, const char* list)
{
    const Json::Value& entries = body[list];
    if (!entries.isArray() || entries.empty() || !entries[0]["transactionId"].isString())
        return std::string();
    return entries[0]["transactionId"].asString();
}

} // namespace

BillingServer::BillingServer(FakeServer& server) : m_server(server), m_gameData(Json::objectValue)
{
    for (const char* script : {kRegister, kVerify, kConsume}) {
        const std::string name = script;
        server.Handle("POST", "/gs/" + name + ".php",
                      [this, name](const httplib::Request& request, httplib::Response& response) {
                          OnRequest(name, request, response);
                      });
    }
}

void BillingServer::QueueReply(const std::string& script, const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued[script].push_back({Answer::Kind::Enciphered, json});
}

void BillingServer::QueuePlainBody(const std::string& script, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued[script].push_back({Answer::Kind::Plain, bytes});
}

void BillingServer::QueueDrop(const std::string& script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued[script].push_back({Answer::Kind::Drop, std::string()});
}

void BillingServer::SetGameData(const Json::Value& gameData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameData = gameData;
}

std::vector<BillingServer::Call> BillingServer::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<std::string> BillingServer::BodiesOf(const std::string& script) const
{
    std::vector<std::string> bodies;
    for (const Call& call : Calls())
        if (call.script == script)
            bodies.push_back(call.text);
    return bodies;
}

std::set<std::string> BillingServer::Consumed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_consumed;
}

std::string BillingServer::DecipherBody(const std::string& body, const std::string& key)
{
    const std::string base64 = Param1(body);
    std::string bytes;
    if (base64.empty() || !FakeCipher::Base64Decode(base64, &bytes))
        return std::string();
    return FakeCipher::Decipher(base64, key);
}

void BillingServer::OnRequest(const std::string& script, const httplib::Request& request, httplib::Response& response)
{
    const std::string key = m_server.KeyFor(script);
    const std::string text = DecipherBody(request.body, key);
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({script, text});
        std::deque<Answer>& queued = m_queued[script];
        const bool scripted = !queued.empty();
        if (scripted) {
            answer = queued.front();
            queued.pop_front();
        }
        if (!scripted || answer.kind == Answer::Kind::Drop)
            answer.bytes = StandingAnswer(script, ParseJson(text));
    }
    switch (answer.kind) {
    case Answer::Kind::Drop:
        response.set_content_provider(64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    case Answer::Kind::Plain:
        response.set_content(answer.bytes, "text/plain");
        return;
    case Answer::Kind::Enciphered:
        response.set_content(FakeCipher::Encipher(answer.bytes, key), "text/plain");
        return;
    }
}

std::string BillingServer::StandingAnswer(const std::string& script, const Json::Value& body)
{
    Json::Value reply(Json::objectValue);
    if (script == kRegister) {
        reply["resCode"] = 0;
        reply["transactionId"] = "TX" + std::to_string(m_nextTransaction++);
        return CompactJson::Write(reply);
    }
    if (script == kVerify) {
        const std::string transactionId = FirstTransactionId(body, "Purchases");
        const bool before = !m_verified.insert(transactionId).second;
        Json::Value billing(Json::objectValue);
        billing["resCode"] = 0;
        billing["results"].append(ResultEntry(before ? 2 : 0, transactionId));
        reply["QuorrinBillingData"] = billing;
        reply["GameData"] = m_gameData;
        return CompactJson::Write(reply);
    }
    const std::string transactionId = FirstTransactionId(body, "transactionIds");
    const bool before = !m_consumed.insert(transactionId).second;
    reply["resCode"] = 0;
    reply["results"].append(ResultEntry(before ? 2 : 0, transactionId));
    return CompactJson::Write(reply);
}

} // namespace testsupport
