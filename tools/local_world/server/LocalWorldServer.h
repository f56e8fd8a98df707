#pragma once
// The local world: on 127.0.0.1 only, the content server (server list, notices, patch
// archives), the game server's scripts ("/gs/<script>.php", enciphered with the request
// cipher's key; a log-in or certified publisher sign-in hands the game a LoginCookie, which
// later scripts read)
// and the publisher's services the SDK's start-up needs (PublisherWorld, with its own TLS
// listener), with the player state, the log-ins, the billing ledger and the publisher
// accounts in "<data folder>/world.sqlite". Anything else gets a one-line plain error: an unknown path
// 404, a body it cannot read (bad escape, Base64, key or JSON, over 1 MiB, a bad
// Content-Length) 400, a storage failure 500 after the transaction rolled back. Writes one
// log line per request: method, path and status, then why it was not served: "refused: "
// and the reason when a game script answered with its failure element, or the plain
// error's line; or what a script that served it noted ("cut: " and the claims it cut to the
// tables, "repeated: " for a result answered as before); never parameters. Each connection is served on a thread of its
// own, its request read under a deadline for its whole head and body (and TLS handshake); Start returns once it serves.

#include "tests/support/net/FakeCipher.h"
#include "tools/local_world/publisher/BillingService.h"
#include "tools/local_world/publisher/PublisherWorld.h"
#include "tools/local_world/server/WorldListener.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
class Server;
} // namespace httplib

namespace localworld {

class GameScripts;
class WorldContent;
class WorldStore;

struct LocalWorldDef {
    // 0 picks a free port.
    int port = 47017;
    // Holds "world.sqlite" and "content/"; made 0700.
    std::string dataFolder;
    // The sample bundle whose sheets in each language's words that language's archive carries; none when empty.
    std::string bundle;
    // The game-server envelope's key.
    std::string cipherKey = testsupport::FakeCipher::kDefaultKey;
    // The publisher's configuration service: its TLS port (0 picks a free one) and the key
    // and vector of its security reply. Its certificate lives in "tls/" of the data folder.
    int tlsPort = PublisherWorld::kDefaultTlsPort;
    std::string securityKeyHex = PublisherWorld::kDefaultSecurityKeyHex;
    std::string securityIvHex = PublisherWorld::kDefaultSecurityIvHex;
    // How long a client may take to send its whole request, head and body (and the TLS
    // handshake), on both listeners.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
    // The billing scripts refuse transaction ids they never registered.
    bool strictBilling = false;
    // Seeds the world's draws (item upgrades); none: a seed from the system.
    std::optional<uint32_t> randomSeed;
    // Takes the request log lines; standard output when empty.
    std::function<void(const std::string&)> log;
};

class LocalWorldServer {
  public:
    static constexpr size_t kMaxBodyBytes = WorldListener::kMaxBodyBytes;

    explicit LocalWorldServer(LocalWorldDef def);
    ~LocalWorldServer();
    LocalWorldServer(const LocalWorldServer&) = delete;
    LocalWorldServer& operator=(const LocalWorldServer&) = delete;

    // Prepares the data folder, builds the content, opens the store and starts serving;
    // false with Error() when any of it fails.
    bool Start();
    // Stops serving and closes the store; also done by the destructor.
    void Stop();

    const std::string& Error() const { return m_error; }
    int Port() const { return m_http ? m_http->Port() : 0; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    const PublisherWorld& Publisher() const { return m_publisher; }
    PublisherWorld& Publisher() { return m_publisher; }

  private:
    bool PrepareDataFolder();
    bool Listen();
    void AddContentRoutes();
    void AddGameRoutes();
    void AnswerScript(const std::string& script, const httplib::Request& request, httplib::Response& response);
    void AnswerBilling(const std::string& script, const httplib::Request& request, httplib::Response& response);
    WorldListener::LogLine RequestLog() const;
    void Log(const httplib::Request& request, const httplib::Response& response) const;

    LocalWorldDef m_def;
    std::unique_ptr<WorldListener> m_http;
    std::unique_ptr<WorldContent> m_content;
    // Before the publisher's services, which keep their accounts in it.
    std::unique_ptr<WorldStore> m_store;
    PublisherWorld m_publisher;
    std::unique_ptr<GameScripts> m_scripts;
    BillingService m_billing;
    std::string m_error;
};

} // namespace localworld
