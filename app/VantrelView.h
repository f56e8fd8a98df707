#pragma once
// The game's view: it owns the display link and turns each refresh into at most one
// frame, run on a new thread of its own (a tick that comes while a frame runs is
// dropped), and hands touches to the engine's touch table.

#include "engine/platform/system/VtRect.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace port {
class DisplayLink;
struct TouchPoint;
} // namespace port

class VantrelView {
  public:
    explicit VantrelView(const VtRect& frame);
    // Finalises the top scene once no frame runs any more.
    ~VantrelView();
    VantrelView(const VantrelView&) = delete;
    VantrelView& operator=(const VantrelView&) = delete;

    const VtRect& Frame() const { return m_frame; }

    // Starts the display link unless one exists.
    void setTimer();
    // Removes the display link when one exists.
    void stopTimer();
    bool HasDisplayLink() const { return m_pDisplayLink != nullptr; }

    // One display refresh (main thread).
    void UpdateCallback();
    bool IsUpdateThreadAlive() const { return m_bUpdateThreadAlive; }
    // Returns when no frame thread is alive (blocks; never spins).
    void WaitFrameIdle() const;

    // Touches began (0), moved (1), ended (3) or cancelled (4); main thread.
    void Touches(int phase, const std::vector<port::TouchPoint>& touches);

  private:
    void UpdateThread();
    // The frame thread has ended: wakes every waiter.
    void MarkFrameIdle();

    VtRect m_frame;
    std::unique_ptr<port::DisplayLink> m_pDisplayLink;
    // Written under the mutex, read anywhere.
    std::atomic<bool> m_bUpdateThreadAlive{false};
    mutable std::mutex m_idleMutex;
    mutable std::condition_variable m_frameIdle;
};
