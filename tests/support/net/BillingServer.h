#pragma once
// The game server's three billing scripts on a FakeServer: register, verify and consume.
// Each deciphers "param1" with the server's key (FakeCipher), keeps the exact body text
// and answers JSON enciphered the same way. Standing answers are the local world's billing
// service over a world store of its own in a temporary folder: register gives a new
// transaction id, verify credits a store transaction once ("result" 0, then 2), consume
// likewise; strict, it refuses ids it never registered. The world can be restarted: the
// service and its store are made anew over the same file, as a killed world comes back.
// Queued answers go first. An arrival hook sees each request before the billing service
// does and may lose it there; a hook sees each request once its answer is made, before it
// is sent, and may lose the answer (the crash-point tests end the client or the world at
// both). No GoogleTest here.

#include "tests/support/net/BillingWorld.h"
#include "tools/local_world/store/WorldRecords.h"

#include <json/value.h>

#include <deque>
#include <functional>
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
    // Strict, the service refuses transaction ids it never registered.
    void SetStrict(bool strict);
    // The billing service and its store made anew over the same file, as after a kill: what
    // it answered before is what the file kept. Strictness and game data stay.
    void RestartWorld();
    // Called with the script of each arriving request, on the server's thread, before the
    // billing service sees it; false loses the request there: the service never acts on
    // it and the connection is dropped without an answer.
    using ArrivalHook = std::function<bool(const std::string& script)>;
    void SetArrivalHook(ArrivalHook hook);
    // Called with the script of each answered request, on the server's thread, before the
    // answer is sent; false loses the answer: the connection is dropped without it.
    using Hook = std::function<bool(const std::string& script)>;
    void SetHook(Hook hook);

    std::vector<Call> Calls() const;
    // The deciphered bodies the script received, oldest first.
    std::vector<std::string> BodiesOf(const std::string& script) const;
    // The transaction ids the service consumed.
    std::set<std::string> Consumed() const;
    // The purchases the service credited, by order number.
    std::vector<localworld::BillingCredit> Credits() const;

    // "param1" of a body, deciphered with `key`; empty when it is not Base64.
    static std::string DecipherBody(const std::string& body, const std::string& key);

  private:
    struct Answer {
        enum class Kind { Enciphered, Plain, Drop } kind = Kind::Enciphered;
        std::string bytes;
    };

    void OnRequest(const std::string& script, const httplib::Request& request, httplib::Response& response);
    bool Arrives(const std::string& script) const;
    static void DropConnection(httplib::Response& response);

    FakeServer& m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, std::deque<Answer>> m_queued;
    std::vector<Call> m_calls;
    ArrivalHook m_arrivalHook;
    Hook m_hook;
    // Guarded by a lock of its own, which the hooks may take (RestartWorld).
    mutable std::mutex m_worldMutex;
    mutable BillingWorld m_world;
};

} // namespace testsupport
