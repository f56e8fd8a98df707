#pragma once
// Measures the processor time each test takes, its own and that of the child processes it
// waited for, and records it as the test's "cpu_seconds" property (in GoogleTest's XML and
// JSON reports). The shared test main adds it when GLIMMERFOLK_TEST_CPU is set: a
// measurement, never a check.

#include <gtest/gtest.h>

namespace testsupport {

class TestCpuReport : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    // User and system seconds of this process and its waited-for children.
    static double CpuSeconds();

    double m_started = 0;
};

} // namespace testsupport
