/*
 * Runs a plain and a TLS server on loopback ports and points the port's network settings at them,
 * so that code under test reaches the fake through ordinary URLs. Server threads enter at
 * OnRequest, which tries raw handlers, then the services, then scripted replies, then the
 * configuration call, and ends in a 404. The paths through it add the request to the log that
 * tests read or wait on. One mutex guards the log, the reply queues and the configuration, and one
 * condition variable signals both new requests and the stop.
 */
#include "tests/support/net/publisher/FakePublisher.h"

#include "port/core/Settings.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/CompactJson.h"
#include "tests/support/net/TestCertificate.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"

#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <sstream>

namespace testsupport {
namespace {

// Set while a request of this server thread reached a handler; see Listener.
thread_local bool t_handled = false;

// Form fields as sent: split at "&" and the first "=", nothing decoded.
std::map<std::string, std::string> FormFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    std::istringstream pieces(body);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        size_t equals = piece.find('=');
        // A piece without "=" is dropped, and a repeated name keeps its last value: "a=1&b&a=2"
        // gives just a = 2.
        if (equals != std::string::npos)
            fields[piece.substr(0, equals)] = piece.substr(equals + 1);
    }
    return fields;
}

FakeRequestRecord RecordOf(const httplib::Request& request, bool tls)
{
    FakeRequestRecord record;
    record.method = request.method;
    record.path = request.path;
    // The query is cut from the raw target so that its escapes stay as sent: "/p?x=%20" gives
    // "x=%20".
    size_t mark = request.target.find('?');
    if (mark != std::string::npos)
        record.query = request.target.substr(mark + 1);
    for (const auto& header : request.headers)
        record.headers.emplace_back(header.first, header.second);
    record.body = request.body;
    record.time = FakeRequestRecord::SteadyNow();
    record.tls = tls;
    record.params = FormFields(request.body);
    return record;
}

// The queue of scripted configuration replies for a service code; no request path
// has this form.
std::string ConfigurationQueue(const std::string& serviceCode)
{
    return "configuration " + serviceCode;
}

} // namespace

