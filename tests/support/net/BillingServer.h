#pragma once
// The game server's three billing scripts on a FakeServer: register, verify and consume.
// Each deciphers "param1" with the server's key (FakeCipher), keeps the exact body text
// and answers JSON enciphered the same way. Standing answers: register gives a new
// transaction id; verify accepts the first purchase ("result" 0, or 2 when that
// transaction was verified before) with the game data set here; consume accepts ("result"
// 0, or 2 when that transaction was consumed before). Queued answers go first. No
// GoogleTest here.

#include <json/value.h>

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace testsupport {

class FakeServer;

class BillingServer {
  public:
    static constexpr const char* kRegister = "cs_billing_regist_v3";
    static constexpr const char* kVerify = "cs_billing_verify_v3";
    static constexpr const char* kConsume = "cs_billing_consumeitems_v3";

    struct Call {
        std::string script;
        // The deciphered body; empty when it did not decipher.
        std::string text;
    };

    // Installs the scripts on the server, which must outlive this object's use.
    explicit BillingServer(FakeServer& server);

    // The next answer of the script: this JSON text, enciphered.
    void QueueReply(const std::string& script, const std::string& json);
    // The next answer of the script: these bytes as they are.
    void QueuePlainBody(const std::string& script, const std::string& bytes);
    // The next request of the script is handled as usual, but its connection is dropped
    // before the answer (a reply lost on the way).
    void QueueDrop(const std::string& script);
    // The "GameData" of accepted verifications.
    void SetGameData(const Json::Value& gameData);

    std::vector<Call> Calls() const;
    // The deciphered bodies the script received, oldest first.
    std::vector<std::string> BodiesOf(const std::string& script) const;
    // The transaction ids the server consumed.
    std::set<std::string> Consumed() const;

    // "param1" of a body, deciphered with `key`; empty when it is not Base64.
    static std::string DecipherBody(const std::string& body, const std::string& key);

  private:
    struct Answer {
        enum class Kind { Enciphered, Plain, Drop } kind = Kind::Enciphered;
        std::string bytes;
    };

    void OnRequest(const std::string& script, const httplib::Request& request, httplib::Response& response);
    std::string StandingAnswer(const std::string& script, const Json::Value& body);

    FakeServer& m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, std::deque<Answer>> m_queued;
    std::vector<Call> m_calls;
    Json::Value m_gameData;
    int m_nextTransaction = 1;
    std::set<std::string> m_verified;
    std::set<std::string> m_consumed;
};

} // namespace testsupport
