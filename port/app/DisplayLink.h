#pragma once
// A display link: while the object exists, every display refresh of the running driver
// calls its target on the main thread. Destroying it is what stops the ticks.
// Create and destroy on the main thread only (as the ticks themselves run there).

#include <functional>

namespace port {

class DisplayLink {
  public:
    using Target = std::function<void()>;

    explicit DisplayLink(Target target);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // One display refresh: ticks every live link. Returns how many were ticked.
    static int TickAll();
    static int LiveCount();

  private:
    Target m_target;
};

} // namespace port
