/*
 * Checks both buffer sizes first, then walks the bytes in order and stops at the first channel
 * outside the tolerance. Only then are the two pictures written out, so a passing comparison
 * leaves no files.
 */
#include "tests/support/render/ImageComparison.h"

#include "port/graphics/PngWriter.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {
namespace {

// An empty result means that no pictures are wanted, because the variable is unset or empty.
// Otherwise the stem is the folder plus "Suite.Test", or "image" when no test is running.
std::string OutputStem()
{
    const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    if (!folder || !*folder)
        return std::string();
    // With an error code passed in, a failure to create the folder doesn't throw, so the
    // comparison still reports its own result.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "image";
    return std::string(folder) + "/" + name;
}

void WriteForReview(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int width, int height)
{
    const std::string stem = OutputStem();
    if (stem.empty())
        return;
    port::PngWriter::Write(stem + "-actual.png", width, height, actual);
    port::PngWriter::Write(stem + "-expected.png", width, height, expected);
}

} // namespace

::testing::AssertionResult ImagesMatch(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                                       int width, int height, int tolerance)
{
    // Four bytes per pixel; the cast comes first so that the product is computed in size_t rather
    // than int.
    const size_t size = static_cast<size_t>(width) * height * 4;
    if (actual.size() != size || expected.size() != size)
        return ::testing::AssertionFailure() << "picture sizes differ from " << width << "x" << height;
    for (size_t i = 0; i < size; ++i) {
        // The tolerance is inclusive: with 2, 10 against 12 passes and 10 against 13 fails.
        if (std::abs(int(actual[i]) - int(expected[i])) <= tolerance)
            continue;
        WriteForReview(actual, expected, width, height);
        // At width 10, byte 57 belongs to pixel 14, reported as (4, 1), channel 1.
        const size_t pixel = i / 4;
        return ::testing::AssertionFailure()
               << "pixel (" << pixel % width << ", " << pixel / width << ") channel " << i % 4 << ": actual "
               << int(actual[i]) << ", expected " << int(expected[i]);
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
