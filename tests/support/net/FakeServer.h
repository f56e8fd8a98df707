#pragma once
// A loopback HTTP server playing the game server and the content server for tests.
// Listens on 127.0.0.1 at an ephemeral port on its own thread.
// - Game scripts: POST /gs/<script>.php with the body "param1=<enciphered JSON>". The fake
//   deciphers and records the parameters and answers with the replies queued for that
//   script, first in first out; with none queued, with the script's standing answer.
// - Content: GET of files given to ServeFile; raw routes added with Handle.
// Anything else answers 404 and is listed in Unexpected().

#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeRequestRecord.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
struct Request;
struct Response;
class Server;
} // namespace httplib

namespace testsupport {

class XmlReply;

class FakeServer {
  public:
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Builds a reply from the request (its deciphered parameters).
    using ReplyBuilder = std::function<XmlReply(const FakeRequestRecord& request)>;

    static constexpr const char* kDefaultKey = FakeCipher::kDefaultKey;

    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // BaseUrl() + "/gs/", the form the server list carries.
    std::string GameBase() const;

    void SetKey(const std::string& key);
    std::string Key() const;
    // Fixes the key of one script (patch information keeps the built-in key).
    void PinKey(const std::string& script, const std::string& key);
    std::string KeyFor(const std::string& script) const;

    void QueueReply(const std::string& script, const XmlReply& reply, const FakeReplyOptions& options = {});
    void QueueRawReply(const std::string& script, const std::string& bytes, const FakeReplyOptions& options = {});
    // Answers every request of the script for which no queued reply waits.
    void AnswerAlways(const std::string& script, ReplyBuilder builder);
    // Serves every GET of `path`; the key options do not apply.
    void ServeFile(const std::string& path, const std::string& bytes, const FakeReplyOptions& options = {});
    void Handle(const std::string& method, const std::string& path, RawHandler handler);

    // A server list document with one protocol-0 entry per base address.
    static std::string ConnectionTxt(const std::vector<std::string>& bases, int serverflag);

    std::vector<FakeRequestRecord> Requests() const;
    std::vector<std::string> Unexpected() const;
    bool WaitForRequests(size_t count, double timeoutSeconds) const;
    // Waits for a request of the script; copies the latest one into `record` if given.
    bool WaitFor(const std::string& script, double timeoutSeconds, FakeRequestRecord* record = nullptr) const;

    // Closes the listener (later connections are refused) and cuts delays short.
    void Stop();
    // Lets the held replies queued or served so far go; one queued later waits for the next call.
    void ReleaseHeld();

  private:
    struct Reply {
        std::string bytes;
        FakeReplyOptions options;
        // ReleaseHeld calls made before the reply was queued.
        int releasesBefore = 0;
    };

    void OnRequest(const httplib::Request& request, httplib::Response& response);
    void AnswerScript(FakeRequestRecord& record, httplib::Response& response);
    void AnswerFile(const FakeRequestRecord& record, httplib::Response& response);
    bool AnswerRaw(const httplib::Request& request, httplib::Response& response);
    void DecodeParams(FakeRequestRecord& record) const;
    std::string Envelope(const std::string& script, const Reply& reply);
    void Send(const std::string& body, const Reply& reply, httplib::Response& response);
    void NotFound(const FakeRequestRecord& record, httplib::Response& response);
    void Record(FakeRequestRecord record);
    // false when the server stopped during the wait.
    bool Pause(int milliseconds);
    // false when the server stopped before the held reply was let go.
    bool WaitForRelease(const Reply& reply);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopped = false;
    int m_releases = 0;
    std::string m_key = kDefaultKey;
    std::map<std::string, std::string> m_pinnedKeys;
    std::map<std::string, std::deque<Reply>> m_replies;
    std::map<std::string, ReplyBuilder> m_standing;
    std::map<std::string, Reply> m_files;
    std::map<std::string, RawHandler> m_raw;
    std::vector<FakeRequestRecord> m_records;
    std::vector<std::string> m_unexpected;
};

} // namespace testsupport
