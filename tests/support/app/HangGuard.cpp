/*
 * Watches the running test from a second thread and aborts the program when it overruns. The
 * GoogleTest callbacks record the test's name, start times and a new generation number under the
 * mutex; Watch sleeps while no test runs and otherwise checks about once a second.
 */
#include "tests/support/app/HangGuard.h"

#include "tests/support/app/TestProgress.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace testsupport {

namespace {

std::chrono::nanoseconds ProcessCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

// The watcher starts inside the constructor and uses the other members at once, so m_watcher must
// stay the last one declared.
HangGuard::HangGuard(std::chrono::seconds limit) : m_limit(limit), m_watcher([this] { Watch(); }) {}

HangGuard::~HangGuard()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_watcher.join();
}

void HangGuard::OnTestStart(const ::testing::TestInfo& test)
{
    TestProgress::Clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = std::string(test.test_suite_name()) + "." + test.name();
        m_started = std::chrono::steady_clock::now();
        m_startedCpu = ProcessCpuTime();
        ++m_generation;
    }
    m_changed.notify_all();
}

void HangGuard::OnTestEnd(const ::testing::TestInfo&)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.clear();
    }
    m_changed.notify_all();
}

void HangGuard::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_running.empty()) {
            m_changed.wait(lock);
            continue;
        }
        // When one test ends and the next starts before the watcher wakes, m_running is filled
        // again; the changed generation still shows that it is a different run.
        const unsigned generation = m_generation;
        m_changed.wait_for(lock, std::chrono::seconds(1),
                           [&] { return m_stopping || m_generation != generation || m_running.empty(); });
        if (!m_stopping && m_generation == generation && !m_running.empty() && Overran()) {
            std::fprintf(stderr, "hang guard: %s still running after %lld s of processor time or %lld s in all\n%s",
                         m_running.c_str(), static_cast<long long>(m_limit.count()),
                         static_cast<long long>(kWallLimits * m_limit.count()), TestProgress::Describe().c_str());
            std::fflush(stderr);
            std::abort();
        }
    }
}

bool HangGuard::Overran() const
{
    // With a limit of 60 s this is true past 60 s of processor time, summed over the process's
    // threads, or past 300 s of wall time, which also catches threads that just wait.
    return ProcessCpuTime() - m_startedCpu > m_limit ||
           std::chrono::steady_clock::now() - m_started > kWallLimits * m_limit;
}

} // namespace testsupport