// One server with the thread that runs it. The handlers hold a reference to the owner, so the
// owner's log and mutex must outlive the Listener.
struct FakePublisher::Listener {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    Listener(std::unique_ptr<httplib::Server> created, FakePublisher& owner, bool tls) : server(std::move(created))
    {
        // The flag is set first, so the logger can tell that this request was already dealt with.
        auto handler = [&owner, tls](const httplib::Request& request, httplib::Response& response) {
            t_handled = true;
            owner.OnRequest(request, response, tls);
        };
        // cpp-httplib answers 400 itself, before routing, to a target with a second "?";
        // such a request still reaches the log, and is recorded from there.
        server->set_logger([&owner, tls](const httplib::Request& request, const httplib::Response&) {
            // The reply is already settled by now, so the request is just recorded, with no
            // response to fill in.
            if (!t_handled)
                owner.NotFound(RecordOf(request, tls), nullptr);
            // Server threads are reused, so a flag left set would hide a later request that never
            // reaches a handler.
            t_handled = false;
        });
        // The patterns match every path; the choice of an answer is left to OnRequest.
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Delete(".*", handler);
        // One request per connection, so stopping never waits for an idle keep-alive.
        server->set_keep_alive_max_count(1);
        // The system picks a free port. Binding before the thread starts means the port is known
        // when the constructor of FakePublisher builds its settings.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
        // Waits until the server runs, so that a request or a stop straight after construction
        // does not come too early. A failed bind skips the wait, and the deadline bounds it.
        while (port > 0 && !server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~Listener()
    {
        // The stop makes listen_after_bind return, which the join below depends on.
        server->stop();
        if (thread.joinable())
            thread.join();
    }
};

FakePublisher::FakePublisher() : m_certificate(std::make_unique<TestCertificate>())
{
    m_plain = std::make_unique<Listener>(std::make_unique<httplib::Server>(), *this, false);
    m_tls = std::make_unique<Listener>(std::make_unique<httplib::SSLServer>(m_certificate->CertificatePath().c_str(),
                                                                            m_certificate->KeyPath().c_str()),
                                       *this, true);
    port::Settings::Set("http_ca_file", m_certificate->CertificatePath());
    port::Settings::Set("http_connect_to", ":80:127.0.0.1:" + std::to_string(m_plain->port) +
                                               ",:443:127.0.0.1:" + std::to_string(m_tls->port));
}

FakePublisher::~FakePublisher()
{
    // Comes first to wake handlers that sit in a delayed reply; otherwise the joins below would
    // wait for the delay to run out. Both listeners are gone before the members their handlers use
    // are destroyed.
    Stop();
    m_plain.reset();
    m_tls.reset();
}

std::string FakePublisher::HttpUrl(const std::string& path)
{
    // The URL names no port, so the scheme's default applies, and the "http_connect_to" setting
    // pairs 80 and 443 with the real ports.
    return std::string("http://") + kHost + path;
}

std::string FakePublisher::HttpsUrl(const std::string& path)
{
    return std::string("https://") + kHost + path;
}

std::string FakePublisher::GameLogUrl()
{
    return HttpUrl(FakeLogService::kGameLogPath);
}

std::string FakePublisher::EventListUrl()
{
    return HttpUrl(FakePopupService::kEventListPath);
}

std::string FakePublisher::PageUrl(const std::string& name)
{
    return HttpUrl(FakePopupService::kPagePath + name);
}

std::string FakePublisher::ImageUrl(const std::string& name)
{
    return HttpUrl(FakePopupService::kImagePath + name);
}

Json::Value FakePublisher::NoticeCommonCs()
{
    const std::pair<const char*, std::string> entries[] = {
        {"corvapop_url", EventListUrl()},        {"game_log_url", GameLogUrl()},
        {"game_info_url", HttpUrl("/gameinfo")}, {"webview_url", HttpUrl("/webview")},
        {"notice_url", HttpUrl("/notice")},
    };
    Json::Value list(Json::arrayValue);
    for (const auto& entry : entries)
        PublisherConfiguration::AddEntry(list, entry.first, entry.second);
    return list;
}

Json::Value FakePublisher::RewardCommonCs()
{
    const std::pair<const char*, std::string> entries[] = {
        {"achievement_url", HttpUrl(std::string(FakeRewardService::kAchievementPath) + "main")},
        {"coupon_url", HttpUrl(std::string(FakeRewardService::kCouponPath) + "main")},
        {"task_statement_url", HttpUrl(FakeRewardService::kTaskStatementPath)},
    };
    // Starts from the notice entries, so a test with this list has the popup and log addresses as
    // well.
    Json::Value list = NoticeCommonCs();
    for (const auto& entry : entries)
        PublisherConfiguration::AddEntry(list, entry.first, entry.second);
    return list;
}

void FakePublisher::QueueReply(const std::string& method, const std::string& path, const std::string& body,
                               const FakeReplyOptions& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The key is method and path, such as "GET /notice", without the query. Replies under one key
    // are used up in the order they were queued.
    m_replies[method + " " + path].push_back(Reply{body, options});
}

void FakePublisher::Handle(const std::string& method, const std::string& path, RawHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unlike a queued reply, a handler stays in place for later requests, and a second one for the
    // same key replaces the first.
    m_raw[method + " " + path] = std::move(handler);
}

void FakePublisher::SetCommonCs(const std::string& serviceCode, const Json::Value& resultList)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commonCs[serviceCode] = resultList;
}

std::string FakePublisher::CommonCsText(const std::string& serviceCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_commonCs.find(serviceCode);
    // A service code that was never set gives an empty array, not an error.
    return CompactJson::Write(found != m_commonCs.end() ? found->second : Json::Value(Json::arrayValue));
}

void FakePublisher::SetConfigurationTrailer(const std::string& trailer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trailer = trailer;
}

void FakePublisher::QueueConfigurationReply(const std::string& serviceCode, const std::string& body,
                                            const FakeReplyOptions& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[ConfigurationQueue(serviceCode)].push_back(Reply{body, options});
}

void FakePublisher::SetSecurity(const std::optional<std::string>& key, const std::optional<std::string>& iv)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_securityKey = key;
    m_securityIv = iv;
}

std::vector<FakeRequestRecord> FakePublisher::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

