#include "port/net/HttpClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/net/HttpRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>
#include <thread>

namespace port {
namespace {

constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 50;

bool HasAllowedScheme(const std::string& url)
{
    CURLU* parsed = curl_url();
    bool allowed = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            std::string s = scheme;
            allowed = s == "http" || s == "https";
        }
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return allowed;
}

// One running transfer; lives on the worker thread.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpClient::Listener listener;
    int headerTimeoutSeconds = 0;
    std::chrono::steady_clock::time_point started;
    bool headersDone = false;
    bool sawLocation = false;
    bool redirectPending = false;
    bool timedOut = false;

    ~Transfer()
    {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    void Post(HttpEvent event)
    {
        event.transferId = id;
        HttpClient::Listener target = listener;
        MainThreadQueue::Post([target, event] { target(event); });
    }
};

bool StartsWithNoCase(const char* line, size_t length, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return length >= n && strncasecmp(line, prefix, n) == 0;
}

// Reports the final header block once: status, declared length, effective URL.
void PostResponse(Transfer& transfer)
{
    if (transfer.headersDone)
        return;
    transfer.headersDone = true;
    transfer.redirectPending = false;
    HttpEvent event;
    event.kind = HttpEvent::Kind::Response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &event.httpStatus);
    curl_off_t contentLength = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
    event.contentLength = contentLength;
    char* effective = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    event.effectiveUrl = effective ? effective : "";
    transfer.Post(std::move(event));
}

// A block that ends in a redirect with a location waits: libcurl follows it, or fails
// when the target is refused or too many redirects came, and neither is a response.
size_t OnHeaderLine(char* line, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    if (transfer->headersDone)
        return length;
    if (StartsWithNoCase(line, length, "HTTP/"))
        transfer->sawLocation = false;
    else if (StartsWithNoCase(line, length, "location:"))
        transfer->sawLocation = true;
    bool blockEnd = length <= 2 && (line[0] == '\r' || line[0] == '\n');
    if (!blockEnd)
        return length;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200)
        return length;
    transfer->redirectPending = status >= 300 && status < 400 && transfer->sawLocation;
    if (!transfer->redirectPending)
        PostResponse(*transfer);
    return length;
}

size_t OnBodyBytes(char* bytes, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    PostResponse(*transfer);
    HttpEvent event;
    event.kind = HttpEvent::Kind::Data;
    event.bytes.assign(bytes, size * count);
    transfer->Post(std::move(event));
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->headersDone || transfer->headerTimeoutSeconds <= 0)
        return 0;
    auto waited = std::chrono::steady_clock::now() - transfer->started;
    if (waited < std::chrono::seconds(transfer->headerTimeoutSeconds))
        return 0;
    transfer->timedOut = true;
    return 1;
}

struct Command {
    enum class Kind { Start, Cancel };
    Kind kind;
    uint64_t id;
    HttpRequest request;
    HttpClient::Listener listener;
};

class Worker {
  public:
    Worker()
    {
        // The queue's state is made first so that it outlives this worker at exit.
        MainThreadQueue::HasPending();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
        m_thread = std::thread([this] { Run(); });
    }

    ~Worker()
    {
        m_quit = true;
        curl_multi_wakeup(m_multi);
        m_thread.join();
        for (auto& entry : m_running)
            curl_multi_remove_handle(m_multi, entry.second->easy);
        m_running.clear();
        curl_multi_cleanup(m_multi);
    }

    uint64_t Start(const HttpRequest& request, HttpClient::Listener listener)
    {
        uint64_t id = ++m_lastId;
        Enqueue(Command{Command::Kind::Start, id, request, std::move(listener)});
        return id;
    }

    void Cancel(uint64_t id) { Enqueue(Command{Command::Kind::Cancel, id, {}, {}}); }

  private:
    void Enqueue(Command command)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(std::move(command));
        }
        curl_multi_wakeup(m_multi);
    }

    void Run()
    {
        while (!m_quit) {
            TakeCommands();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            CollectEnded();
            curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }

    void TakeCommands()
    {
        std::deque<Command> commands;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            commands.swap(m_commands);
        }
        for (Command& command : commands) {
            if (command.kind == Command::Kind::Start)
                Begin(command);
            else
                Remove(command.id);
        }
    }

    void Begin(Command& command)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = command.id;
        transfer->listener = std::move(command.listener);
        transfer->headerTimeoutSeconds = command.request.headerTimeoutSeconds;
        transfer->started = std::chrono::steady_clock::now();
        if (!HasAllowedScheme(command.request.url)) {
            FailAtOnce(*transfer, "unsupported or malformed URL");
            return;
        }
        transfer->easy = curl_easy_init();
        Configure(*transfer, command.request);
        curl_multi_add_handle(m_multi, transfer->easy);
        m_running[transfer->id] = std::move(transfer);
    }

    static void FailAtOnce(Transfer& transfer, const char* reason)
    {
        HttpEvent event;
        event.kind = HttpEvent::Kind::Failed;
        event.error = reason;
        transfer.Post(std::move(event));
    }

    static void Configure(Transfer& transfer, const HttpRequest& request)
    {
        CURL* easy = transfer.easy;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        for (const auto& header : request.headers)
            transfer.headers = curl_slist_append(transfer.headers, (header.first + ": " + header.second).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    }

    void CollectEnded()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            Report(*transfer, message->data.result);
            Remove(transfer->id);
        }
    }

    static void Report(Transfer& transfer, CURLcode result)
    {
        if (result == CURLE_OK && transfer.redirectPending)
            PostResponse(transfer);
        HttpEvent event;
        if (result == CURLE_OK && transfer.headersDone) {
            event.kind = HttpEvent::Kind::Finished;
        } else {
            event.kind = HttpEvent::Kind::Failed;
            event.timedOut = transfer.timedOut;
            event.error = transfer.timedOut    ? "no response header in time"
                          : result == CURLE_OK ? "no final response"
                                               : curl_easy_strerror(result);
        }
        transfer.Post(std::move(event));
    }

    void Remove(uint64_t id)
    {
        auto found = m_running.find(id);
        if (found == m_running.end())
            return;
        curl_multi_remove_handle(m_multi, found->second->easy);
        m_running.erase(found);
    }

    CURLM* m_multi = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::atomic<uint64_t> m_lastId{0};
    std::mutex m_mutex;
    std::deque<Command> m_commands;
    std::map<uint64_t, std::unique_ptr<Transfer>> m_running;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

} // namespace

uint64_t HttpClient::Start(const HttpRequest& request, Listener listener)
{
    return TheWorker().Start(request, std::move(listener));
}

void HttpClient::Cancel(uint64_t transferId)
{
    TheWorker().Cancel(transferId);
}

} // namespace port
