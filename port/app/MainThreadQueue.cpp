#include "port/app/MainThreadQueue.h"

#include <deque>
#include <mutex>

namespace port {
namespace {

struct QueueState {
    std::mutex mutex;
    std::deque<MainThreadQueue::Task> tasks;
};

QueueState& State()
{
    static QueueState state;
    return state;
}

std::deque<MainThreadQueue::Task> TakeAll()
{
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::deque<MainThreadQueue::Task> taken;
    taken.swap(s.tasks);
    return taken;
}

} // namespace

void MainThreadQueue::Post(Task task)
{
    if (!task)
        return;
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.tasks.push_back(std::move(task));
}

bool MainThreadQueue::HasPending()
{
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.tasks.empty();
}

int MainThreadQueue::RunPending()
{
    std::deque<Task> tasks = TakeAll();
    for (Task& task : tasks)
        task();
    return static_cast<int>(tasks.size());
}

void MainThreadQueue::Clear()
{
    TakeAll();
}

} // namespace port
