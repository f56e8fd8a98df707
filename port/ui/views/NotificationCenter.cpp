/*
 * Keeps callbacks by token in one mutex-guarded map and calls them later on the main thread. Post
 * only queues a delivery; Deliver copies the matching observers under the lock and then calls them
 * outside it, in order of registration. This lets a callback add or remove observers, or post
 * again, without deadlock.
 */
#include "port/ui/views/NotificationCenter.h"

#include "port/app/MainThreadQueue.h"

#include <map>
#include <mutex>
#include <vector>

namespace port {
namespace ui {
namespace {

struct Registration {
    std::string name;
    NotificationCenter::Observer observer;
};

struct CenterState {
    std::mutex mutex;
    std::map<int, Registration> observers;
    int nextToken = 1;
};

CenterState& State()
{
    static CenterState state;
    return state;
}

using Lock = std::lock_guard<std::mutex>;

void Deliver(const std::string& name)
{
    std::vector<std::pair<int, NotificationCenter::Observer>> matching;
    {
        CenterState& state = State();
        Lock lock(state.mutex);
        for (const auto& entry : state.observers)
            if (entry.second.name == name)
                matching.emplace_back(entry.first, entry.second.observer);
    }
    for (const auto& entry : matching) {
        // Checked again before each call, since an earlier callback in this delivery may have
        // removed this observer.
        bool stillRegistered;
        {
            CenterState& state = State();
            Lock lock(state.mutex);
            stillRegistered = state.observers.count(entry.first) != 0;
        }
        if (stillRegistered)
            entry.second();
    }
}

} // namespace

int NotificationCenter::AddObserver(const std::string& name, Observer observer)
{
    CenterState& state = State();
    Lock lock(state.mutex);
    const int token = state.nextToken++;
    // An empty callback still uses up a token but is not stored, as calling it would throw.
    if (observer)
        state.observers[token] = Registration{name, std::move(observer)};
    return token;
}

void NotificationCenter::RemoveObserver(int token)
{
    CenterState& state = State();
    Lock lock(state.mutex);
    state.observers.erase(token);
}

void NotificationCenter::Post(const std::string& name)
{
    MainThreadQueue::Post([name] { Deliver(name); });
}

void NotificationCenter::PostAppEvent(AppEvent event)
{
    if (event == AppEvent::DidEnterBackground)
        Post(kDidEnterBackground);
    else if (event == AppEvent::DidBecomeActive)
        Post(kDidBecomeActive);
}

void NotificationCenter::Reset()
{
    CenterState& state = State();
    Lock lock(state.mutex);
    // nextToken keeps counting, so a token from before the reset can't remove a later observer.
    state.observers.clear();
}

} // namespace ui
} // namespace port
