/*
 * Plays the publisher's services on the loopback address. The configuration service runs over TLS
 * on a server and thread of its own, while the game log and tracking routes are added to a plain
 * server the caller supplies. The two meet in the plain port passed to Start: the configuration
 * list is built from it, so its addresses lead clients back to the plain server.
 */
#include "tools/local_world/PublisherWorld.h"

#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tools/local_world/PublisherAddresses.h"

#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <map>
#include <memory>
#include <sstream>

namespace {

using Configuration = testsupport::PublisherConfiguration;

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kSecurityServiceCode = "security";
constexpr const char* kGameLogField = "body=";
// Where the configuration service places the device.
constexpr const char* kCountryCode = "KR";
constexpr int kBadRequest = 400;

bool IsJsonObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
    // Strict mode also fails on text after the value, so {"a":1} passes but {"a":1} x does not; an
    // array parses but is turned down by isObject.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors) && value.isObject();
}

// The SDK's form fields: "name=value" pairs joined by "&", sent without percent-encoding.
std::map<std::string, std::string> FormFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    std::istringstream pieces(body);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        // The split is at the first "=", so a value may contain more of them: "a=x==&flag&a=2"
        // first stores "x==" for a, skips flag, then replaces the value with "2".
        const size_t equals = piece.find('=');
        if (equals != std::string::npos)
            fields[piece.substr(0, equals)] = piece.substr(equals + 1);
    }
    return fields;
}

void Refuse(httplib::Response& response, const std::string& reason)
{
    response.status = kBadRequest;
    response.set_content(reason + "\n", "text/plain");
}

// A game log is one JSON record in the form field "body"; it is dropped once read.
void AcceptGameLog(const httplib::Request& request, httplib::Response& response)
{
    const std::string field = kGameLogField;
    // The record is taken as the whole rest of the body, not through FormFields, because an
    // unencoded "&" inside the JSON would cut it. The prefix test comes first, so substr never
    // starts beyond the end of a short body.
    if (request.body.compare(0, field.size(), field) != 0 || !IsJsonObject(request.body.substr(field.size()))) {
        Refuse(response, "the game log is not one JSON record in the field \"body\"");
        return;
    }
    response.set_content("{\"resCode\":0}", "application/json");
}

// One request per connection, so stopping never waits for an idle keep-alive; and the
// address only (no port sharing), so a second world on the same port fails to start.
void Prepare(httplib::Server& server)
{
    server.set_keep_alive_max_count(1);
    // This replaces httplib's default options and must be set before Bind, which creates the
    // socket. SO_REUSEADDR lets a restarted world take its port while old connections are still
    // timing out.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

// Returns the port in use, which for port 0 is the one the system chose, or a value of 0 or less
// on failure.
int Bind(httplib::Server& server, int port)
{
    if (port == 0)
        return server.bind_to_any_port(kLoopback);
    return server.bind_to_port(kLoopback, port) ? port : -1;
}

} // namespace

namespace localworld {

// The certificate reads m_options because options has been moved from by then; m_options must
// therefore stay declared before m_certificate.
PublisherWorld::PublisherWorld(Options options) : m_options(std::move(options)), m_certificate(m_options.tlsFolder) {}

PublisherWorld::~PublisherWorld()
{
    Stop();
}

// Call this before the plain server starts to listen, since httplib does not lock its route lists.
void PublisherWorld::AddPlainRoutes(httplib::Server& plain)
{
    plain.Post(PublisherAddresses::kGameLogPath, AcceptGameLog);
    plain.Post(std::string(PublisherAddresses::kTrackingRoot) + "/[^/]+/tr",
               [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
}

bool PublisherWorld::Start(int plainPort, std::string* error)
{
    // The certificate files must be there first, because the SSLServer constructor loads them.
    if (!m_certificate.Ensure(error))
        return false;
    // Set before the thread starts, because ListReply reads it while handling requests.
    m_plainPort = plainPort;
    m_tls =
        std::make_unique<httplib::SSLServer>(m_certificate.CertificatePath().c_str(), m_certificate.KeyPath().c_str());
    if (!m_tls->is_valid()) {
        *error = "the certificate in " + m_options.tlsFolder + " cannot be used";
        return false;
    }
    Prepare(*m_tls);
    m_tls->Post(kConfigurationPath, [this](const httplib::Request& request, httplib::Response& response) {
        AnswerConfiguration(request, response);
    });
    // Keeps the port really bound, which ConfigurationUrl needs when the options ask for port 0;
    // the error text names the requested one.
    m_tlsPort = Bind(*m_tls, m_options.tlsPort);
    if (m_tlsPort <= 0) {
        *error = "cannot listen on " + std::string(kLoopback) + ":" + std::to_string(m_options.tlsPort);
        return false;
    }
    m_thread = std::thread([this] { m_tls->listen_after_bind(); });
    // Until it runs, a stop would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_tls->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_tls->is_running()) {
        *error = "the TLS listener did not start";
        return false;
    }
    return true;
}

void PublisherWorld::Stop()
{
    // Either check can fail after a Start that ended early. The stop must precede the join, as the
    // thread returns from listen_after_bind only then.
    if (m_tls)
        m_tls->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string PublisherWorld::ConfigurationUrl() const
{
    // Meaningful only once Start has bound the TLS port.
    return "https://" + std::string(kLoopback) + ":" + std::to_string(m_tlsPort) + kConfigurationPath;
}

void PublisherWorld::AnswerConfiguration(const httplib::Request& request, httplib::Response& response) const
{
    const std::map<std::string, std::string> fields = FormFields(request.body);
    const auto serviceCode = fields.find("serviceCode");
    if (serviceCode == fields.end() || serviceCode->second.empty()) {
        Refuse(response, "no service code");
        return;
    }
    const auto checksum = fields.find("checksum");
    // The code "security" gets the key and IV from the options; any other code gets the address
    // list. A missing checksum is passed on as an empty text, not refused.
    response.set_content(serviceCode->second == kSecurityServiceCode
                             ? SecurityReply()
                             : ListReply(checksum != fields.end() ? checksum->second : ""),
                         "application/json");
}

std::string PublisherWorld::ListReply(const std::string& checksum) const
{
    const std::string base = "http://" + std::string(kLoopback) + ":" + std::to_string(m_plainPort);
    return Configuration::ListReply(Configuration::Compact(PublisherAddresses::List(base)), checksum, kCountryCode);
}

std::string PublisherWorld::SecurityReply() const
{
    return Configuration::SecurityReply(m_options.securityKeyHex, m_options.securityIvHex);
}

} // namespace localworld
