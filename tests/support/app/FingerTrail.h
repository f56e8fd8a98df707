#pragma once
// One finger of a scripted touch sequence: each event's point carries the finger's point
// of the event before as its previous location (its own point when the touch begins).

#include "engine/platform/system/VtPoint.h"
#include "port/app/TouchPoint.h"

namespace testsupport {

class FingerTrail {
  public:
    static constexpr int kBegan = 0;

    port::TouchPoint Next(int phase, VtPoint at);

  private:
    VtPoint m_last;
};

} // namespace testsupport
