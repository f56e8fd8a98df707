/*
 * Brings up the data folder, the content, the store and the listeners in that order, then routes
 * requests to content, billing or game scripts. Script and billing requests are deciphered,
 * answered and enciphered again with the same key. The store is shared by the scripts, the billing
 * and the publisher's services, so it is opened before anything is served and closed after both
 * listeners stop. Outcomes meant for the log travel as response headers, because the logger sees
 * only the request and the response.
 */
#include "tools/local_world/server/LocalWorldServer.h"

#include "tests/support/tables/TableFixtureFile.h"
#include "tools/local_world/scripts/GameScripts.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/server/LoginCookie.h"
#include "tools/local_world/server/WorldHttpServer.h"
#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldContent.h"
#include "tools/local_world/store/WorldStore.h"

#include <httplib.h>

#include <cstdio>
#include <random>
#include <sys/stat.h>

namespace localworld {

namespace {

constexpr const char* kHost = WorldListener::kHost;
// Carry why a script refused the request, or what it noted, for the log line.
constexpr const char* kRefusedHeader = "X-Script-Refused";
constexpr const char* kNoteHeader = "X-Script-Note";
constexpr size_t kLongestLoggedReason = 200;

PublisherWorld::Options PublisherOptions(const LocalWorldDef& def)
{
    return PublisherWorld::Options{def.dataFolder + "/tls", def.tlsPort, def.securityKeyHex, def.securityIvHex,
                                   def.requestDeadline};
}

void Answer(httplib::Response& response, int status, const std::string& line)
{
    WorldListener::Answer(response, status, line);
}

// Why the request was not served: the refusing script's reason, or the one-line plain
// answer of an error status; what a script that served it noted; empty otherwise.
std::string RefusalReason(const httplib::Response& response)
{
    // A refusal takes precedence over a note. Successful script answers are "text/plain" too, so
    // the status test keeps their enciphered bodies out of the log.
    std::string reason;
    if (response.has_header(kRefusedHeader))
        reason = "refused: " + response.get_header_value(kRefusedHeader);
    else if (response.has_header(kNoteHeader))
        reason = response.get_header_value(kNoteHeader);
    else if (response.status >= 400 && response.get_header_value("Content-Type") == "text/plain")
        reason = response.body.substr(0, response.body.find('\n'));
    // Cuts the reason to 200 bytes, prefix included.
    return reason.substr(0, kLongestLoggedReason);
}

} // namespace

// The publisher and the billing get a reference to a store that is not open yet; Start opens it
// before any request can arrive. The members are built in the order the header declares them, so
// m_def and m_store must stay ahead of those that use them.
LocalWorldServer::LocalWorldServer(LocalWorldDef def)
    : m_def(std::move(def)), m_content(std::make_unique<WorldContent>()), m_store(std::make_unique<WorldStore>()),
      m_publisher(PublisherOptions(m_def), *m_store, RequestLog()), m_billing(*m_store, m_def.strictBilling)
{
}

LocalWorldServer::~LocalWorldServer()
{
    // Stops the listeners while the members their handlers use still exist.
    Stop();
}

std::string LocalWorldServer::BaseUrl() const
{
    return std::string("http://") + kHost + ":" + std::to_string(Port());
}

bool LocalWorldServer::Start()
{
    std::string error;
    if (!PrepareDataFolder())
        return false;
    // Each failing step leaves its reason in m_error and ends the start; the steps before it are
    // not undone here.
    if (!m_content->Build(m_def.dataFolder + "/content", m_def.bundle, &error)) {
        m_error = "content: " + error;
        return false;
    }
    if (!m_store->Open(m_def.dataFolder + "/world.sqlite", &error)) {
        m_error = error;
        return false;
    }
    return Listen();
}

void LocalWorldServer::Stop()
{
    // Both listeners stop before the store closes, since their handlers read and write it. m_http
    // is null when Start failed before Listen or was never called. The destructor runs this again
    // after an explicit Stop, so each step has to bear a second call.
    m_publisher.Stop();
    if (m_http)
        m_http->Stop();
    m_store->Close();
}

bool LocalWorldServer::PrepareDataFolder()
{
    std::string error;
    // Comes first in Start because the content, the database and the TLS files all live below this
    // folder. The mode is set on each start, so a folder that already existed becomes private too.
    if (!testsupport::TableFixtureFile::CreateFolder(m_def.dataFolder, &error) ||
        ::chmod(m_def.dataFolder.c_str(), 0700) != 0) {
        m_error = "the data folder " + m_def.dataFolder + " could not be made private";
        return false;
    }
    return true;
}

bool LocalWorldServer::Listen()
{
    m_http = std::make_unique<WorldListener>(
        std::make_unique<WorldHttpServer>(m_def.requestDeadline, WorldListener::kMaxRequestBytes), RequestLog());
    // The routes, the publisher's plain ones included, are in place before the listener begins to
    // serve.
    AddContentRoutes();
    AddGameRoutes();
    m_publisher.AddPlainRoutes(m_http->Routes());
    if (!m_http->Bind(m_def.port, &m_error))
        return false;
    // Created after Bind, because BaseUrl needs the real port: with a configured port of 0 it is
    // known only then. It must also exist before Serve, as the game route uses it without a null
    // check. A fixed seed makes the world's draws repeatable.
    m_scripts = std::make_unique<GameScripts>(*m_store, *m_content, m_billing, m_publisher.Accounts(), BaseUrl(),
                                              m_def.randomSeed.value_or(std::random_device()()));
    // The publisher starts last and is told the port the plain listener got; if Serve fails it is
    // not started at all.
    return m_http->Serve(&m_error) && m_publisher.Start(Port(), &m_error);
}

void LocalWorldServer::AddContentRoutes()
{
    m_http->Routes().Get(R"(/qzat/ios/v106/connection\.txt)",
                         [this](const httplib::Request&, httplib::Response& response) {
                             // The address is built for each request, when the port is already
                             // bound.
                             response.set_content(WorldContent::ServerList(BaseUrl()), "text/xml");
                         });
    m_http->Routes().Get(R"(/qzat/patch/client_notices\.txt)",
                         [](const httplib::Request&, httplib::Response& response) {
                             response.set_content(WorldContent::Notices(), "application/json");
                         });
    // The pattern takes a single path segment, so a name containing a slash does not match.
    m_http->Routes().Get(R"(/patch/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        if (const std::string* archive = m_content->Archive(request.matches[1]))
            response.set_content(*archive, "application/zip");
        else
            Answer(response, 404, "not found");
    });
}

