/*
 * Runs the publisher's services on two listeners. The TLS one is owned here and answers the
 * configuration request; the plain one belongs to the caller, who has AddPlainRoutes put the logs,
 * pages, accounts and help site on it. The configuration lists addresses on the plain listener, so
 * Start takes that port and fills the pages before TLS opens. Handlers copy each request into a
 * plain struct, let m_popups or m_accountService decide, and turn the answer back into HTTP.
 */
#include "tools/local_world/publisher/PublisherWorld.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tools/local_world/publisher/HelpSite.h"
#include "tools/local_world/publisher/PageLanguage.h"
#include "tools/local_world/publisher/PublisherAddresses.h"
#include "tools/local_world/publisher/PublisherPages.h"
#include "tools/local_world/server/TlsContext.h"
#include "tools/local_world/server/WorldHttpServer.h"
#include "tools/local_world/store/SqliteStatement.h"

#include <httplib.h>
#include <json/json.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

using Configuration = testsupport::PublisherConfiguration;
using localworld::TlsContext;
using localworld::WorldHttpServer;
using localworld::WorldListener;

constexpr const char* kSecurityServiceCode = "security";
constexpr const char* kGameLogField = "body=";
// Where the configuration service places the device.
constexpr const char* kCountryCode = "KR";
constexpr int kBadRequest = 400;
constexpr int kNotFound = 404;

// Strict mode refuses loose input such as comments or text after the value. The last check also
// turns away valid JSON that is not an object, such as "[1]".
bool IsJsonObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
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
        // Only the first "=" splits, so "checksum=ab==" keeps the value "ab==". Pieces without "="
        // are skipped, and a repeated name keeps its last value.
        const size_t equals = piece.find('=');
        if (equals != std::string::npos)
            fields[piece.substr(0, equals)] = piece.substr(equals + 1);
    }
    return fields;
}

// A game log is one JSON record in the form field "body"; it is dropped once read.
void AcceptGameLog(const httplib::Request& request, httplib::Response& response)
{
    const std::string field = kGameLogField;
    // The record is everything after "body=", not a FormFields value, so an "&" inside the JSON
    // does not cut it short. A body shorter than the prefix compares unequal, so substr is not
    // reached.
    if (request.body.compare(0, field.size(), field) != 0 || !IsJsonObject(request.body.substr(field.size()))) {
        WorldListener::Answer(response, kBadRequest, "the game log is not one JSON record in the field \"body\"");
        return;
    }
    response.set_content("{\"resCode\":0}", "application/json");
}

} // namespace

