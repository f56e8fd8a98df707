#pragma once
// "Perform on the main thread without waiting": any thread posts a task; the driver's
// loop hands the pending tasks to the application, which runs them with RunPending().
// Tasks run in posting order; a task posted while others run waits for the next turn.

#include <functional>

namespace port {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static void Post(Task task);
    static bool HasPending();
    // Runs the tasks posted so far; main thread only. Returns how many ran.
    static int RunPending();
    // Forgets every pending task (tests).
    static void Clear();
};

} // namespace port
