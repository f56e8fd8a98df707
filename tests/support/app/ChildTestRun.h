#pragma once
// Runs one test of this test program in a new process (the program re-run with a gtest
// filter), with extra environment variables and its output in a file or the parent's, so a
// test can end it at any instant and run it again on the same home. The program is started
// afresh, never forked, so the parent may have threads. GoogleTest's variables (shards) stay
// with the parent. The parent starts it, may kill it with SIGKILL from any thread, and waits
// for its end at most kWaitLimitSeconds or a limit it gives. No GoogleTest assertions here.

#include "tests/support/app/WaitLimit.h"

#include <atomic>
#include <map>
#include <string>
#include <sys/types.h>

namespace testsupport {

class ChildTestRun {
  public:
    enum class End { Passed, Failed, Killed, Hung, NotStarted };

    // `test` is the full name "Suite.Name"; `output` receives standard output and error,
    // which are the parent's when it is empty.
    ChildTestRun(const std::string& test, const std::map<std::string, std::string>& environment,
                 const std::string& output = std::string());
    // Kills a child still running.
    ~ChildTestRun();
    ChildTestRun(const ChildTestRun&) = delete;
    ChildTestRun& operator=(const ChildTestRun&) = delete;

    // SIGKILL to the child, once; safe from any thread.
    void Kill();
    // Hung when it runs longer than `limitSeconds`: it is killed.
    End Wait(double limitSeconds = kWaitLimitSeconds);

  private:
    std::atomic<pid_t> m_pid{-1};
};

} // namespace testsupport
