#pragma once
// The publisher's services, served by the local world: the configuration service (remote
// configuration, security key and vector) on a TLS listener of its own on 127.0.0.1, with
// a certificate made on first start; on the world's plain listener the game-log and
// tracking-log services, which accept records and drop them, and the event-popup and
// notice-board services with the world's pages (PublisherPages), and the account service
// and sign-in pages (AccountService) over the world's publisher accounts, and the help site
// (HelpSite). The remote
// configuration points every service address at the plain listener.

#include "tools/local_world/publisher/AccountService.h"
#include "tools/local_world/publisher/PopupService.h"
#include "tools/local_world/publisher/PublisherAccounts.h"
#include "tools/local_world/server/WorldCertificate.h"
#include "tools/local_world/server/WorldListener.h"

#include <chrono>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace localworld {

class WorldStore;

class PublisherWorld {
  public:
    static constexpr int kDefaultTlsPort = 47018;
    static constexpr const char* kConfigurationPath = "/div2";
    static constexpr const char* kDefaultSecurityKeyHex = "5A3C9E17B24F60D8E1A7C3059F4B2D68";
    static constexpr const char* kDefaultSecurityIvHex = "C7E2194A6B0D8F35A1E4706B92D3C58F";

    struct Options {
        // The certificate's folder.
        std::string tlsFolder;
        // 0 picks a free port.
        int tlsPort = kDefaultTlsPort;
        // What the security reply gives, as hex text.
        std::string securityKeyHex = kDefaultSecurityKeyHex;
        std::string securityIvHex = kDefaultSecurityIvHex;
        // How long a client may take for the handshake and its whole request.
        std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
    };

    // Its accounts are kept in `store`; its TLS listener logs each request through `log`.
    PublisherWorld(Options options, WorldStore& store, WorldListener::LogLine log);
    ~PublisherWorld();
    PublisherWorld(const PublisherWorld&) = delete;
    PublisherWorld& operator=(const PublisherWorld&) = delete;

    // The log, event-popup, notice-board and account services, on the world's plain
    // listener.
    void AddPlainRoutes(httplib::Server& plain);
    // Makes the certificate when missing, gives the popup service its pages and serves the
    // configuration service; its list and the pages name the plain listener's port.
    // Returns once it serves; false with the reason.
    bool Start(int plainPort, std::string* error);
    // Closes the TLS listener.
    void Stop();

    int TlsPort() const;
    // "https://127.0.0.1:<TLS port>/div2"
    std::string ConfigurationUrl() const;
    // "http://127.0.0.1:<plain port>/help", the help site (HelpSite).
    std::string HelpSiteUrl() const;
    std::string CertificatePath() const { return m_certificate.CertificatePath(); }
    PublisherAccounts& Accounts() { return m_accounts; }

  private:
    void AnswerConfiguration(const httplib::Request& request, httplib::Response& response) const;
    // The whole list, or only a confirmation when `checksum` is the saved list's.
    std::string ListReply(const std::string& checksum) const;
    std::string SecurityReply() const;
    void AnswerPopups(const httplib::Request& request, httplib::Response& response) const;
    void AnswerAccounts(const httplib::Request& request, httplib::Response& response) const;
    std::string PlainBase() const;

    Options m_options;
    WorldCertificate m_certificate;
    WorldListener::LogLine m_log;
    std::unique_ptr<WorldListener> m_tls;
    PopupService m_popups;
    PublisherAccounts m_accounts;
    AccountService m_accountService;
    int m_plainPort = 0;
};

} // namespace localworld
