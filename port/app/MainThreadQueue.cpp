/*
 * Lets any thread hand work to the main thread, either for the next run or after a delay. Posting
 * and cancelling change one shared state under its mutex; RunPending moves the runnable tasks out
 * under the lock and calls them after releasing it, so a task may itself post or cancel without
 * deadlock.
 */
#include "port/app/MainThreadQueue.h"

#include "port/core/Clock.h"

#include <algorithm>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace port {
namespace {

struct DelayedTask {
    int id;
    double due;
    MainThreadQueue::Task task;
};

struct QueueState {
    std::mutex mutex;
    std::deque<MainThreadQueue::Task> tasks;
    std::vector<DelayedTask> delayed; // sorted by due time, then id
    int nextDelayedId = 1;
    bool bound = false;
    std::thread::id mainThread;
};

// Never freed: a pending task may hold views and other objects whose destructors need
// state that static destruction would already have taken down.
QueueState& State()
{
    static QueueState* state = new QueueState();
    return *state;
}

using Lock = std::lock_guard<std::mutex>;

// The caller must hold the lock. Looking at the front is enough because the list is sorted by due
// time.
bool HasDueLocked(const QueueState& s, double now)
{
    return !s.delayed.empty() && s.delayed.front().due <= now;
}

// The immediate tasks, then the delayed ones due at `now`.
std::deque<MainThreadQueue::Task> TakeRunnable(double now)
{
    QueueState& s = State();
    Lock lock(s.mutex);
    std::deque<MainThreadQueue::Task> taken;
    taken.swap(s.tasks);
    while (HasDueLocked(s, now)) {
        taken.push_back(std::move(s.delayed.front().task));
        s.delayed.erase(s.delayed.begin());
    }
    return taken;
}

} // namespace

void MainThreadQueue::Post(Task task)
{
    if (!task)
        return;
    QueueState& s = State();
    Lock lock(s.mutex);
    s.tasks.push_back(std::move(task));
}

int MainThreadQueue::PostDelayed(double delaySeconds, Task task)
{
    // A negative delay counts as zero. The task still goes to the delayed list, so it runs after
    // the immediate tasks of the same batch.
    const double due = Clock::Monotonic() + std::max(0.0, delaySeconds);
    QueueState& s = State();
    Lock lock(s.mutex);
    const int id = s.nextDelayedId++;
    // An empty task uses up an id but is not queued, so cancelling that id returns false.
    if (!task)
        return id;
    // upper_bound places the entry behind those with the same due time: a new 7 among 5, 7, 9 goes
    // between 7 and 9. Equal times thus run in id order.
    auto after = std::upper_bound(s.delayed.begin(), s.delayed.end(), due,
                                  [](double value, const DelayedTask& entry) { return value < entry.due; });
    s.delayed.insert(after, DelayedTask{id, due, std::move(task)});
    return id;
}

bool MainThreadQueue::Cancel(int delayedId)
{
    // Released after the lock: a task may hold the last reference to an object whose
    // destructor posts or cancels.
    Task cancelled;
    QueueState& s = State();
    Lock lock(s.mutex);
    auto found = std::find_if(s.delayed.begin(), s.delayed.end(),
                              [delayedId](const DelayedTask& entry) { return entry.id == delayedId; });
    // Also the case for a task already taken by RunPending: it can no longer be cancelled, even if
    // it has not run yet.
    if (found == s.delayed.end())
        return false;
    cancelled = std::move(found->task);
    s.delayed.erase(found);
    return true;
}

bool MainThreadQueue::HasPending()
{
    const double now = Clock::Monotonic();
    QueueState& s = State();
    Lock lock(s.mutex);
    return !s.tasks.empty() || HasDueLocked(s, now);
}

int MainThreadQueue::RunPending()
{
    // The batch is fixed here: what a task posts waits for the next call, so tasks that repost
    // themselves cannot keep this loop going forever.
    std::deque<Task> tasks = TakeRunnable(Clock::Monotonic());
    for (Task& task : tasks)
        task();
    return static_cast<int>(tasks.size());
}

void MainThreadQueue::Clear()
{
    // Declared before the lock so that the dropped tasks are destroyed after it is released, as in
    // Cancel. The id counter is not reset, so an old id cannot match a later task.
    std::deque<Task> tasks;
    std::vector<DelayedTask> delayed;
    QueueState& s = State();
    Lock lock(s.mutex);
    tasks.swap(s.tasks);
    delayed.swap(s.delayed);
}

void MainThreadQueue::BindToCurrentThread()
{
    QueueState& s = State();
    Lock lock(s.mutex);
    s.bound = true;
    s.mainThread = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread()
{
    QueueState& s = State();
    Lock lock(s.mutex);
    // Until a thread has been bound, every thread counts as the main one.
    return !s.bound || s.mainThread == std::this_thread::get_id();
}

} // namespace port