void LocalWorldServer::AddGameRoutes()
{
    m_http->Routes().Post(R"(/gs/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerScript(request.matches[1], request, response);
    });
}

void LocalWorldServer::AnswerScript(const std::string& script, const httplib::Request& request,
                                    httplib::Response& response)
{
    // Strips the extension for the billing lookup: "a.php" becomes "a", and a name without ".php"
    // stays whole. The game scripts below are looked up by the full name.
    const std::string name = script.substr(0, script.rfind(".php"));
    if (BillingService::Knows(name)) {
        AnswerBilling(name, request, response);
        return;
    }
    if (!m_scripts->Knows(script)) {
        Answer(response, 404, "not found");
        return;
    }
    std::map<std::string, std::string> params;
    std::string error;
    if (!testsupport::FakeCipher::DecodeRequest(request.body, m_def.cipherKey, &params, &error)) {
        // Only the text before the first colon is passed on, because this line reaches the log,
        // which must not show parameters.
        Answer(response, 400, "unreadable request: " + error.substr(0, error.find(':')));
        return;
    }
    // The log-in tokens come from the cookies and not from the enciphered parameters, so they are
    // handed to the script separately with the client's address.
    ScriptParams::Origin origin{LoginCookie::TokenOf(request, LoginCookie::kName),
                                LoginCookie::TokenOf(request, LoginCookie::kPublisherName),
                                LoginCookie::TokenOf(request, LoginCookie::kWithdrawalName), request.remote_addr};
    try {
        const GameScripts::ScriptAnswer answer =
            m_scripts->Answer(script, ScriptParams(std::move(params), std::move(origin)));
        // A refusal is sent as an ordinary enciphered answer without an error status, so the
        // header is what tells the log about it.
        response.set_content(testsupport::FakeCipher::Encipher(answer.document, m_def.cipherKey), "text/plain");
        if (!answer.refusal.empty())
            response.set_header(kRefusedHeader, answer.refusal);
        if (!answer.note.empty())
            response.set_header(kNoteHeader, answer.note);
        // Points at the tokens inside the answer, which outlives the loop.
        const std::pair<const char*, const std::string*> cookies[] = {
            {LoginCookie::kName, &answer.login},
            {LoginCookie::kPublisherName, &answer.publisherLogin},
            {LoginCookie::kWithdrawalName, &answer.withdrawal}};
        // An empty token sends no cookie, leaving the client's earlier one as it is. The headers
        // allow repeated names, so several cookies can go out with one reply.
        for (const auto& [name, token] : cookies) {
            if (!token->empty())
                response.set_header("Set-Cookie", LoginCookie::SetCookie(name, *token));
        }
    } catch (const StorageError&) {
        WorldListener::AnswerStorageFailure(response);
    }
}

void LocalWorldServer::AnswerBilling(const std::string& script, const httplib::Request& request,
                                     httplib::Response& response)
{
    std::string body;
    std::string error;
    // Billing takes the deciphered body as one text and not as a parameter map; it gets no cookies
    // and sets no log headers.
    if (!testsupport::FakeCipher::DecodeText(request.body, m_def.cipherKey, &body, &error)) {
        Answer(response, 400, "unreadable request: " + error);
        return;
    }
    try {
        const std::string reply = m_billing.Answer(script, body);
        response.set_content(testsupport::FakeCipher::Encipher(reply, m_def.cipherKey), "text/plain");
    } catch (const StorageError&) {
        WorldListener::AnswerStorageFailure(response);
    }
}

WorldListener::LogLine LocalWorldServer::RequestLog() const
{
    // Captures this object, so the listeners holding the callback must not log once it is gone;
    // Stop in the destructor sees to that.
    return [this](const httplib::Request& request, const httplib::Response& response) { Log(request, response); };
}

void LocalWorldServer::Log(const httplib::Request& request, const httplib::Response& response) const
{
    const std::string reason = RefusalReason(response);
    const std::string line = request.method + " " + request.path + " " + std::to_string(response.status) +
                             (reason.empty() ? "" : " " + reason);
    // A configured sink replaces standard output. Connections run on threads of their own, so it
    // has to cope with concurrent calls.
    if (m_def.log) {
        m_def.log(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    // Flushed for each line, so that output sent to a file or pipe shows up at once.
    std::fflush(stdout);
}

} // namespace localworld
