/*
 * Fills all four channels, alpha included, with 0xC0, encodes that as an RGBA PNG and stores it,
 * then reports whether the file can be opened for reading.
 */
#include "tests/support/render/ProfilePictureFixture.h"

#include "tests/support/app/TestRoots.h"
#include "tests/support/render/PngFixture.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace testsupport {

bool WriteProfilePicture(const std::string& saveFolder, const std::string& userId, int width, int height)
{
    const std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0xC0);
    const std::string path = saveFolder + "/fbprofile/" + userId;
    TestRoots::WriteFile(path, PngFixture::Encode(width, height, PngFixture::kRgba, rgba));
    return std::ifstream(path).good();
}

} // namespace testsupport
