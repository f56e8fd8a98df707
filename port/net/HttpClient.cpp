/*
 * Runs HTTP transfers either on one background thread or on the caller's own. Start and Cancel
 * append commands to a locked queue and wake the worker, whose loop takes the commands, drives
 * curl's multi handle, reports ended transfers and then waits in a poll. Events of those transfers
 * are posted to the main-thread queue with a copy of the listener, while RunSync folds its events
 * straight into an HttpResult. The worker is made on first use, and one mutex guards its creation,
 * use and replacement.
 */
#include "port/net/HttpClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"
#include "port/net/CurlTransfer.h"
#include "port/net/HttpRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace port {
namespace {

constexpr int kPollMilliseconds = 50;
constexpr long long kDefaultSyncTimeoutSeconds = 60;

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
        CurlTransfer::GlobalInit();
        m_multi = curl_multi_init();
        m_thread = std::thread([this] { Run(); });
    }

    // The thread is joined before m_running is touched, since until then only the worker thread
    // uses that map. The handles then leave the multi handle before their transfers are destroyed
    // and before curl_multi_cleanup, the order libcurl asks for.
    ~Worker()
    {
        m_quit = true;
        curl_multi_wakeup(m_multi);
        m_thread.join();
        for (auto& entry : m_running)
            curl_multi_remove_handle(m_multi, entry.second->Easy());
        m_running.clear();
        curl_multi_cleanup(m_multi);
    }

    void Start(uint64_t id, const HttpRequest& request, HttpClient::Listener listener)
    {
        Enqueue(Command{Command::Kind::Start, id, request, std::move(listener)});
    }

    void Cancel(uint64_t id) { Enqueue(Command{Command::Kind::Cancel, id, {}, {}}); }

  private:
    void Enqueue(Command command)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(std::move(command));
        }
        // A wakeup sent while the worker is not polling makes its next curl_multi_poll return at
        // once, so a command queued just after TakeCommands does not wait out the 50 milliseconds.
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
            // Swapping empties the shared queue under a short lock, so callers are not held up
            // while the commands run. Order is kept, so a Cancel runs after the Start it refers
            // to.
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
        HttpClient::Listener listener = std::move(command.listener);
        auto transfer = std::make_unique<CurlTransfer>(command.id, [listener](HttpEvent event) {
            MainThreadQueue::Post([listener, event = std::move(event)] { listener(event); });
        });
        // A failed Prepare has already delivered the failure. The transfer never enters m_running,
        // so a later Cancel of its id does nothing.
        if (!transfer->Prepare(command.request))
            return;
        curl_multi_add_handle(m_multi, transfer->Easy());
        m_running[command.id] = std::move(transfer);
    }

    void CollectEnded()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CurlTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Report comes before Remove, because Remove destroys the transfer and curl's message
            // does not outlive taking the handle out of the multi handle.
            transfer->Report(message->data.result);
            Remove(transfer->Id());
        }
    }

    void Remove(uint64_t id)
    {
        auto found = m_running.find(id);
        if (found == m_running.end())
            return;
        curl_multi_remove_handle(m_multi, found->second->Easy());
        m_running.erase(found);
    }

    CURLM* m_multi = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::mutex m_mutex;
    std::deque<Command> m_commands;
    std::map<uint64_t, std::unique_ptr<CurlTransfer>> m_running;
};

// Ids stay unique across restarts, so an id kept from before never cancels a new transfer.
std::atomic<uint64_t> g_lastId{0};
std::mutex g_workerMutex;

std::unique_ptr<Worker>& WorkerSlot()
{
    // The queue's state is made first so that it outlives the worker at exit.
    static std::unique_ptr<Worker> slot = [] {
        MainThreadQueue::HasPending();
        return std::unique_ptr<Worker>();
    }();
    return slot;
}

Worker& TheWorker()
{
    std::unique_ptr<Worker>& slot = WorkerSlot();
    if (!slot)
        slot = std::make_unique<Worker>();
    return *slot;
}

void Gather(const HttpEvent& event, HttpResult* result)
{
    switch (event.kind) {
    case HttpEvent::Kind::Response:
        result->httpStatus = event.httpStatus;
        result->headers = event.headers;
        result->effectiveUrl = event.effectiveUrl;
        result->location = event.location;
        break;
    case HttpEvent::Kind::Data:
        result->body += event.bytes;
        break;
    case HttpEvent::Kind::Finished:
        break;
    case HttpEvent::Kind::Failed:
        result->errorCode = event.errorCode;
        result->error = event.error;
        // A failure keeps the status and headers already gathered but no partial body: Response
        // 200, Data "ab", then Failed leaves httpStatus 200 and an empty body.
        result->body.clear();
        break;
    }
}

} // namespace

uint64_t HttpClient::Start(const HttpRequest& request, Listener listener)
{
    const uint64_t id = ++g_lastId;
    std::lock_guard<std::mutex> lock(g_workerMutex);
    TheWorker().Start(id, request, std::move(listener));
    return id;
}

void HttpClient::Cancel(uint64_t transferId)
{
    std::lock_guard<std::mutex> lock(g_workerMutex);
    TheWorker().Cancel(transferId);
}

void HttpClient::Restart()
{
    // Held until the old worker has been joined, so a concurrent Start waits and then creates a
    // fresh worker.
    std::lock_guard<std::mutex> lock(g_workerMutex);
    WorkerSlot().reset();
}

HttpResult HttpClient::RunSync(const HttpRequest& request)
{
    CurlTransfer::GlobalInit();
    HttpRequest bounded = request;
    if (bounded.timeoutSeconds <= 0)
        bounded.timeoutSeconds =
            static_cast<double>(Settings::GetInt("http_sync_timeout_seconds", kDefaultSyncTimeoutSeconds));
    HttpResult result;
    // The callback writes to result by reference, on this thread, so result is declared first and
    // outlives the transfer.
    CurlTransfer transfer(0, [&result](HttpEvent event) { Gather(event, &result); });
    if (transfer.Prepare(bounded))
        transfer.Report(curl_easy_perform(transfer.Easy()));
    return result;
}

} // namespace port
