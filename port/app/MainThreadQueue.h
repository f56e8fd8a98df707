#pragma once
// "Perform on the main thread without waiting": any thread posts a task; the driver's
// loop hands the pending tasks to the application, which runs them with RunPending().
// Tasks run in posting order; a task posted while others run waits for the next turn.
// Delayed tasks fall due by the monotonic clock (port::Clock) and run, in order of due
// time, in the first turn at or after it; a cancelled one never runs.

#include <functional>

namespace port {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    static void Post(Task task);
    // Posts `task` to run `delaySeconds` from now; its id for Cancel (never 0).
    static int PostDelayed(double delaySeconds, Task task);
    // False when the task already ran, was cancelled or is unknown.
    static bool Cancel(int delayedId);
    // Tasks that would run now (delayed ones only once due).
    static bool HasPending();
    // Runs the tasks posted so far and the delayed ones due; main thread only. Returns
    // how many ran.
    static int RunPending();
    // Forgets every pending and delayed task (tests).
    static void Clear();

    // The calling thread becomes the main thread (drivers, once before launch).
    static void BindToCurrentThread();
    // True on the bound thread, and on every thread while none is bound.
    static bool IsMainThread();
};

} // namespace port
