#pragma once
// The thread a test driver runs the program's frames on, standing in for the display
// link's frame thread: Run hands it one frame's work and returns once the work is done. One
// thread serves every frame, started with the first: a thread started and ended per frame
// cost more processor time than most frames themselves. No GoogleTest here.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

class FrameThread {
  public:
    FrameThread() = default;
    // Ends the thread once its work is done.
    ~FrameThread();
    FrameThread(const FrameThread&) = delete;
    FrameThread& operator=(const FrameThread&) = delete;

    // Runs `work` on the frame thread and waits until it has returned.
    void Run(const std::function<void()>& work);

  private:
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_work = nullptr;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace testsupport
