/*
 * Runs an HTTP server on a local port that answers with scripted replies and records the requests
 * it gets. OnRequest tries raw handlers first, then game scripts, then files; what matches nothing
 * becomes a 404 and is listed as unexpected. Script replies pass through Envelope, which enciphers
 * them, and Send, which applies delays, holds and broken transfers. Tests and server threads share
 * the state under m_mutex, and m_changed wakes waiters on a new record, a release or a stop. The
 * mutex is not recursive, so it must be free before calling helpers that lock it.
 */
#include "tests/support/net/FakeServer.h"

#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/XmlReply.h"

#include <httplib.h>

#include <chrono>

namespace testsupport {
namespace {

constexpr const char* kScriptPrefix = "/gs/";
constexpr const char* kScriptSuffix = ".php";

// Gives "login" for a POST to "/gs/login.php". The size test refuses "/gs/.php", whose name would
// be empty, and keeps the suffix from overlapping the prefix. An empty result sends the request on
// to the files.
std::string ScriptOf(const std::string& method, const std::string& path)
{
    const std::string prefix = kScriptPrefix;
    const std::string suffix = kScriptSuffix;
    if (method != "POST" || path.size() <= prefix.size() + suffix.size())
        return "";
    if (path.compare(0, prefix.size(), prefix) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    return path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
}

// Expects bare LF line ends; a CR already present is kept and another is added.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// Line breaks and spaces inside the Base64 text, as some servers send it.
std::string Broken(const std::string& base64)
{
    std::string out;
    for (size_t i = 0; i < base64.size(); ++i) {
        // Breaks come every 16 characters, in turn a space and a CR LF: 40 characters get a space
        // before index 16 and a CR LF before index 32.
        if (i > 0 && i % 16 == 0)
            out += (i % 32 == 0) ? "\r\n" : " ";
        out.push_back(base64[i]);
    }
    return out;
}

FakeRequestRecord RecordOf(const httplib::Request& request)
{
    FakeRequestRecord record;
    record.method = request.method;
    record.path = request.path;
    // The query is cut from the raw target, so its percent escapes stay as sent.
    size_t mark = request.target.find('?');
    if (mark != std::string::npos)
        record.query = request.target.substr(mark + 1);
    for (const auto& header : request.headers)
        record.headers.emplace_back(header.first, header.second);
    record.body = request.body;
    record.time = FakeRequestRecord::SteadyNow();
    record.script = ScriptOf(request.method, request.path);
    return record;
}

} // namespace

FakeServer::FakeServer() : m_server(std::make_unique<httplib::Server>())
{
    // A pinned script ignores SetKey, so this one stays on the default key until PinKey changes
    // it.
    m_pinnedKeys["patch_information_real"] = kDefaultKey;
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        OnRequest(request, response);
    };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    // One request per connection, so stopping never waits for an idle keep-alive.
    m_server->set_keep_alive_max_count(1);
    // Binding before the thread starts means the port is known once the constructor returns, which
    // BaseUrl relies on.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Stop() only takes effect once the accept loop runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    // A failed bind leaves no positive port and skips the wait; the deadline bounds it otherwise.
    while (m_port > 0 && !m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The thread has to end before the members go, because the request handlers use this object.
FakeServer::~FakeServer()
{
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string FakeServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string FakeServer::GameBase() const
{
    return BaseUrl() + kScriptPrefix;
}

void FakeServer::SetKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_key = key;
}

std::string FakeServer::Key() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_key;
}

void FakeServer::PinKey(const std::string& script, const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pinnedKeys[script] = key;
}

// Takes the lock itself, so it must not be called with m_mutex held.
std::string FakeServer::KeyFor(const std::string& script) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto pinned = m_pinnedKeys.find(script);
    return pinned != m_pinnedKeys.end() ? pinned->second : m_key;
}

void FakeServer::QueueReply(const std::string& script, const XmlReply& reply, const FakeReplyOptions& options)
{
    QueueRawReply(script, reply.Document(), options);
}

void FakeServer::QueueRawReply(const std::string& script, const std::string& bytes, const FakeReplyOptions& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The release count at queueing time goes with the reply. A held reply queued after two
    // releases waits for the third, so earlier releases do not let it go.
    m_replies[script].push_back(Reply{bytes, options, m_releases});
}

// Used once the script's queue is empty, for as many requests as come. A second call replaces the
// builder.
void FakeServer::AnswerAlways(const std::string& script, ReplyBuilder builder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_standing[script] = std::move(builder);
}

void FakeServer::ServeFile(const std::string& path, const std::string& bytes, const FakeReplyOptions& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The file is served again on each request. Its release count is fixed here, so one later
    // release opens a held file for all following requests too.
    m_files[path] = Reply{bytes, options, m_releases};
}

void FakeServer::Handle(const std::string& method, const std::string& path, RawHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raw[method + " " + path] = std::move(handler);
}

std::string FakeServer::ConnectionTxt(const std::vector<std::string>& bases, int serverflag)
{
    std::string document = "<server><serverflag>" + std::to_string(serverflag) + "</serverflag>";
    for (const std::string& base : bases)
        document += "<data><protocol>0</protocol><dns>" + XmlReply::Escape(base) + "</dns><port>0</port></data>";
    return document + "</server>";
}

std::vector<FakeRequestRecord> FakeServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

std::vector<std::string> FakeServer::Unexpected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unexpected;
}

