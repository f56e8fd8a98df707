/*
 * Finds installed fonts through FontLocator and puts them, or a file that is no font, under the
 * game font's name in a folder.
 */
#include "tests/support/render/FontFixtures.h"

#include "port/core/Paths.h"
#include "port/graphics/FontLocator.h"
#include "tests/support/app/TestRoots.h"

#include <filesystem>

namespace testsupport {

const char* const kGameFontName = "PoetsenOne-Regular.otf";

namespace {

// Missing parent folders are created first, as copy_file does not make them. An older copy is
// overwritten, so a test can install one font after another; a failed copy throws
// filesystem_error.
void CopyAs(const std::string& source, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(source, folder + "/" + kGameFontName, std::filesystem::copy_options::overwrite_existing);
}

} // namespace

std::string DejaVuSansFile()
{
    return port::FontLocator::FileOf("DejaVu Sans", "Book");
}
std::string DejaVuSansBoldFile()
{
    return port::FontLocator::FileOf("DejaVu Sans", "Bold");
}
std::string WenQuanYiFile()
{
    return port::FontLocator::FileOf("WenQuanYi Micro Hei", nullptr);
}

void InstallGameFontInBundle()
{
    CopyAs(DejaVuSansBoldFile(), port::Paths::Bundle());
}

void InstallGameFontInSaveFolder(const std::string& saveFolder, const std::string& languageCode,
                                 const std::string& fontFile)
{
    CopyAs(fontFile, saveFolder + "/" + languageCode + "/attach");
}

void InstallBrokenGameFont(const std::string& folder)
{
    // Only the content is wrong: the file exists under the expected name, so opening it succeeds
    // and parsing it has to fail.
    TestRoots::WriteFile(folder + "/" + kGameFontName, "this is not a font file\n");
}

} // namespace testsupport