namespace localworld {

// `options` has been moved from by the time the other members are built, so they read m_options.
// That needs m_options declared before them, and m_accounts before m_accountService.
PublisherWorld::PublisherWorld(Options options, WorldStore& store, WorldListener::LogLine log)
    : m_options(std::move(options)), m_certificate(m_options.tlsFolder), m_log(std::move(log)), m_accounts(store),
      m_accountService(m_accounts, m_options.securityKeyHex, m_options.securityIvHex)
{
}

PublisherWorld::~PublisherWorld()
{
    // The TLS routes capture this object, so their listener has to stop before the members they
    // use are destroyed.
    Stop();
}

// These handlers capture this object too, so `plain` must not serve them after it is gone. The
// pages they answer with are filled in by Start.
void PublisherWorld::AddPlainRoutes(httplib::Server& plain)
{
    plain.Post(PublisherAddresses::kGameLogPath, AcceptGameLog);
    // Exactly one path segment may stand before "/tr". The log's content is not looked at; the
    // reply is a bare 200.
    plain.Post(std::string(PublisherAddresses::kTrackingRoot) + "/[^/]+/tr",
               [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    const std::string root = PublisherAddresses::kServiceRoot;
    auto popups = [this](const httplib::Request& request, httplib::Response& response) {
        AnswerPopups(request, response);
    };
    plain.Get(root + "/(corvapop|notice|gameinfo)/.*", popups);
    plain.Post(root + "/webview/.*", popups);
    auto accounts = [this](const httplib::Request& request, httplib::Response& response) {
        AnswerAccounts(request, response);
    };
    plain.Get(root + "/(profile|account)/.*", accounts);
    plain.Post(root + "/account/.*", accounts);
    HelpSite::AddRoutes(plain);
}

bool PublisherWorld::Start(int plainPort, std::string* error)
{
    // The certificate files must exist before TlsContext::Load reads them further down.
    if (!m_certificate.Ensure(error))
        return false;
    // Set before anything else asks for PlainBase, which reads this port; the absolute links in
    // the pages would otherwise carry the wrong one.
    m_plainPort = plainPort;
    if (!PublisherPages::Fill(m_popups, PlainBase() + PublisherAddresses::kServiceRoot)) {
        *error = "the publisher's page images could not be made";
        return false;
    }
    m_accountService.SetServiceRoot(PlainBase() + PublisherAddresses::kServiceRoot);
    std::string reason;
    // The reason is kept apart from `error` so that the advice to remove the folder can be added
    // to it.
    std::unique_ptr<TlsContext> tls =
        TlsContext::Load(m_certificate.CertificatePath(), m_certificate.KeyPath(), &reason);
    if (!tls) {
        *error = reason + "; remove " + m_options.tlsFolder + " to have a new one made";
        return false;
    }
    m_tls = std::make_unique<WorldListener>(
        std::make_unique<WorldHttpServer>(m_options.requestDeadline, WorldListener::kMaxRequestBytes, std::move(tls)),
        m_log);
    // The route is in place before Bind and Serve, so the first request already finds it.
    m_tls->Routes().Post(kConfigurationPath, [this](const httplib::Request& request, httplib::Response& response) {
        AnswerConfiguration(request, response);
    });
    // Serve runs only when Bind succeeded, and whichever step failed has `error` to explain itself
    // in.
    return m_tls->Bind(m_options.tlsPort, error) && m_tls->Serve(error);
}

void PublisherWorld::Stop()
{
    // There is no listener before Start gets that far, so stopping earlier does nothing.
    if (m_tls)
        m_tls->Stop();
}

int PublisherWorld::TlsPort() const
{
    return m_tls ? m_tls->Port() : 0;
}

std::string PublisherWorld::HelpSiteUrl() const
{
    return PlainBase() + HelpSite::kRoot;
}

std::string PublisherWorld::ConfigurationUrl() const
{
    // Usable only once Start has succeeded: until the listener exists, TlsPort gives 0 and so does
    // this address.
    return "https://" + std::string(WorldListener::kHost) + ":" + std::to_string(TlsPort()) + kConfigurationPath;
}

void PublisherWorld::AnswerConfiguration(const httplib::Request& request, httplib::Response& response) const
{
    const std::map<std::string, std::string> fields = FormFields(request.body);
    const auto serviceCode = fields.find("serviceCode");
    // A missing code and an empty one are refused alike.
    if (serviceCode == fields.end() || serviceCode->second.empty()) {
        WorldListener::Answer(response, kBadRequest, "no service code");
        return;
    }
    const auto checksum = fields.find("checksum");
    // One address serves two replies: the code "security" gets the key and IV, any other code the
    // address list. A missing checksum is passed on as an empty one.
    response.set_content(serviceCode->second == kSecurityServiceCode
                             ? SecurityReply()
                             : ListReply(checksum != fields.end() ? checksum->second : ""),
                         "application/json");
}

std::string PublisherWorld::ListReply(const std::string& checksum) const
{
    return Configuration::ListReply(testsupport::CompactJson::Write(PublisherAddresses::List(PlainBase())), checksum,
                                    kCountryCode);
}

std::string PublisherWorld::PlainBase() const
{
    return "http://" + std::string(WorldListener::kHost) + ":" + std::to_string(m_plainPort);
}

void PublisherWorld::AnswerPopups(const httplib::Request& request, httplib::Response& response) const
{
    PopupRequest asked;
    asked.method = request.method;
    // The routes match only paths under the service root, so the cut stays in range:
    // "/publisher/notice/x" becomes "/notice/x".
    asked.path = request.path.substr(std::string(PublisherAddresses::kServiceRoot).size());
    // The query is taken from the target as the client sent it, since request.path does not
    // include it.
    const size_t query = request.target.find('?');
    if (query != std::string::npos)
        asked.query = request.target.substr(query + 1);
    asked.hasVersionHeader = request.has_header("corvapop_version");
    asked.body = request.body;
    // get_header_value gives an empty string for an absent header, so has_header is passed along
    // to tell absent from empty.
    asked.language =
        PageLanguage::FromHeaders(request.has_header("Accept-Language"), request.get_header_value("Accept-Language"),
                                  request.get_header_value("locale"));
    const PopupAnswer answer = m_popups.Answer(asked);
    // `found` is tested before the refusal, so an unknown path is a 404 even if a refusal were
    // set.
    if (!answer.found)
        WorldListener::Answer(response, kNotFound, "not found");
    else if (!answer.refusal.empty())
        WorldListener::Answer(response, kBadRequest, answer.refusal);
    else
        response.set_content(answer.body, answer.contentType);
}

void PublisherWorld::AnswerAccounts(const httplib::Request& request, httplib::Response& response) const
{
    AccountRequest asked;
    asked.method = request.method;
    asked.path = request.path.substr(std::string(PublisherAddresses::kServiceRoot).size());
    const size_t query = request.target.find('?');
    if (query != std::string::npos)
        asked.query = request.target.substr(query + 1);
    asked.body = request.body;
    asked.cookieHeader = request.get_header_value("Cookie");
    AccountAnswer answer;
    // Signing in reads and writes the store. A storage error is caught here so the client gets the
    // listener's storage reply and the exception does not leave the handler.
    try {
        answer = m_accountService.Answer(asked);
    } catch (const StorageError&) {
        WorldListener::AnswerStorageFailure(response);
        return;
    }
    if (!answer.found) {
        WorldListener::Answer(response, kNotFound, "not found");
        return;
    }
    // Unlike the popups, an account answer picks its own status, so a redirect can carry its
    // Location and cookies together.
    response.status = answer.status;
    if (!answer.location.empty())
        response.set_header("Location", answer.location);
    // Each cookie gets a header of its own, because several Set-Cookie values cannot be joined
    // into one line.
    for (const std::string& cookie : answer.setCookies)
        response.headers.emplace("Set-Cookie", cookie);
    response.set_content(answer.body, answer.contentType);
}

std::string PublisherWorld::SecurityReply() const
{
    // The same key and IV were given to m_accountService in the constructor, so both sides work
    // with one pair.
    return Configuration::SecurityReply(m_options.securityKeyHex, m_options.securityIvHex);
}

} // namespace localworld