// Counts all requests since the server started, not new ones, and returns at once when enough have
// already come.
bool FakeServer::WaitForRequests(size_t count, double timeoutSeconds) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [&] { return m_records.size() >= count; });
}

bool FakeServer::WaitFor(const std::string& script, double timeoutSeconds, FakeRequestRecord* record) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const FakeRequestRecord* found = nullptr;
    // The loop runs on past a match, so found ends at the latest request of the script. The
    // pointer goes into m_records and is valid only while the lock is held, hence the copy below.
    auto seen = [&] {
        for (const FakeRequestRecord& r : m_records)
            if (r.script == script)
                found = &r;
        return found != nullptr;
    };
    if (!m_changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), seen))
        return false;
    if (record)
        *record = *found;
    return true;
}

// The flag and the wake-up come first so that replies waiting in Pause or WaitForRelease give up.
// Without them a held reply would keep its worker busy and the join in the destructor would not
// return.
void FakeServer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_server->stop();
}

void FakeServer::OnRequest(const httplib::Request& request, httplib::Response& response)
{
    FakeRequestRecord record = RecordOf(request);
    if (AnswerRaw(request, response)) {
        // Recorded after the handler has run, so a test woken by this record can rely on the
        // handler's effects. The parameters are not deciphered on this path.
        Record(std::move(record));
        return;
    }
    if (!record.script.empty())
        AnswerScript(record, response);
    else
        AnswerFile(record, response);
}

bool FakeServer::AnswerRaw(const httplib::Request& request, httplib::Response& response)
{
    RawHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_raw.find(request.method + " " + request.path);
        if (found == m_raw.end())
            return false;
        // Copied so that the handler runs without the lock and may call back into the server.
        handler = found->second;
    }
    handler(request, response);
    return true;
}

void FakeServer::AnswerScript(FakeRequestRecord& record, httplib::Response& response)
{
    // Must precede the lock, since KeyFor takes it. A body that does not decode is still answered;
    // the reason stays in the record's decodeError.
    DecodeParams(record);
    std::unique_lock<std::mutex> lock(m_mutex);
    auto queue = m_replies.find(record.script);
    Reply reply;
    // Queued replies go first, one per request in order; the standing builder fills in once they
    // run out.
    if (queue != m_replies.end() && !queue->second.empty()) {
        reply = queue->second.front();
        queue->second.pop_front();
        lock.unlock();
    } else {
        auto standing = m_standing.find(record.script);
        if (standing == m_standing.end()) {
            lock.unlock();
            NotFound(record, response);
            return;
        }
        ReplyBuilder builder = standing->second;
        lock.unlock();
        // The builder runs unlocked and sees the deciphered parameters. Its reply keeps the
        // default options, so it is enciphered with the script's key and sent without delay.
        reply.bytes = builder(record).Document();
    }
    // Recording before sending lets a test see the request while its reply is still delayed or
    // held, and then call ReleaseHeld.
    Record(record);
    Send(Envelope(record.script, reply), reply, response);
}

void FakeServer::AnswerFile(const FakeRequestRecord& record, httplib::Response& response)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto file = m_files.find(record.path);
    if (record.method != "GET" || file == m_files.end()) {
        lock.unlock();
        NotFound(record, response);
        return;
    }
    Reply reply = file->second;
    lock.unlock();
    Record(record);
    Send(reply.bytes, reply, response);
}

