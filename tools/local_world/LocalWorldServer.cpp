/*
 * Runs a game world as a plain HTTP server on the loopback address, with fixed content by GET and
 * game scripts by POST. Start prepares the folder, builds the content and opens the store before
 * it listens, because the script object is built from both. A script request is looked up by name,
 * deciphered, answered and enciphered again with the same key. Stop ends the listener before it
 * closes the store.
 */
#include "tools/local_world/LocalWorldServer.h"

#include "tests/support/tables/TableFixtureFile.h"
#include "tools/local_world/GameScripts.h"
#include "tools/local_world/ScriptParams.h"
#include "tools/local_world/SqliteStatement.h"
#include "tools/local_world/WorldContent.h"
#include "tools/local_world/WorldStore.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace localworld {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr int kPayloadTooLarge = 413;

// A one-line plain body: control characters become spaces.
void Answer(httplib::Response& response, int status, std::string line)
{
    for (char& c : line) {
        // The cast matters where char is signed: byte 0xC3 of a UTF-8 text would be -61, below
        // 0x20, and would be blanked.
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    response.status = status;
    response.set_content(line + "\n", "text/plain");
}

} // namespace

LocalWorldServer::LocalWorldServer(LocalWorldDef def)
    : m_def(std::move(def)), m_content(std::make_unique<WorldContent>()), m_store(std::make_unique<WorldStore>())
{
}

LocalWorldServer::~LocalWorldServer()
{
    // A thread that is still joinable when its object is destroyed ends the process, so the
    // listener is joined here at the latest.
    Stop();
}

std::string LocalWorldServer::BaseUrl() const
{
    return std::string("http://") + kHost + ":" + std::to_string(m_port);
}

bool LocalWorldServer::Start()
{
    std::string error;
    if (!PrepareDataFolder())
        return false;
    if (!m_content->Build(m_def.dataFolder + "/content", &error)) {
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
    // Start can fail before Listen has made the server or the thread, so both are checked. The
    // join needs the stop first, since the thread stays in listen_after_bind until then; the store
    // closes after the join, when no handler can still be using it.
    if (m_http)
        m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_store->Close();
}

bool LocalWorldServer::PrepareDataFolder()
{
    std::string error;
    // The mode is set explicitly at every start, so the owner-only access does not depend on the
    // umask.
    if (!testsupport::TableFixtureFile::CreateFolder(m_def.dataFolder, &error) ||
        ::chmod(m_def.dataFolder.c_str(), 0700) != 0) {
        m_error = "the data folder " + m_def.dataFolder + " could not be made private";
        return false;
    }
    return true;
}

bool LocalWorldServer::Listen()
{
    m_http = std::make_unique<httplib::Server>();
    m_port = m_def.port;
    // Port 0 lets the system choose. The chosen port is stored in m_port within the condition, and
    // a result of 0 or less counts as failure.
    const bool bound =
        m_port == 0 ? (m_port = m_http->bind_to_any_port(kHost)) > 0 : m_http->bind_to_port(kHost, m_port);
    if (!bound) {
        m_error = "cannot listen on " + BaseUrl();
        return false;
    }
    // Made after the bind, when BaseUrl holds the real port, and before the thread starts, since
    // AnswerScript uses m_scripts without a null check.
    m_scripts = std::make_unique<GameScripts>(*m_store, *m_content, BaseUrl());
    m_http->set_payload_max_length(kMaxBodyBytes);
    // One request per connection, so stopping never waits for an idle keep-alive.
    m_http->set_keep_alive_max_count(1);
    m_http->set_logger(
        [this](const httplib::Request& request, const httplib::Response& response) { Log(request, response); });
    m_http->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
            // httplib calls this for statuses of 400 and up, including those the routes set. An
            // oversized body goes out as 400 instead of 413; a text already written by Answer is
            // kept.
            if (response.status == kPayloadTooLarge)
                Answer(response, 400, "request body over 1 MiB");
            else if (response.body.empty())
                Answer(response, response.status, response.status == 404 ? "not found" : "request refused");
            return httplib::Server::HandlerResponse::Handled;
        }));
    AddContentRoutes();
    AddGameRoutes();
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // The new thread needs a moment to begin listening, so Start polls each millisecond for up to
    // five seconds and reports success only once the server runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_http->is_running()) {
        m_error = "the listener did not start";
        return false;
    }
    return true;
}

void LocalWorldServer::AddContentRoutes()
{
    m_http->Get(R"(/qzat/ios/v106/connection\.txt)", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(WorldContent::ServerList(BaseUrl()), "text/xml");
    });
    m_http->Get(R"(/qzat/patch/client_notices\.txt)", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(WorldContent::Notices(), "application/json");
    });
    // The pattern takes exactly one path segment, so an archive name never contains a slash.
    m_http->Get(R"(/patch/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        if (const std::string* archive = m_content->Archive(request.matches[1]))
            response.set_content(*archive, "application/zip");
        else
            Answer(response, 404, "not found");
    });
}

void LocalWorldServer::AddGameRoutes()
{
    m_http->Post(R"(/gs/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerScript(request.matches[1], request, response);
    });
}

void LocalWorldServer::AnswerScript(const std::string& script, const httplib::Request& request,
                                    httplib::Response& response)
{
    // The name is checked before the body is deciphered, so an unknown script gets 404 whatever
    // its body holds.
    if (!m_scripts->Knows(script)) {
        Answer(response, 404, "not found");
        return;
    }
    std::map<std::string, std::string> params;
    std::string error;
    if (!testsupport::FakeCipher::DecodeRequest(request.body, m_def.cipherKey, &params, &error)) {
        // Only the part before the first colon is sent: "bad block: byte 7" would become "bad
        // block". Without a colon, find gives npos and the whole text stays.
        Answer(response, 400, "unreadable request: " + error.substr(0, error.find(':')));
        return;
    }
    try {
        const std::string document = m_scripts->Answer(script, ScriptParams(std::move(params)));
        response.set_content(testsupport::FakeCipher::Encipher(document, m_def.cipherKey), "text/plain");
    } catch (const StorageError&) {
        Answer(response, 500, "storage error; nothing was changed");
    }
}

void LocalWorldServer::Log(const httplib::Request& request, const httplib::Response& response) const
{
    const std::string line = request.method + " " + request.path + " " + std::to_string(response.status);
    if (m_def.log) {
        m_def.log(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    // Output to a pipe or file is buffered in blocks; the flush makes each request show at once.
    std::fflush(stdout);
}

} // namespace localworld
