/*
 * Answers the billing scripts over HTTP, one request at a time through OnRequest: the arrival hook
 * may lose it, the body is deciphered and recorded, a queued answer or else the billing service
 * supplies the reply, and the second hook may still lose that reply. Two locks split the state:
 * m_mutex covers the queues, the recorded calls and the hooks, m_worldMutex covers the world.
 * OnRequest never holds both at once and holds neither while a hook runs, which is what lets a
 * hook call back into this object.
 */
#include "tests/support/net/BillingServer.h"

#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/FakeServer.h"
#include "tools/local_world/publisher/BillingService.h"

#include <httplib.h>

namespace testsupport {

namespace {

// The prefix must open the body, and everything after it counts as the value, with no split at
// "&": "param1=xdTb" gives "xdTb". A body shorter than the prefix compares unequal and gives an
// empty string.
std::string Param1(const std::string& body)
{
    const std::string prefix = "param1=";
    if (body.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    return FakeCipher::PercentDecode(body.substr(prefix.size()));
}

} // namespace

BillingServer::BillingServer(FakeServer& server) : m_server(server)
{
    for (const char* script : {kRegister, kVerify, kConsume}) {
        const std::string name = script;
        // The handler keeps `this`, so no request may reach the server once this object is gone.
        // The name is captured by value because the loop's string dies with each turn.
        server.Handle("POST", "/gs/" + name + ".php",
                      [this, name](const httplib::Request& request, httplib::Response& response) {
                          OnRequest(name, request, response);
                      });
    }
}

void BillingServer::RestartWorld()
{
    // Waits for a service answer in progress, then swaps the world. Only m_worldMutex is taken, so
    // a hook can restart the world between the service's answer and its sending.
    std::lock_guard<std::mutex> lock(m_worldMutex);
    m_world.Restart();
}

void BillingServer::SetStrict(bool strict)
{
    std::lock_guard<std::mutex> lock(m_worldMutex);
    m_world.SetStrict(strict);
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
    std::lock_guard<std::mutex> lock(m_worldMutex);
    m_world.SetGameData(gameData);
}

void BillingServer::SetArrivalHook(ArrivalHook hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arrivalHook = std::move(hook);
}

void BillingServer::SetHook(Hook hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
}

std::vector<BillingServer::Call> BillingServer::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<std::string> BillingServer::BodiesOf(const std::string& script) const
{
    std::vector<std::string> bodies;
    // Calls() returns a copy made under the lock, so the filtering runs without it. Requests that
    // did not decipher appear as empty strings.
    for (const Call& call : Calls())
        if (call.script == script)
            bodies.push_back(call.text);
    return bodies;
}

std::set<std::string> BillingServer::Consumed() const
{
    // The result is copied out before the lock is released, so a later restart cannot invalidate
    // it.
    std::lock_guard<std::mutex> lock(m_worldMutex);
    return m_world.Service().Consumed();
}

std::vector<localworld::BillingCredit> BillingServer::Credits() const
{
    std::lock_guard<std::mutex> lock(m_worldMutex);
    return m_world.Service().Credits();
}

bool BillingServer::Arrives(const std::string& script) const
{
    ArrivalHook hook;
    {
        // The hook is copied under the lock and called after it, since a hook that took m_mutex
        // itself, through Calls() for example, would otherwise deadlock. With no hook set, every
        // request arrives.
        std::lock_guard<std::mutex> lock(m_mutex);
        hook = m_arrivalHook;
    }
    return !hook || hook(script);
}

void BillingServer::DropConnection(httplib::Response& response)
{
    // Announces 64 bytes, but the provider fails on its first call, so httplib gives up the
    // response and the client never gets a complete body.
    response.set_content_provider(64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
}

std::string BillingServer::DecipherBody(const std::string& body, const std::string& key)
{
    const std::string base64 = Param1(body);
    std::string bytes;
    // The decoded bytes are only a validity test; Decipher takes the Base64 text itself.
    if (base64.empty() || !FakeCipher::Base64Decode(base64, &bytes))
        return std::string();
    return FakeCipher::Decipher(base64, key);
}

void BillingServer::OnRequest(const std::string& script, const httplib::Request& request, httplib::Response& response)
{
    if (!Arrives(script)) {
        DropConnection(response);
        return;
    }
    const std::string key = m_server.KeyFor(script);
    const std::string text = DecipherBody(request.body, key);
    Answer answer;
    bool scripted = false;
    Hook hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({script, text});
        // Indexing creates an empty queue on a script's first request, which reads as nothing
        // scripted.
        std::deque<Answer>& queued = m_queued[script];
        scripted = !queued.empty();
        if (scripted) {
            answer = queued.front();
            queued.pop_front();
        }
        hook = m_hook;
    }
    // A queued drop still runs the service, so its effects are kept although the client never
    // hears of them. Queued replies and plain bodies bypass the service and leave the world
    // untouched. A default Answer is of the enciphered kind, so the service's own text leaves
    // enciphered.
    if (!scripted || answer.kind == Answer::Kind::Drop) {
        std::lock_guard<std::mutex> lock(m_worldMutex);
        answer.bytes = m_world.Service().Answer(script, text);
    }
    // The hook is asked even for scripted answers, and only after the service has acted, so a
    // false here loses the reply but not the work done.
    if (hook && !hook(script))
        answer.kind = Answer::Kind::Drop;
    switch (answer.kind) {
    case Answer::Kind::Drop:
        DropConnection(response);
        return;
    case Answer::Kind::Plain:
        response.set_content(answer.bytes, "text/plain");
        return;
    case Answer::Kind::Enciphered:
        response.set_content(FakeCipher::Encipher(answer.bytes, key), "text/plain");
        return;
    }
}

} // namespace testsupport
