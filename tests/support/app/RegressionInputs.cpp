#include "tests/support/app/RegressionInputs.h"

#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

namespace testsupport {

std::string RegressionInputs::Path(const std::string& name)
{
    return std::string(GLIMMERFOLK_REGRESSION_INPUTS_DIR) + "/" + name;
}

std::string RegressionInputs::Bytes(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(TestRoots::ReadFile(Path(name), &bytes)) << "missing regression input " << name;
    return bytes;
}

} // namespace testsupport
