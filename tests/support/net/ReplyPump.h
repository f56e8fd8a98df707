#pragma once
// Drives a screen's replies through the real client: the calling thread plays the main
// thread (its queue delivers transfer statuses) and runs one frame step per turn, in
// which the screen polls, until a condition holds. Bounded in time; never sleeps long.

#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/FakeReplyOptions.h"

#include <functional>
#include <string>

namespace testsupport {

class FakeServer;
class XmlReply;

class ReplyPump {
  public:
    using Step = std::function<void()>;
    using Condition = std::function<bool()>;

    // Pending main-thread tasks, then `step`, until `done` or `boundSeconds`; returns `done()`.
    // The wait is named by the caller's line (see TestProgress).
    static bool Until(const Condition& done, const Step& step, double boundSeconds = kWaitLimitSeconds,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE());
    // Queues the reply for the script, then pumps until `taken` (the screen's poll took it).
    static bool Deliver(FakeServer& server, const std::string& script, const XmlReply& reply, const Condition& taken,
                        const Step& step, const FakeReplyOptions& options = {}, double boundSeconds = kWaitLimitSeconds,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE());
};

} // namespace testsupport
