#pragma once
// One listener of the local world, as all of them behave: on 127.0.0.1 only (the port is
// not shared, so a second world on it fails to start), bodies up to 1 MiB (a larger one
// answers 400), a Content-Length that is not one decimal number answered 400 before any
// body is read, one request per connection (stopping never waits for an idle
// keep-alive), a one-line plain body on every error, and one log line per request.
// Serves on its own thread, each connection on a thread of its own (WorldHttpServer), so
// slow clients leave the others served.

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace localworld {

class WorldHttpServer;

class WorldListener {
  public:
    static constexpr const char* kHost = "127.0.0.1";
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    // The request line and headers.
    static constexpr size_t kMaxHeadBytes = 64 * 1024;
    static constexpr size_t kMaxRequestBytes = kMaxHeadBytes + kMaxBodyBytes;

    using LogLine = std::function<void(const httplib::Request&, const httplib::Response&)>;

    WorldListener(std::unique_ptr<WorldHttpServer> server, LogLine log);
    ~WorldListener();
    WorldListener(const WorldListener&) = delete;
    WorldListener& operator=(const WorldListener&) = delete;

    // For the routes, before Serve.
    httplib::Server& Routes();
    // Binds the port (0 picks a free one); false with the reason.
    bool Bind(int port, std::string* error);
    // Serves what is bound; returns once it serves, false with the reason.
    bool Serve(std::string* error);
    void Stop();
    int Port() const { return m_port; }

    // A one-line plain body: control characters become spaces.
    static void Answer(httplib::Response& response, int status, std::string line);
    // The 500 of a request whose store transaction failed and was rolled back.
    static void AnswerStorageFailure(httplib::Response& response);

  private:
    std::unique_ptr<WorldHttpServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace localworld