std::vector<FakeRequestRecord> FakePublisher::RequestsTo(const std::string& path) const
{
    std::vector<FakeRequestRecord> matching;
    // Works on the copy from Requests, which takes and releases the mutex itself; holding it here
    // as well would deadlock.
    for (const FakeRequestRecord& record : Requests())
        if (record.path == path)
            matching.push_back(record);
    return matching;
}

std::vector<std::string> FakePublisher::Unexpected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unexpected;
}

bool FakePublisher::WaitForRequests(size_t count, double timeoutSeconds) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts all recorded requests since construction, unexpected ones included, not just new
    // ones. Returns at once when enough are there, and false on a timeout.
    return m_changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [&] { return m_records.size() >= count; });
}

// Ends the delays first and the servers second. The flag is set under the mutex so that a thread
// about to wait in Pause cannot miss it, and it is never cleared, so a stopped publisher cannot be
// restarted.
void FakePublisher::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_plain->server->stop();
    m_tls->server->stop();
}

void FakePublisher::OnRequest(const httplib::Request& request, httplib::Response& response, bool tls)
{
    FakeRequestRecord record = RecordOf(request, tls);
    if (AnswerRaw(request, response)) {
        // Recorded after the handler has run, whereas the other answers are recorded before they
        // are sent.
        Record(record);
        return;
    }
    if (AnswerService(record, response))
        return;
    // Reached just for requests that no service claimed; for claimed ones AnswerService looks into
    // the queue itself.
    if (AnswerScripted(record, response))
        return;
    if (record.method == "POST" && record.path == kConfigurationPath) {
        AnswerConfiguration(record, response);
        return;
    }
    NotFound(record, &response);
}

bool FakePublisher::AnswerRaw(const httplib::Request& request, httplib::Response& response)
{
    RawHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_raw.find(request.method + " " + request.path);
        if (found == m_raw.end())
            return false;
        // Copied so that it runs without the mutex; a handler may then call back into the
        // publisher, for example to queue a reply.
        handler = found->second;
    }
    handler(request, response);
    return true;
}

bool FakePublisher::AnswerScripted(const FakeRequestRecord& record, httplib::Response& response)
{
    std::optional<Reply> reply = TakeScripted(record);
    if (!reply)
        return false;
    // Recorded before sending, so that a test can see the request while its reply is still being
    // delayed.
    Record(record);
    Send(*reply, response);
    return true;
}

bool FakePublisher::AnswerService(const FakeRequestRecord& record, httplib::Response& response)
{
    if (std::optional<FakeAccountService::Answer> account = m_accounts.Take(record)) {
        // The service has already processed the request at this point, so a scripted reply changes
        // what the client receives but not what the service took in.
        Reply reply = TakeScripted(record).value_or(Reply{account->body, account->options});
        Record(record);
        Send(reply, response);
        return true;
    }
    std::optional<std::string> answer;
    // The services are asked in turn until one claims the request, so a path that two of them
    // accept goes to the earlier one.
    std::optional<FakeLogService::Taken> taken = m_logs.Take(record);
    if (!taken)
        taken = m_popups.Take(record);
    if (!taken)
        taken = m_accountReports.Take(record);
    if (!taken)
        taken = m_rewards.Take(record);
    if (!taken)
        taken = m_support.Take(record);
    if (!taken)
        taken = m_banners.Take(record);
    if (taken) {
        // A refusal leaves before the queue is read, so a scripted reply is not used up by a
        // malformed request.
        if (!taken->refusal.empty()) {
            Refuse(record, taken->refusal, response);
            return true;
        }
        answer = taken->reply;
    } else {
        answer = m_push.Take(record);
        if (!answer)
            answer = m_community.Take(record);
    }
    if (!answer)
        return false;
    Reply reply = TakeScripted(record).value_or(Reply{*answer, {}});
    Record(record);
    Send(reply, response);
    return true;
}

std::optional<FakePublisher::Reply> FakePublisher::TakeScripted(const FakeRequestRecord& record)
{
    return TakeQueued(record.method + " " + record.path);
}

// Hands out each queued reply once. With two replies queued, the first two requests get them and
// the third falls back to the usual answer.
std::optional<FakePublisher::Reply> FakePublisher::TakeQueued(const std::string& queueName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto queue = m_replies.find(queueName);
    if (queue == m_replies.end() || queue->second.empty())
        return std::nullopt;
    Reply reply = queue->second.front();
    queue->second.pop_front();
    return reply;
}

