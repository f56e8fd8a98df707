#pragma once
// The processes the calling thread started that still run (as the kernel lists a thread's
// children), for tests that check a helper program the product starts, such as a page
// renderer, is there or gone.

#include <string>

namespace testsupport {

class ChildProcesses {
  public:
    // Their process ids, separated by spaces; "" when there are none.
    static std::string OfThisThread();
    // The one it started last (the kernel lists them oldest first); "" when there are none.
    static std::string NewestOfThisThread();
};

} // namespace testsupport
