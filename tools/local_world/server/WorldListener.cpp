/*
 * Sets up an HTTP server with shared limits, error answers and logging, then runs it on a thread
 * of its own. The constructor installs the handlers; after that the order is routes, Bind, Serve
 * and Stop, which the destructor also calls. The handlers and the routes' own refusals share
 * Answer, so errors look alike.
 */
#include "tools/local_world/server/WorldListener.h"

#include "tools/local_world/server/WorldHttpServer.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sys/socket.h>

namespace localworld {

namespace {

constexpr int kPayloadTooLarge = 413;

void AnswerErrors(httplib::Server& server)
{
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                     httplib::Response& response) {
        // A body the library itself finds too long gets the same 400 as one refused by its
        // Content-Length. Other errors keep a body that is already set, so a route's own message
        // survives.
        if (response.status == kPayloadTooLarge)
            WorldListener::Answer(response, 400, "request body over 1 MiB");
        else if (response.body.empty())
            WorldListener::Answer(response, response.status, response.status == 404 ? "not found" : "request refused");
        return httplib::Server::HandlerResponse::Handled;
    }));
}

// A Content-Length is one decimal number of at most kMaxBodyBytes; anything else is
// refused before the body is read.
void CheckContentLength(httplib::Server& server)
{
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const size_t count = request.get_header_value_count("Content-Length");
        if (count == 0)
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string text = request.get_header_value("Content-Length");
        // The digits check also refuses signs and spaces, which strtoull would accept: it turns
        // "-1" into the largest value. Two headers are refused even when they agree.
        if (count > 1 || text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            WorldListener::Answer(response, 400, "bad Content-Length");
            return httplib::Server::HandlerResponse::Handled;
        }
        // strtoull sets errno only on overflow, so an old ERANGE must be cleared first. 1048576
        // passes and 1048577 is refused; a number too big for the type is caught by ERANGE.
        errno = 0;
        const unsigned long long length = std::strtoull(text.c_str(), nullptr, 10);
        if (errno == ERANGE || length > WorldListener::kMaxBodyBytes) {
            WorldListener::Answer(response, 400, "request body over 1 MiB");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

} // namespace

WorldListener::WorldListener(std::unique_ptr<WorldHttpServer> server, LogLine log) : m_server(std::move(server))
{
    m_server->set_payload_max_length(kMaxBodyBytes);
    m_server->set_keep_alive_max_count(1);
    // SO_REUSEADDR lets a restarted world bind while old connections linger in TIME_WAIT;
    // SO_REUSEPORT, which would let two listeners share the port, is left out.
    m_server->set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_server->set_logger(std::move(log));
    AnswerErrors(*m_server);
    CheckContentLength(*m_server);
}

WorldListener::~WorldListener()
{
    Stop();
}

httplib::Server& WorldListener::Routes()
{
    return *m_server;
}

bool WorldListener::Bind(int port, std::string* error)
{
    // Both ways of binding end in one value: the real port, or -1 on failure. For port 0 it is the
    // port the system picked, which Port() then reports.
    m_port = port == 0 ? m_server->bind_to_any_port(kHost) : (m_server->bind_to_port(kHost, port) ? port : -1);
    if (m_port <= 0) {
        *error = "cannot listen on " + std::string(kHost) + ":" + std::to_string(port);
        return false;
    }
    m_server->WidenAcceptQueue();
    return true;
}

bool WorldListener::Serve(std::string* error)
{
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Until it runs, a stop would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls each millisecond for at most 5 seconds, so a listener that ends at once gives an error
    // instead of an endless wait.
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_server->is_running()) {
        *error = "the listener on " + std::string(kHost) + ":" + std::to_string(m_port) + " did not start";
        return false;
    }
    return true;
}

void WorldListener::Stop()
{
    m_server->stop();
    // The thread uses m_server through `this`, so it must be joined before the members go. The
    // check allows a Stop without Serve, and a second one.
    if (m_thread.joinable())
        m_thread.join();
}

void WorldListener::Answer(httplib::Response& response, int status, std::string line)
{
    for (char& c : line) {
        // The cast matters where char is signed: the bytes of UTF-8 text would be negative there
        // and turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    response.status = status;
    response.set_content(line + "\n", "text/plain");
}

void WorldListener::AnswerStorageFailure(httplib::Response& response)
{
    Answer(response, 500, "storage error; nothing was changed");
}

} // namespace localworld