void FakeServer::DecodeParams(FakeRequestRecord& record) const
{
    record.keyUsed = KeyFor(record.script);
    FakeCipher::DecodeRequest(record.body, record.keyUsed, &record.params, &record.decodeError);
}

std::string FakeServer::Envelope(const std::string& script, const Reply& reply)
{
    const FakeReplyOptions& options = reply.options;
    std::string document = options.crlf ? WithCrLf(reply.bytes) : reply.bytes;
    // The key is read before the switch below, so this reply still uses the old one and the next
    // uses the new. Scripts with a pinned key are not affected by the switch.
    std::string key = options.key == FakeReplyOptions::Key::Other ? options.otherKey : KeyFor(script);
    if (!options.switchKeyAfter.empty())
        SetKey(options.switchKeyAfter);
    if (options.key == FakeReplyOptions::Key::None)
        return document;
    std::string base64 = FakeCipher::Encipher(document, key);
    return options.brokenBase64 ? Broken(base64) : base64;
}

void FakeServer::Send(const std::string& body, const Reply& reply, httplib::Response& response)
{
    const FakeReplyOptions& options = reply.options;
    // Both waits fail only when the server is stopping; the reply is then left unset.
    if (!Pause(options.headerDelayMs) || (options.held && !WaitForRelease(reply)))
        return;
    response.status = options.status;
    if (!options.redirectTo.empty()) {
        // Sets its own status, 302 by default, in place of options.status; the body is not sent.
        response.set_redirect(options.redirectTo);
        return;
    }
    // Captures body and options by value because httplib calls it after Send has returned.
    auto provide = [this, body, options](httplib::DataSink& sink) {
        // A reset takes precedence over a pause. With a 100-byte body, resetAfterBytes 30 sends 30
        // bytes and fails, which drops the connection; pauseAfterBytes 40 sends 40, waits
        // bodyPauseMs and sends the other 60. The cap below keeps the count within the body.
        size_t first = options.resetAfterBytes ? options.resetAfterBytes : options.pauseAfterBytes;
        first = std::min(first, body.size());
        if (first > 0 && !sink.write(body.data(), first))
            return false;
        if (options.resetAfterBytes)
            return false;
        if (!Pause(options.bodyPauseMs))
            return false;
        return body.size() == first || sink.write(body.data() + first, body.size() - first);
    };
    if (options.chunked) {
        response.set_chunked_content_provider("text/plain", [provide](size_t, httplib::DataSink& sink) {
            if (!provide(sink))
                return false;
            // Ends the chunked body; without it the client would keep waiting for more.
            sink.done();
            return true;
        });
    } else if (options.resetAfterBytes || options.bodyPauseMs) {
        // The full size is declared even when fewer bytes will follow. The offset and length can
        // be ignored because a single call writes the whole body.
        response.set_content_provider(body.size(), "text/plain",
                                      [provide](size_t, size_t, httplib::DataSink& sink) { return provide(sink); });
    } else {
        response.set_content(body, "text/plain");
    }
}

void FakeServer::NotFound(const FakeRequestRecord& record, httplib::Response& response)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Listed before Record wakes the waiters, so a test that sees the request also finds it in
        // Unexpected.
        m_unexpected.push_back(record.method + " " + record.path);
    }
    Record(record);
    response.status = 404;
}

void FakeServer::Record(FakeRequestRecord record)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(std::move(record));
    }
    m_changed.notify_all();
}

void FakeServer::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A counter and not a flag, so one call frees the replies held so far but not those queued
        // later.
        ++m_releases;
    }
    m_changed.notify_all();
}

bool FakeServer::WaitForRelease(const Reply& reply)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // There is no time limit: only a release newer than the reply or Stop ends the wait.
    m_changed.wait(lock, [this, &reply] { return m_releases > reply.releasesBefore || m_stopped; });
    return !m_stopped;
}

bool FakeServer::Pause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (milliseconds <= 0)
        return !m_stopped;
    // Other notifications on m_changed do not shorten the pause, since the predicate looks only at
    // m_stopped. False means the server stopped; zero milliseconds returns the same answer at
    // once.
    return !m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopped; });
}

} // namespace testsupport