void FakePublisher::AnswerConfiguration(const FakeRequestRecord& record, httplib::Response& response)
{
    auto serviceCode = record.params.find("serviceCode");
    const bool security = serviceCode != record.params.end() && serviceCode->second == "security";
    // The security configuration is served over TLS alone. The check precedes the queue, so a
    // plain request gets 404 and leaves a queued reply for the next TLS one.
    if (security && !record.tls) {
        NotFound(record, &response);
        return;
    }
    std::optional<Reply> queued =
        TakeQueued(ConfigurationQueue(serviceCode != record.params.end() ? serviceCode->second : ""));
    if (queued) {
        Record(record);
        Send(*queued, response);
        return;
    }
    if (security) {
        Record(record);
        Send(Reply{SecurityReply(), {}}, response);
        return;
    }
    Record(record);
    Send(Reply{ListReply(record), {}}, response);
}

std::string FakePublisher::ListReply(const FakeRequestRecord& record)
{
    auto serviceCode = record.params.find("serviceCode");
    // Fetched before the lock below because CommonCsText locks the same mutex, which is not
    // recursive.
    const std::string text = CommonCsText(serviceCode != record.params.end() ? serviceCode->second : "");
    auto checksum = record.params.find("checksum");
    std::lock_guard<std::mutex> lock(m_mutex);
    // A missing checksum is passed on as empty text.
    return PublisherConfiguration::ListReply(text, checksum != record.params.end() ? checksum->second : "",
                                             kCountryCode, m_trailer);
}

std::string FakePublisher::SecurityReply()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return PublisherConfiguration::SecurityReply(m_securityKey, m_securityIv);
}

void FakePublisher::Send(const Reply& reply, httplib::Response& response)
{
    const FakeReplyOptions& options = reply.options;
    // A stop during the delay, or before it, leaves the response untouched.
    if (!Pause(options.headerDelayMs))
        return;
    response.status = options.status;
    // Added one by one with emplace, as each cookie needs a header of its own.
    for (const std::string& cookie : options.setCookies)
        response.headers.emplace("Set-Cookie", cookie);
    if (!options.location.empty())
        response.set_header("Location", options.location);
    // Zero means no reset: the whole body goes out.
    if (options.resetAfterBytes == 0) {
        response.set_content(reply.body, "text/plain");
        return;
    }
    // The provider runs after this function has returned, when the reply may be gone, so it
    // captures its own copy.
    const std::string body = reply.body;
    const size_t sent = std::min(options.resetAfterBytes, body.size());
    // Announces the full length but stops early: with a body of 100 bytes and a limit of 10, the
    // client is told 100, gets 10 and sees the transfer break off. A limit beyond the body is cut
    // to its size.
    response.set_content_provider(body.size(), "text/plain", [body, sent](size_t, size_t, httplib::DataSink& sink) {
        sink.write(body.data(), sent);
        return false;
    });
}

// The response is null when the call comes from the logger. The inner block releases the mutex
// before Record takes it again.
void FakePublisher::NotFound(const FakeRequestRecord& record, httplib::Response* response)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unexpected.push_back(record.method + " " + record.path + (record.tls ? " (tls)" : ""));
    }
    Record(record);
    if (response)
        response->status = 404;
}

void FakePublisher::Refuse(const FakeRequestRecord& record, const std::string& reason, httplib::Response& response)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The reason goes into the entry, so a test that prints Unexpected shows why the request
        // was turned down.
        m_unexpected.push_back(record.method + " " + record.path + " (" + reason + ")");
    }
    Record(record);
    response.status = 400;
}

void FakePublisher::Record(const FakeRequestRecord& record)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(record);
    }
    // Wakes WaitForRequests. Delayed replies in Pause wake too, but they check the stop flag and
    // go on waiting.
    m_changed.notify_all();
}

// Returns true when the reply may be sent. Waiting on the condition variable instead of sleeping
// lets Stop cut a long delay short, and a delay of zero or less just checks the flag.
bool FakePublisher::Pause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (milliseconds <= 0)
        return !m_stopped;
    return !m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopped; });
}

} // namespace testsupport
