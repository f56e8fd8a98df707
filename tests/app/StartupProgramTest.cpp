#include "port/graphics/PngReader.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testsupport::PopupSheet;

int RunCommand(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

int CountPixels(const port::DecodedImage& picture, PopupSheet::Colour colour)
{
    int count = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const bool same = std::abs(picture.rgba[i] - colour.r) <= 2 && std::abs(picture.rgba[i + 1] - colour.g) <= 2 &&
                          std::abs(picture.rgba[i + 2] - colour.b) <= 2;
        count += same ? 1 : 0;
    }
    return count;
}

// With nothing listening at the content server's address (and no publisher service, so
// the network-failure alert comes first) the program still runs its frames and ends on a
// message box with its OK button.
TEST(StartupProgram, AnUnreachableContentServerEndsOnTheConnectionErrorBox)
{
    testsupport::TestRoots roots;
    const std::string bundle = roots.Base() + "/sample";
    const std::string shot = roots.Base() + "/last-frame.png";
    ASSERT_EQ(0, RunCommand(std::string("'") + GEN_SAMPLE_BUNDLE_PATH + "' '" + bundle + "'"));
    const std::string program = std::string("GLIMMERFOLK_CONTENT_SERVER_URL=http://127.0.0.1:9 '") + PROGRAM_PATH +
                                "' --offscreen --frames 600 --bundle '" + bundle + "' --home '" + roots.Home() +
                                "' --screenshot '" + shot + "'";
    ASSERT_EQ(0, RunCommand(program));

    std::string bytes;
    ASSERT_TRUE(testsupport::TestRoots::ReadFile(shot, &bytes));
    port::DecodedImage picture;
    ASSERT_TRUE(port::PngReader::Decode(bytes.data(), bytes.size(), &picture));
    const int pixels = picture.width * picture.height;
    EXPECT_GT(CountPixels(picture, PopupSheet::kFrameColour), pixels / 8) << "the box's frame";
    EXPECT_GT(CountPixels(picture, PopupSheet::kMessageButtonColour), pixels / 200) << "its OK button";
}

} // namespace
