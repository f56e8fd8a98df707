/*
 * Turns a callback-driven download into a blocking call for a worker. Fetch marks the shared state
 * as running, posts the start to the main thread and sleeps; OnStatus stores the body, clears the
 * flag and wakes it. Posted tasks hold the state by shared pointer, so it lives until the last of
 * them has run.
 */
#include "game/foundation/requests/ProfileImageTransfer.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "port/app/MainThreadQueue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kTransferTimeoutSeconds = 20;
constexpr int kStatusFinished = 2;

} // namespace

struct ProfileImageTransfer::State {
    std::mutex lock;
    std::condition_variable changed;
    bool running = false;
    bool received = false;
    std::vector<unsigned char> body;
    // Main thread only.
    std::unique_ptr<VtHttpDownload> download;
};

ProfileImageTransfer::ProfileImageTransfer() : m_state(std::make_shared<State>()) {}

ProfileImageTransfer::~ProfileImageTransfer()
{
    // The task needs its own reference, as m_state is gone by the time it runs.
    std::shared_ptr<State> state = m_state;
    port::MainThreadQueue::Post([state] { state->download.reset(); });
}

void ProfileImageTransfer::OnStatus(void* caller, int status)
{
    State* state = static_cast<State*>(caller);
    // Lower statuses are progress reports; the worker sleeps on.
    if (status < kStatusFinished)
        return;
    VtHttpDownload& download = *state->download;
    std::lock_guard<std::mutex> guard(state->lock);
    state->received = status == kStatusFinished && download.Download_GetFinished() && download.Buffer_Get();
    if (state->received)
        state->body.assign(download.Buffer_Get(), download.Buffer_Get() + download.Buffer_GetTotalBytes());
    // Freed only after the copy above, since the body is read straight from this buffer.
    download.Buffer_Free();
    state->running = false;
    state->changed.notify_all();
}

ProfileImageTransfer::Outcome ProfileImageTransfer::Fetch(const std::string& url, double limitSeconds,
                                                          const std::function<bool()>& keepGoing,
                                                          std::vector<unsigned char>* body)
{
    std::shared_ptr<State> state = m_state;
    // Held from before the post until the first wait, so the callback cannot report the end before
    // the worker listens.
    std::unique_lock<std::mutex> guard(state->lock);
    state->running = true;
    state->received = false;
    state->body.clear();
    port::MainThreadQueue::Post([state, url] {
        if (!state->download) {
            state->download = std::make_unique<VtHttpDownload>();
            state->download->UserCallback_Set(&ProfileImageTransfer::OnStatus, state.get());
        }
        state->download->URL_Set(url.c_str());
        state->download->TimeoutInterval_Set(kTransferTimeoutSeconds);
        state->download->Download_Start();
    });
    const auto start = std::chrono::steady_clock::now();
    // Failed doubles as "not cancelled" inside the loop.
    Outcome cancelled = Outcome::Failed;
    while (state->running) {
        state->changed.wait_for(guard, std::chrono::seconds(1));
        if (!state->running || cancelled != Outcome::Failed)
            continue;
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        // Runs with the lock held, so keepGoing must not wait for the status callback.
        if (keepGoing() && waited.count() <= limitSeconds)
            continue;
        cancelled = keepGoing() ? Outcome::TimedOut : Outcome::Stopped;
        // The loop goes on after the cancel until OnStatus clears the flag; otherwise a late
        // callback could fall into the next fetch.
        port::MainThreadQueue::Post([state] {
            if (state->download && !state->download->ObjectCanBedeletedByOwner())
                state->download->Download_Cancel();
        });
    }
    // A cancelled fetch keeps that outcome even if the body still arrived.
    if (cancelled != Outcome::Failed)
        return cancelled;
    if (!state->received || state->body.empty())
        return Outcome::Failed;
    body->swap(state->body);
    return Outcome::Received;
}
