#pragma once
// The publisher's services the SDK's start-up needs, served by the local world: the
// configuration service (remote configuration, security key and vector) on a TLS listener
// of its own on 127.0.0.1, with a certificate made on first start, and the game-log and
// tracking-log services on the world's plain listener, which accept records and drop them.
// The remote configuration points every service address at the plain listener.

#include "tools/local_world/WorldCertificate.h"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace localworld {

class PublisherWorld {
  public:
    static constexpr int kDefaultTlsPort = 47018;
    static constexpr const char* kConfigurationPath = "/div2";

    struct Options {
        // The certificate's folder.
        std::string tlsFolder;
        // 0 picks a free port.
        int tlsPort = kDefaultTlsPort;
        // What the security reply gives, as hex text.
        std::string securityKeyHex;
        std::string securityIvHex;
    };

    explicit PublisherWorld(Options options);
    ~PublisherWorld();
    PublisherWorld(const PublisherWorld&) = delete;
    PublisherWorld& operator=(const PublisherWorld&) = delete;

    // The log services, on the world's plain listener.
    void AddPlainRoutes(httplib::Server& plain);
    // Makes the certificate when missing and serves the configuration service on a thread;
    // its list names the plain listener's port. False with the reason.
    bool Start(int plainPort, std::string* error);
    // Closes the TLS listener and waits for its thread.
    void Stop();

    int TlsPort() const { return m_tlsPort; }
    // "https://127.0.0.1:<TLS port>/div2"
    std::string ConfigurationUrl() const;
    std::string CertificatePath() const { return m_certificate.CertificatePath(); }

  private:
    void AnswerConfiguration(const httplib::Request& request, httplib::Response& response) const;
    // The whole list, or only a confirmation when `checksum` is the saved list's.
    std::string ListReply(const std::string& checksum) const;
    std::string SecurityReply() const;

    Options m_options;
    WorldCertificate m_certificate;
    std::unique_ptr<httplib::Server> m_tls;
    std::thread m_thread;
    int m_tlsPort = 0;
    int m_plainPort = 0;
};

} // namespace localworld
