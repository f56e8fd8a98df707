/*
 * Writes the patch archives under a test folder, unpacks them with the game's own zip reader and
 * compares the extracted files with the data they were made from. The fixture writes a fresh set
 * before each test, so a test only has to unpack what it needs.
 */
#include "tests/support/net/PatchArchives.h"

#include "engine/ios/VtZipArchive.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::PatchArchives;
using testsupport::TestRoots;

// The close comes first in the result so that it runs even when opening or unpacking failed. All
// three steps must succeed for true.
bool Unzip(const std::string& archive, const std::string& folder)
{
    VtZipArchive zip;
    const bool opened = zip.UnzipOpenFile(archive.c_str());
    const bool unzipped = opened && zip.UnzipFileTo(folder.c_str(), true);
    return zip.UnzipCloseFile() && unzipped;
}

// The marker text keeps a missing file distinct from an empty one.
std::string Read(const std::string& path)
{
    std::string bytes;
    return TestRoots::ReadFile(path, &bytes) ? bytes : "<missing>";
}

class PatchArchivesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(PatchArchives::Write(archives, tables, &error)) << error;
    }

    // The order matters: members are built as declared, and the archive path is taken from the
    // roots.
    TestRoots roots;
    const std::string archives = roots.Base() + "/archives";
    testsupport::MinimumGameData tables;
};

TEST_F(PatchArchivesTest, TheFourTableArchivesTogetherHoldEveryTableFile)
{
    // All table archives go into one folder, since only together do they have to hold every table.
    const std::string saveFolder = roots.Base() + "/save";
    for (int n = 1; n <= PatchArchives::kTableArchives; ++n)
        ASSERT_TRUE(Unzip(archives + "/table_" + std::to_string(n) + ".zip", saveFolder)) << n;
    for (const testsupport::TableFixtureFile& file : tables.Files())
        EXPECT_EQ(file.Bytes(), Read(saveFolder + "/" + file.RelativePath())) << file.RelativePath();
}

TEST_F(PatchArchivesTest, EachLanguageArchiveIsServedUnderEveryLocalisedName)
{
    ASSERT_EQ(9u, PatchArchives::ListedNames().size());
    EXPECT_EQ("attach_1.zip", PatchArchives::ListedNames().front());
    for (int n = 1; n <= PatchArchives::kLanguageArchives; ++n) {
        for (const std::string& code : PatchArchives::LanguageCodes()) {
            // Each archive gets a folder of its own, so a file left by another language cannot
            // stand in for a missing one.
            const std::string folder = roots.Base() + "/" + code + std::to_string(n);
            ASSERT_TRUE(Unzip(archives + "/attach_" + std::to_string(n) + "_" + code + ".zip", folder));
            EXPECT_EQ(PatchArchives::LanguageBody(n, code), Read(folder + "/" + PatchArchives::LanguageEntry(n)));
        }
    }
}

} // namespace
