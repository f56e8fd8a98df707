/*
 * Pumps the main-thread queue and a caller's frame step in turn until a condition holds or time
 * runs out. Deliver is Until with a reply queued beforehand.
 */
#include "tests/support/net/ReplyPump.h"

#include "port/app/MainThreadQueue.h"
#include "tests/support/app/TestProgress.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/XmlReply.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool ReplyPump::Until(const Condition& done, const Step& step, double boundSeconds, const char* file, int line)
{
    TestProgress::Wait wait("a reply, at most " + std::to_string(static_cast<int>(boundSeconds)) + " s", file, line);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Sleeps only when no task was waiting, so a backlog drains at full speed.
        if (port::MainThreadQueue::RunPending() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (step)
            step();
        wait.Frame();
    }
    // Asks again, so a condition met by the last step counts even past the deadline.
    return done();
}

bool ReplyPump::Deliver(FakeServer& server, const std::string& script, const XmlReply& reply, const Condition& taken,
                        const Step& step, const FakeReplyOptions& options, double boundSeconds, const char* file,
                        int line)
{
    // Queued before the first step, so a request sent there already finds its reply.
    server.QueueReply(script, reply, options);
    return Until(taken, step, boundSeconds, file, line);
}

} // namespace testsupport
