#pragma once
// Touch scripts for buttons: began, moved and ended events of one or two fingers at given
// logical points, fed through the test host's touch injection. After each event the
// button's touch test runs, as a screen's touch handler would call it. The script keeps
// each finger's last point, so one script can be run in several parts.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/app/FingerTrail.h"

#include <vector>

class ButtonObject;

namespace testsupport {

class TestAppHost;

struct TouchStep {
    int phase;  // 0 began, 1 moved, 3 ended, 4 cancelled
    int finger; // 0 or 1
    VtPoint at;
};

class ButtonTouchScript {
  public:
    enum class Test { Touch, TouchDrag };

    explicit ButtonTouchScript(TestAppHost& host) : m_host(host) {}

    // The touch test's answer after each step.
    std::vector<bool> Run(ButtonObject& button, const std::vector<TouchStep>& steps, Test test = Test::Touch);

  private:
    TestAppHost& m_host;
    FingerTrail m_fingers[2];
};

} // namespace testsupport
