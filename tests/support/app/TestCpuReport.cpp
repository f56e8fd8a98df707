/*
 * Reads the process's running processor totals at both ends of a test and records the difference.
 */
#include "tests/support/app/TestCpuReport.h"

#include <cstdio>
#include <sys/resource.h>

namespace testsupport {

namespace {

double Seconds(const timeval& time)
{
    // Microseconds become a fraction: 1 s and 500000 us give 1.5.
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double Used(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

} // namespace

double TestCpuReport::CpuSeconds()
{
    return Used(RUSAGE_SELF) + Used(RUSAGE_CHILDREN);
}

void TestCpuReport::OnTestStart(const ::testing::TestInfo&)
{
    // The totals never restart between tests, so this baseline is subtracted at the end: 12.5
    // before and 12.75 after record "0.250".
    m_started = CpuSeconds();
}

void TestCpuReport::OnTestEnd(const ::testing::TestInfo&)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", CpuSeconds() - m_started);
    ::testing::Test::RecordProperty("cpu_seconds", seconds);
}

} // namespace testsupport
